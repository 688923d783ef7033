// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/language_choice.h"

#include "core/port/settings_location.h"
#include "window/main/context_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QMenu>
#include <QSettings>

namespace window {

namespace {

const QString kLanguageKey = QStringLiteral("window/language");

} // namespace

QString toolSettingsPath()
{
    return QDir(userSettingsFolder()).filePath(QStringLiteral("tr58h61-tool.conf"));
}

std::optional<text::Language> rememberedLanguage(const QString& path)
{
    const QSettings settings(path, QSettings::IniFormat);
    return text::languageNamed(settings.value(kLanguageKey).toString());
}

bool rememberLanguage(const QString& path, text::Language language)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(kLanguageKey, text::languageCode(language));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

text::Language startLanguage(std::optional<text::Language> commandLine, const QString& settingsPath)
{
    const text::Language language =
        commandLine ? *commandLine : rememberedLanguage(settingsPath).value_or(text::desktopLanguage());
    text::useLanguage(language);
    return language;
}

void addLanguageEntries(ContextMenu& menu, const QString& settingsPath)
{
    auto* group = new QActionGroup(&menu.menu());
    for (const text::Language language : {text::Language::Chinese, text::Language::English}) {
        // Each language is offered in its own words, whatever the window speaks.
        QAction* entry = menu.addAction([language] { return text::ownName(language); },
                                        [language, settingsPath] {
                                            if (text::usedLanguage() != language)
                                                text::useLanguage(language);
                                            rememberLanguage(settingsPath, language);
                                        });
        entry->setCheckable(true);
        entry->setObjectName(QStringLiteral("language-") + text::languageCode(language));
        group->addAction(entry);
        menu.beforeShow([entry, language] { entry->setChecked(text::usedLanguage() == language); });
    }
}

} // namespace window

// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/language_choice.h"

#include "core/port/settings_location.h"

#include <QDir>
#include <QSettings>

namespace window {

namespace {

// Settles the language at start and keeps the operator's choice as a language code under one key
// of an INI file. The file's path is passed in, so reading and writing work on whichever file the
// caller names.
const QString kLanguageKey = QStringLiteral("window/language");

} // namespace

QString toolSettingsPath()
{
    return QDir(port::userSettingsFolder()).filePath(QStringLiteral("tr58h61-tool.conf"));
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
    // Written out now, so that status() below can report a failed write; the destructor's own
    // write would come after the result.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

text::Language startLanguage(std::optional<text::Language> commandLine, const QString& settingsPath)
{
    // With a language from the command line the file is not read at all, and nothing here stores
    // that language.
    const text::Language language =
        commandLine ? *commandLine : rememberedLanguage(settingsPath).value_or(text::desktopLanguage());
    text::useLanguage(language);
    return language;
}

} // namespace window

// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/language_entries.h"

#include "core/text/language.h"
#include "window/app/context_menu.h"
#include "window/main/language_choice.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace window {

void addLanguageEntries(ContextMenu& menu, const QString& settingsPath)
{
    // A QActionGroup is exclusive by default, so checking one language unchecks the other. The
    // menu owns the group.
    auto* group = new QActionGroup(&menu.menu());
    for (const text::Language language : {text::Language::Chinese, text::Language::English}) {
        // Each language is offered in its own words, whatever the window speaks.
        QAction* entry = menu.addAction([language] { return text::ownName(language); },
                                        [language, settingsPath] {
                                            // Choosing the language already in use skips the
                                            // switch but still saves the choice.
                                            if (text::usedLanguage() != language)
                                                text::useLanguage(language);
                                            rememberLanguage(settingsPath, language);
                                        });
        entry->setCheckable(true);
        entry->setObjectName(QStringLiteral("language-") + text::languageCode(language));
        group->addAction(entry);
        // The mark is set from the language in use at each opening, so it's right even if that
        // changed elsewhere. setChecked() doesn't emit triggered, so marking an entry never runs
        // its choice.
        menu.beforeShow([entry, language] { entry->setChecked(text::usedLanguage() == language); });
    }
}

} // namespace window

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's two languages, which one a desktop asks for, and loading its translation. Further
// languages are a translation file each and one more entry here.

#include <QString>
#include <QStringList>
#include <optional>

namespace text {

enum class Language
{
    Chinese, // the window's own texts
    English,
};

// The language of a desktop whose preferred languages are `uiLanguages`, first the most preferred
// (QLocale::uiLanguages(), from LANGUAGE, LC_ALL, LC_MESSAGES and LANG): Chinese for Chinese and
// for the C/POSIX locale, English for every other language.
Language languageFor(const QStringList& uiLanguages);
Language desktopLanguage();
// The command line's: Chinese for Chinese only; English for the C/POSIX locale, as in scripts.
Language commandLineLanguageFor(const QStringList& uiLanguages);
Language commandLineLanguage();

// "zh" and "en", as --language and the settings file write them.
std::optional<Language> languageNamed(const QString& code);
QString languageCode(Language language);
// The language's name in itself, as a menu offers it: "中文", "English".
QString ownName(Language language);

// Loads the translation for `language` in place of the one loaded before; Qt then sends every
// widget a LanguageChange event. Needs the application object.
void useLanguage(Language language);
Language usedLanguage();

} // namespace text

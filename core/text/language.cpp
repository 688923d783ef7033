// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace text {

namespace {

// Picks Chinese or English from a ranked list of locale names and keeps the matching translator
// installed in the application. The choosing functions change nothing; useLanguage() alone alters
// the one shared state, which usedLanguage() reads back. Until its first call that state is
// Chinese with no translator.
struct Loaded
{
    Language language = Language::Chinese;
    std::unique_ptr<QTranslator> translator;
};

Loaded& loaded()
{
    static Loaded instance;
    return instance;
}

} // namespace

Language languageFor(const QStringList& uiLanguages)
{
    if (uiLanguages.isEmpty())
        return Language::Chinese;
    const QString first = uiLanguages.constFirst();
    // Only the first entry counts: "zh-Hant-TW" gives Chinese, while "de-DE" followed by "zh-CN"
    // gives English.
    if (first == QLatin1String("C") || first == QLatin1String("POSIX") ||
        first.startsWith(QLatin1String("zh")))
        return Language::Chinese;
    return Language::English;
}

Language desktopLanguage()
{
    return languageFor(QLocale::system().uiLanguages());
}

Language commandLineLanguageFor(const QStringList& uiLanguages)
{
    // An empty list gives English here, but Chinese in languageFor().
    return !uiLanguages.isEmpty() && uiLanguages.constFirst().startsWith(QLatin1String("zh"))
               ? Language::Chinese
               : Language::English;
}

Language commandLineLanguage()
{
    return commandLineLanguageFor(QLocale::system().uiLanguages());
}

std::optional<Language> languageNamed(const QString& code)
{
    if (code == QLatin1String("zh"))
        return Language::Chinese;
    if (code == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

QString ownName(Language language)
{
    return language == Language::English ? QStringLiteral("English") : QStringLiteral("中文");
}

void useLanguage(Language language)
{
    Loaded& now = loaded();
    // Qt keeps a bare pointer to an installed translator, so the old one is taken out before it is
    // freed.
    if (now.translator) {
        QCoreApplication::removeTranslator(now.translator.get());
        now.translator.reset();
    }
    // Set before the load: if that fails, usedLanguage() still reports the new language, with no
    // translator installed.
    now.language = language;
    // The window's Chinese is its source; the Chinese file holds the command line's texts.
    const QString file = language == Language::English ? QStringLiteral(":/translations/tr58h61_en.qm")
                                                       : QStringLiteral(":/translations/tr58h61_zh_CN.qm");
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file)) {
        qWarning("no translation in %s", qPrintable(file));
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    // Installing passes no ownership; the move leaves the object at the address Qt holds.
    now.translator = std::move(translator);
}

Language usedLanguage()
{
    return loaded().language;
}

} // namespace text

// SPDX-License-Identifier: GPL-3.0-or-later
// Which language a desktop's preferred languages ask for, and the names the tool gives them.

#include "core/text/language.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using text::Language;

// Runs one table of desktops through two decisions, languageFor and commandLineLanguageFor, then
// checks codes and names on their own. Both parameterized tests see every row, but the expected
// column serves only the first. The two decisions part on the rows "C" and "none": languageFor
// answers Chinese there, the command line English.
struct Desktop
{
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    QStringList uiLanguages; // as QLocale::uiLanguages() gives them, the most preferred first
    Language expected;
};

class DesktopLanguage : public testing::TestWithParam<Desktop>
{
};

TEST_P(DesktopLanguage, ChineseForChineseAndTheCLocaleEnglishOtherwise)
{
    EXPECT_EQ(text::languageFor(GetParam().uiLanguages), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopLanguage,
    testing::Values(Desktop{"C", {"C"}, Language::Chinese}, Desktop{"none", {}, Language::Chinese},
                    Desktop{"zh_CN", {"zh-CN", "zh-Hans-CN", "zh"}, Language::Chinese},
                    Desktop{"zh_TW", {"zh-TW", "zh-Hant-TW"}, Language::Chinese},
                    Desktop{"zh_only", {"zh"}, Language::Chinese},
                    Desktop{"en_US", {"en-US", "en-Latn-US", "en"}, Language::English},
                    Desktop{"de_DE", {"de-DE", "de-Latn-DE", "de"}, Language::English},
                    // The first preference decides, a later Chinese one does not.
                    Desktop{"fr_then_zh", {"fr-FR", "zh-CN"}, Language::English},
                    Desktop{"en_then_zh", {"en", "en-Latn-US", "en-US", "zh"}, Language::English},
                    Desktop{"zh_then_en", {"zh-CN", "en-US"}, Language::Chinese}),
    [](const testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });

TEST_P(DesktopLanguage, TheCommandLineSpeaksChineseOnlyUnderChinese)
{
    const Desktop& d = GetParam();
    // Worked out from the first entry alone: "zh-CN" gives Chinese, "C" gives English. The
    // emptiness check must come first, since constFirst needs a list with an entry.
    const bool chinese =
        !d.uiLanguages.isEmpty() && d.uiLanguages.constFirst().startsWith(QStringLiteral("zh"));
    EXPECT_EQ(text::commandLineLanguageFor(d.uiLanguages), chinese ? Language::Chinese : Language::English);
}

TEST(LanguageNames, CodesGoBothWays)
{
    for (const Language language : {Language::Chinese, Language::English})
        EXPECT_EQ(text::languageNamed(text::languageCode(language)), language);
    EXPECT_EQ(text::languageCode(Language::Chinese), QStringLiteral("zh"));
    EXPECT_EQ(text::languageCode(Language::English), QStringLiteral("en"));
    // Only the exact codes count: upper case, a region suffix or a leading space gives no
    // language, not a default one.
    for (const char* unknown : {"", "fr", "EN", "zh_CN", "english", " en"})
        EXPECT_EQ(text::languageNamed(QString::fromLatin1(unknown)), std::nullopt) << unknown;
    EXPECT_EQ(text::ownName(Language::Chinese), QStringLiteral("中文"));
    EXPECT_EQ(text::ownName(Language::English), QStringLiteral("English"));
}

} // namespace

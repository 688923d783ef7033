// SPDX-License-Identifier: GPL-3.0-or-later
// The translation files as a translator leaves them: every Chinese text of the window has its
// English, with the same placeholders and no Chinese left in it, and the Chinese file never
// changes one of the window's own Chinese texts.

#include "qt_printers.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// Streams a translation file from the source tree into a flat list of entries, then holds each
// entry to the rules for its language. The English file must be complete for Chinese sources,
// while the Chinese file may leave entries open and is checked only where it says something. The
// checks on entries are expectations, so one run reports every offending text, named by its
// context and source.
struct Entry
{
    QString context;
    QString source;
    QString translation;
    bool unfinished = false;
};

std::vector<Entry> entriesOf(const QString& language)
{
    QFile file(QStringLiteral(TR58H61_SOURCE_DIR "/translations/tr58h61_%1.ts").arg(language));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::vector<Entry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            // Holds for all messages that follow until the next name element.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starts an empty entry that the source and translation elements after it fill in
            // through back(), hence their checks that the list is not empty.
            entries.push_back({context, {}, {}, false});
        } else if (xml.name() == QLatin1String("source") && !entries.empty()) {
            entries.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !entries.empty()) {
            // The attribute has to be read before readElementText, which moves the reader on to
            // the closing tag.
            entries.back().unfinished =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            entries.back().translation = xml.readElementText();
        }
    }
    // The loop also ends on malformed XML, so only this check tells a whole file from one cut
    // short.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

bool hasChinese(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

std::set<QString> placeholders(const QString& text)
{
    // As a set, order and repetition do not matter: "%1 of %2" and "%2: %1, %1" both give %1 and
    // %2.
    std::set<QString> found;
    static const QRegularExpression number(QStringLiteral("%[1-9]"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

std::string where(const Entry& e)
{
    return (e.context + QStringLiteral(": ") + e.source).toStdString();
}

TEST(Translations, EveryChineseTextHasItsEnglish)
{
    const std::vector<Entry> entries = entriesOf(QStringLiteral("en"));
    int chinese = 0;
    for (const Entry& e : entries) {
        if (!hasChinese(e.source))
            continue;
        ++chinese;
        EXPECT_FALSE(e.unfinished || e.translation.isEmpty()) << where(e);
        EXPECT_FALSE(hasChinese(e.translation)) << where(e);
        EXPECT_EQ(placeholders(e.translation), placeholders(e.source)) << where(e);
    }
    EXPECT_GT(chinese, 100); // the window's texts are there at all
}

TEST(Translations, TheChineseFileKeepsTheWindowsOwnTexts)
{
    for (const Entry& e : entriesOf(QStringLiteral("zh_CN"))) {
        if (e.unfinished || e.translation.isEmpty())
            continue; // the source stands
        if (hasChinese(e.source)) {
            EXPECT_EQ(e.translation, e.source) << where(e);
        } else {
            // A source without Chinese may be reworded freely here, as long as its placeholders
            // stay.
            EXPECT_EQ(placeholders(e.translation), placeholders(e.source)) << where(e);
        }
    }
}

} // namespace

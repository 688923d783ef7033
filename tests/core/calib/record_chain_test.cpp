// SPDX-License-Identifier: GPL-3.0-or-later
// The record proves itself: each line the tool appends is chained to the line before it, and a
// check names the session and the line that was edited, taken out or put in after the fact.

#include "core/calib/calib_report.h"
#include "core/calib/calib_session.h"
#include "core/calib/record_chain.h"
#include "core/calib/record_file.h"
#include "qt_printers.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using calib::Course;

calib::Session session(const QString& run, Course course = Course::Pt100)
{
    calib::Session s;
    s.course = course;
    s.run = run;
    s.started = QDateTime(QDate(2026, 12, 31), QTime(16, 4, 33, 250), QTimeZone::utc());
    s.points.resize(static_cast<std::size_t>(calib::pointCount(course)));
    s.points[0] = {QStringLiteral("100"), QStringLiteral("800"), 800.25, 1.0, 8, 6.6, 0.03};
    s.points[1] = {QStringLiteral("119.4"), QStringLiteral("1770"), 1769.75, 1.0, 8, 55.7, 49.99};
    s.outcome = calib::Outcome::Calibrated;
    return s;
}

// Two finished runs of three lines each, and a killed one of two, appended as the tool does.
class Chain : public testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("record.jsonl"));
        calib::RecordFile file;
        ASSERT_FALSE(file.open(m_path).failed());
        for (const QString& run :
             {QStringLiteral("run-a"), QStringLiteral("run-b"), QStringLiteral("run-c")}) {
            const calib::Session s = session(run);
            QJsonObject start = calib::recordObject(s);
            start.insert(QStringLiteral("event"), QStringLiteral("started"));
            ASSERT_FALSE(file.append(calib::recordLine(start)).failed());
            ASSERT_FALSE(file.append(calib::writtenLine(run, {22, 20000}, std::uint16_t(20000))).failed());
            if (run != QLatin1String("run-c")) { // killed before its end
                ASSERT_FALSE(file.append(calib::recordLine(s)).failed());
            }
        }
    }

    QByteArray text() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QList<QByteArray> lines() const { return text().split('\n'); }

public:
    static QByteArray join(const QList<QByteArray>& lines) { return lines.join('\n'); }

protected:
    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(Chain, AnUntouchedRecordIsIntactAndAKilledRunAbandoned)
{
    const calib::RecordCheck check = calib::verifyRecordText(text());
    EXPECT_TRUE(check.intact());
    ASSERT_EQ(check.sessions.size(), 3u);
    EXPECT_EQ(check.sessions[0].firstLine, 1);
    EXPECT_EQ(check.sessions[0].lastLine, 3);
    EXPECT_EQ(check.sessions[1].firstLine, 4);
    EXPECT_TRUE(check.sessions[1].finished);
    EXPECT_FALSE(check.sessions[2].finished);
    EXPECT_TRUE(check.sessions[2].intact());
    // The record still reads as it did: the links are keys a reader passes over.
    const calib::RecordContents contents = calib::readRecordText(text());
    ASSERT_EQ(contents.sessions.size(), 3u);
    EXPECT_EQ(contents.sessions[2].outcome, calib::Outcome::Abandoned);
    EXPECT_EQ(contents.sessions[1].points[1].left, 49.99);
}

// What an auditor's check meets: each edit names its session and line.
struct Tamper
{
    const char* name;
    std::function<QByteArray(QList<QByteArray>)> edit;
    int session;          // from 1
    int changedLine;      // 0: none
    int brokenLine;       // 0: none
    bool finished = true; // of that session
};

class Tampered : public Chain, public testing::WithParamInterface<Tamper>
{
};

TEST_P(Tampered, IsFoundAtTheLine)
{
    const Tamper& t = GetParam();
    const calib::RecordCheck check = calib::verifyRecordText(t.edit(lines()));
    EXPECT_FALSE(check.intact());
    ASSERT_GE(static_cast<int>(check.sessions.size()), t.session);
    const calib::SessionCheck& s = check.sessions[static_cast<std::size_t>(t.session - 1)];
    EXPECT_EQ(s.changedLines, t.changedLine ? std::vector<int>{t.changedLine} : std::vector<int>{});
    EXPECT_EQ(s.brokenLines, t.brokenLine ? std::vector<int>{t.brokenLine} : std::vector<int>{});
    EXPECT_EQ(s.finished, t.finished);
    // Every other session is intact.
    for (const calib::SessionCheck& other : check.sessions) {
        if (other.session != t.session) {
            EXPECT_TRUE(other.intact()) << other.session;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, Tampered,
                         testing::Values(
                             // An as-left reading made to look better in the first run's finished line.
                             Tamper{"AValueInAFinishedRun",
                                    [](QList<QByteArray> l) {
                                        l[2].replace("\"left\":49.99", "\"left\":50");
                                        return Chain::join(l);
                                    },
                                    1, 3, 0},
                             // The last line of the file has no line after it: its own link finds the edit.
                             Tamper{"TheKilledRunsLastLine",
                                    [](QList<QByteArray> l) {
                                        l[7].replace("\"value\":20000", "\"value\":20001");
                                        return Chain::join(l);
                                    },
                                    3, 8, 0, false},
                             // A finished line taken out: the run reads as abandoned, and the next run's
                             // start no longer follows the line before it.
                             Tamper{"AFinishedLineTakenOut",
                                    [](QList<QByteArray> l) {
                                        l.removeAt(5);
                                        return Chain::join(l);
                                    },
                                    3, 0, 6, false}),
                         [](const testing::TestParamInfo<Tamper>& info) {
                             return std::string(info.param.name);
                         });

// A line put in without links is no line of the tool's: the chain breaks after it.
TEST_F(Chain, ALineWithoutLinksBreaksTheChainAfterIt)
{
    QList<QByteArray> l = lines();
    l.insert(3, calib::recordLine(session(QStringLiteral("run-x"))).toUtf8());
    const calib::RecordCheck check = calib::verifyRecordText(join(l));
    ASSERT_EQ(check.sessions.size(), 4u);
    EXPECT_TRUE(check.sessions[1].unchained);
    EXPECT_EQ(check.sessions[2].brokenLines, std::vector<int>{5});
}

// Records written before the chain read as before and are named unchained, not changed.
TEST(ChainOlder, LinesWithoutLinksAreUnchained)
{
    const QByteArray text = calib::recordLine(session(QString())).toUtf8() + "\n";
    const calib::RecordCheck check = calib::verifyRecordText(text);
    ASSERT_EQ(check.sessions.size(), 1u);
    EXPECT_TRUE(check.sessions[0].unchained);
    EXPECT_TRUE(check.intact());
}

// A line an older writer left unended is ended, and the next line chains to it as it stands.
TEST(ChainOlder, AnUnendedLineIsChainedToAsItStands)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.jsonl"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"note\":\"cut");
    }
    calib::RecordFile file;
    ASSERT_FALSE(file.open(path).failed());
    ASSERT_FALSE(file.append(calib::recordLine(session(QStringLiteral("r")))).failed());
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const calib::RecordCheck check = calib::verifyRecordText(back.readAll());
    ASSERT_EQ(check.sessions.size(), 1u);
    EXPECT_EQ(check.sessions[0].firstLine, 2);
    EXPECT_TRUE(check.sessions[0].intact());
}

} // namespace

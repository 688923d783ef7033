// SPDX-License-Identifier: GPL-3.0-or-later
// The log of answered polls as a file on disk: its header, its lines in both formats, a file
// that is already there, and writes that fail part-way or at once.

#include "core/logging/reading_log.h"
#include "core/measure/reading.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

const QDateTime kTime = QDateTime(QDate(2026, 12, 31), QTime(8, 0, 0, 5), Qt::UTC);

// The answer of station 1 to a poll of two registers from register 0.
measure::Reading reading(std::uint16_t moisture, std::uint16_t temperature, int msLater = 0)
{
    QByteArray answer = QByteArray::fromHex("010304");
    answer.append(static_cast<char>(moisture >> 8)).append(static_cast<char>(moisture & 0xFF));
    answer.append(static_cast<char>(temperature >> 8)).append(static_cast<char>(temperature & 0xFF));
    answer.append("\0\0", 2); // the CRC is not the decoder's business
    return measure::decodeReading(answer, QStringLiteral("0"), 1, kTime.addMSecs(msLater));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct LogCase
{
    const char* name;
    const char* before; // the file's contents before, or null for no file
    const char* after;  // after two readings
};

class ReadingLogFile : public testing::TestWithParam<LogCase>
{
protected:
    QTemporaryDir dir;
};

TEST_P(ReadingLogFile, AppendsWholeLinesInTheCommandLinesFormat)
{
    const LogCase& c = GetParam();
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    if (c.before)
        writeFile(path, c.before);
    logging::ReadingLog log;
    ASSERT_EQ(log.open(path).error, 0);
    EXPECT_EQ(log.append(reading(240, 185)).error, 0);
    EXPECT_EQ(log.append(reading(0xFFF6, 1203, 50)).error, 0); // -1.0 % and 120.3 ℃
    log.close();
    EXPECT_EQ(contents(path), QByteArray(c.after));
}

const char* const kTwoJsonRows =
    R"({"time":"2026-12-31T08:00:00.005Z","station":1,"moisture":"24.0","temperature":"18.5"})"
    "\n"
    R"({"time":"2026-12-31T08:00:00.055Z","station":1,"moisture":"-1.0","temperature":"120.3"})"
    "\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ReadingLogFile,
    testing::Values(LogCase{"new.csv", nullptr,
                            "time,station,moisture,temperature\n"
                            "2026-12-31T08:00:00.005Z,1,24.0,18.5\n"
                            "2026-12-31T08:00:00.055Z,1,-1.0,120.3\n"},
                    LogCase{"empty.csv", "",
                            "time,station,moisture,temperature\n"
                            "2026-12-31T08:00:00.005Z,1,24.0,18.5\n"
                            "2026-12-31T08:00:00.055Z,1,-1.0,120.3\n"},
                    LogCase{"older.csv",
                            "time,station,moisture,temperature\n2026-12-30T08:00:00.000Z,1,3.0,4.0\n",
                            "time,station,moisture,temperature\n2026-12-30T08:00:00.000Z,1,3.0,4.0\n"
                            "2026-12-31T08:00:00.005Z,1,24.0,18.5\n"
                            "2026-12-31T08:00:00.055Z,1,-1.0,120.3\n"},
                    LogCase{"cut.csv", "time,station,moisture,temperature\n2026-12-30T08:00:0",
                            "time,station,moisture,temperature\n2026-12-30T08:00:0\n"
                            "2026-12-31T08:00:00.005Z,1,24.0,18.5\n"
                            "2026-12-31T08:00:00.055Z,1,-1.0,120.3\n"},
                    LogCase{"new.jsonl", nullptr, kTwoJsonRows},
                    LogCase{"UPPER.JSONL", nullptr, kTwoJsonRows},
                    LogCase{"json.txt", nullptr,
                            "time,station,moisture,temperature\n"
                            "2026-12-31T08:00:00.005Z,1,24.0,18.5\n"
                            "2026-12-31T08:00:00.055Z,1,-1.0,120.3\n"}),
    [](const testing::TestParamInfo<LogCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '.')
                ch = '_';
        return name;
    });

TEST(ReadingLogFailure, OpenNamesTheReason)
{
    QTemporaryDir dir;
    logging::ReadingLog log;
    EXPECT_EQ(log.open(dir.filePath(QStringLiteral("gone/run.csv"))).error, ENOENT);
    EXPECT_EQ(log.open(dir.path()).error, EISDIR);
    // The device of a full disk: the CSV header is the first thing that cannot be written.
    EXPECT_EQ(log.open(QStringLiteral("/dev/full")).error, ENOSPC);
    EXPECT_FALSE(log.isOpen());
}

TEST(ReadingLogFailure, AFullDiskLeavesOnlyWholeLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.csv"));
    logging::ReadingLog log;
    ASSERT_EQ(log.open(path).error, 0);
    ASSERT_EQ(log.append(reading(240, 185)).error, 0);
    const QByteArray before = contents(path);

    // The file may grow by half a line more: the write stops there, as on a disk that fills up.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    limited.rlim_cur = static_cast<rlim_t>(before.size() + 20);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int failure = log.append(reading(250, 186, 50)).error;
    const int again = log.append(reading(250, 186, 100)).error;
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(failure, EFBIG);
    EXPECT_EQ(again, EFBIG);
    EXPECT_EQ(contents(path), before);
    // Room again: the next line follows the last whole one.
    EXPECT_EQ(log.append(reading(260, 187, 150)).error, 0);
    EXPECT_EQ(contents(path), before + "2026-12-31T08:00:00.155Z,1,26.0,18.7\n");
}

TEST(ReadingLogFailure, ANoSpaceDeviceFailsEveryLine)
{
    // A JSON-lines log has no header, so opening the device of a full disk works; its lines do not.
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("full.jsonl"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), link));
    logging::ReadingLog log;
    ASSERT_EQ(log.open(link).error, 0);
    EXPECT_EQ(log.format(), logging::LogFormat::JsonLines);
    EXPECT_EQ(log.append(reading(240, 185)).error, ENOSPC);
}

} // namespace

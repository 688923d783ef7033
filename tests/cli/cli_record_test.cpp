// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration record is never behind the sensor: before the first write the run is on disk
// with what the sensor held, each register written is on disk before the next write, and the end
// completes it. A disk that fills up part-way ends the run with its own exit status and leaves no
// cut line; a run killed at any moment leaves a file of whole lines that shows it.

#include "cli_processes.h"
#include "ordinary_user.h"
#include "qt_printers.h"
#include "record_lines.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace clitest;

namespace {

constexpr int kRecordFailed = 5;
constexpr int kPage = 4096;

const QStringList kCalibratePt100{QStringLiteral("calibrate"), QStringLiteral("pt100"),
                                  QStringLiteral("--low"),     QStringLiteral("100:800"),
                                  QStringLiteral("--high"),    QStringLiteral("119.4:1770"),
                                  QStringLiteral("--write")};

QStringList events(const std::vector<QJsonObject>& lines)
{
    QStringList names;
    for (const QJsonObject& line : lines) {
        if (line.contains(QStringLiteral("event")))
            names << line.value(QStringLiteral("event")).toString();
    }
    return names;
}

// A tiny filesystem of its own that the test fills up: mounting one needs root, which CI has.
class FullDisk : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a tmpfs needs root (CI runs the suite as root)";
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=64k"), 0)
            << std::strerror(errno);
        m_mounted = true;
        m_sim = std::make_unique<SimProgram>();
        ASSERT_TRUE(m_sim->ok());
    }
    void TearDown() override
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The record holds one earlier line, and the disk has `room` bytes left for more.
    void fillLeaving(int room)
    {
        QByteArray earlier = "{\"note\":\"";
        const int length = kPage - room;
        earlier += QByteArray(length - static_cast<int>(earlier.size()) - 3, 'x') + "\"}\n";
        ASSERT_EQ(earlier.size(), length);
        QFile record(path("record.jsonl"));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        ASSERT_EQ(record.write(earlier), earlier.size());
        record.close();
        const int filler = ::open(QFile::encodeName(path("filler")).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(filler, 0);
        const QByteArray page(kPage, 'f');
        while (::write(filler, page.constData(), page.size()) > 0) {
        }
        ::close(filler);
    }

    CliRun cli(const QStringList& arguments)
    {
        return runCli(QStringList{QStringLiteral("--device"), m_sim->device()} + arguments);
    }
    QString sensorRegisters()
    {
        return cli({QStringLiteral("read"), QStringLiteral("22"), QStringLiteral("23"),
                    QStringLiteral("--format"), QStringLiteral("csv")})
            .out;
    }

    QTemporaryDir m_dir;
    bool m_mounted = false;
    std::unique_ptr<SimProgram> m_sim;
};

struct FillCase
{
    const char* name;
    int room;              // bytes left on the disk for the run's lines
    const char* registers; // registers 22 and 23 afterwards, csv
    QStringList events;    // the run's lines the record holds
};

class DiskFillsUp : public FullDisk, public ::testing::WithParamInterface<FillCase>
{
};

TEST_P(DiskFillsUp, TheRunStopsAndTheRecordStaysWholeLines)
{
    const FillCase& c = GetParam();
    fillLeaving(c.room);
    const CliRun run = cli(kCalibratePt100 + QStringList{QStringLiteral("--record"), path("record.jsonl")});
    EXPECT_EQ(run.exitCode, kRecordFailed) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("No space left on device"))) << run.err.toStdString();
    EXPECT_EQ(sensorRegisters(), QString::fromUtf8(c.registers));
    const std::vector<QJsonObject> lines = recordLines(path("record.jsonl"));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].contains(QStringLiteral("note"))) << "the earlier line is kept";
    EXPECT_EQ(events(lines), c.events);
    if (!c.events.isEmpty()) {
        const QJsonArray asFound = lines[1].value(QStringLiteral("as_found")).toArray();
        ASSERT_EQ(asFound.size(), 2) << "the start holds what the sensor held";
        EXPECT_EQ(asFound[0].toObject().value(QStringLiteral("value")).toInt(), 19617);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Record, DiskFillsUp,
    ::testing::Values(
        // No write starts when the run's first line cannot be written.
        FillCase{"FullBeforeTheRun", 0, "register,value,raw\n22,19617,19617\n23,8688,8688\n", {}},
        FillCase{
            "RoomForTheStartOnly", 950, "register,value,raw\n22,20000,20000\n23,8688,8688\n", {"started"}},
        FillCase{"RoomUntilTheEnd",
                 1750,
                 "register,value,raw\n22,20000,20000\n23,8400,8400\n",
                 {"started", "written", "written"}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// Readings to a file on a disk that fills up: the poll ends with a message and its own status.
TEST_F(FullDisk, ATimedPollToAFullDiskEnds)
{
    fillLeaving(100);
    QProcess cli;
    cli.setProcessEnvironment(cleanEnvironment());
    cli.setStandardOutputFile(path("trial.csv"), QIODevice::Append);
    cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
              {QStringLiteral("--device"), m_sim->device(), QStringLiteral("poll"), QStringLiteral("--count"),
               QStringLiteral("0"), QStringLiteral("--interval"), QStringLiteral("0"),
               QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_TRUE(cli.waitForFinished(30000)) << "the poll went on writing to a full disk";
    EXPECT_EQ(cli.exitCode(), 6);
    EXPECT_TRUE(
        QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("No space left on device")));
}

// A run killed at a random moment: the file holds whole lines only, and a run that changed the
// sensor is in it.
TEST(RecordKilled, EveryRunThatChangedTheSensorIsInTheRecord)
{
    application();
    SimProgram sim({QStringLiteral("--turnaround-us"), QStringLiteral("15000")});
    ASSERT_TRUE(sim.ok());
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("record.jsonl"));
    const QStringList line{QStringLiteral("--device"), sim.device()};
    // What the sensor holds, in one request: the answers still on their way to the killed run
    // (one register each) cannot pass for its answer, and a read that meets one is asked again.
    auto registers = [&] {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const CliRun run = runCli(line + QStringList{QStringLiteral("read-all")});
            if (run.exitCode == 0)
                return run.out;
        }
        return QString();
    };
    auto started = [&] {
        return static_cast<int>(events(recordLines(record)).count(QStringLiteral("started")));
    };
    QString before = registers();
    ASSERT_FALSE(before.isEmpty());
    int changed = 0;
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const int startedBefore = started();
        QProcess cli;
        cli.setProcessEnvironment(cleanEnvironment());
        // Each run writes other coefficients from its first write on, so that a change shows.
        const QString points = QStringLiteral("0:0,21.7:%1,34.2:268,40:322,93.4:384,100:394").arg(150 + k);
        cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
                  line + QStringList{QStringLiteral("calibrate"), QStringLiteral("moisture"),
                                     QStringLiteral("--points"), points, QStringLiteral("--write"),
                                     QStringLiteral("--record"), record});
        ASSERT_TRUE(cli.waitForStarted(10000));
        // The moment of the kill is what the test varies: anywhere from the start to past the end.
        QThread::msleep(QRandomGenerator::global()->bounded(20, 400));
        cli.kill();
        ASSERT_TRUE(cli.waitForFinished(10000));
        const QString after = registers();
        ASSERT_FALSE(after.isEmpty());
        if (after != before) {
            ++changed;
            EXPECT_EQ(started(), startedBefore + 1) << "the sensor changed, and the record has no run for it";
        }
        before = after;
    }
    // Every line parses, and every register written belongs to a run that started before it (a run
    // that failed before writing has only its end).
    QStringList runs;
    for (const QJsonObject& l : recordLines(record)) {
        const QString event = l.value(QStringLiteral("event")).toString();
        const QString run = l.value(QStringLiteral("run")).toString();
        if (event == QLatin1String("started")) {
            runs << run;
        } else if (event == QLatin1String("written")) {
            EXPECT_TRUE(runs.contains(run)) << "a register written in a run that did not start";
        }
    }
    EXPECT_GT(changed, 0) << "no run got as far as a write: the kills came too early to test anything";
}

// Root runs the tool in a world-writable sticky folder (as /tmp is) where an ordinary user has
// planted links to a file only root may write: the record is not appended through the link, and a
// report replaces the link by a file of its own instead of writing through it; root's own link is
// still followed. The kernel's fs.protected_symlinks may be off: the tool does not count on it.
TEST(PlantedLink, IsNeverFollowedToAnotherFile)
{
    application();
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, and an ordinary user made for the test";
    OrdinaryUser user(QStringLiteral("t58link"));
    ASSERT_TRUE(user.ok()) << user.error().toStdString();
    QTemporaryDir sticky;
    QTemporaryDir rootOnly;
    ASSERT_TRUE(sticky.isValid() && rootOnly.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(sticky.path()).constData(), 01777), 0);
    const QString secret = rootOnly.filePath(QStringLiteral("secret"));
    const QByteArray kept = "root's own lines\n";
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    ::chmod(QFile::encodeName(secret).constData(), 0600);
    const auto plant = [&](const char* name) {
        const QString link = sticky.filePath(QString::fromLatin1(name));
        const OrdinaryUser::Run ln =
            user.run(QStringLiteral("/bin/ln"), {QStringLiteral("-s"), secret, link}, cleanEnvironment());
        EXPECT_EQ(ln.exitCode, 0) << ln.errors.toStdString();
        return link;
    };
    const auto secretNow = [&] {
        QFile file(secret);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    SimProgram sim;
    ASSERT_TRUE(sim.ok());
    const QStringList line{QStringLiteral("--device"), sim.device()};
    const CliRun record =
        runCli(line + kCalibratePt100 + QStringList{QStringLiteral("--record"), plant("record")});
    EXPECT_EQ(record.exitCode, kRecordFailed) << record.err.toStdString();
    EXPECT_TRUE(record.err.contains(QStringLiteral("Permission denied"))) << record.err.toStdString();
    EXPECT_EQ(secretNow(), kept);

    // A record of root's own to report from.
    const QString own = rootOnly.filePath(QStringLiteral("own.jsonl"));
    ASSERT_EQ(runCli(line + kCalibratePt100 + QStringList{QStringLiteral("--record"), own}).exitCode, 0);
    const QString reportLink = plant("report.html");
    const CliRun report = runCli({QStringLiteral("report"), own, QStringLiteral("-o"), reportLink});
    EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
    EXPECT_EQ(secretNow(), kept);
    const QFileInfo replaced(reportLink);
    EXPECT_FALSE(replaced.isSymLink()) << "the link was written through";
    EXPECT_GT(replaced.size(), 0);
    EXPECT_EQ(QDir(sticky.path()).entryList(QDir::Hidden | QDir::Files | QDir::System, QDir::Name),
              (QStringList{QStringLiteral("record"), QStringLiteral("report.html")}))
        << "a temporary file was left";

    // Root's own link in the same folder is root's to follow.
    const QString ownLink = sticky.filePath(QStringLiteral("own-link.jsonl"));
    ASSERT_TRUE(QFile::link(own, ownLink));
    const int before = static_cast<int>(recordLines(own).size());
    EXPECT_EQ(runCli(line + kCalibratePt100 + QStringList{QStringLiteral("--record"), ownLink}).exitCode, 0);
    EXPECT_GT(static_cast<int>(recordLines(own).size()), before);
}

// A record is read only when it is a regular file the tool can hold: a FIFO or a device is
// refused at once, a file past the bound is refused with its size, and "-" reads standard input.
TEST(ReportOfAnything, IsRefusedAtOnceUnlessItIsARecord)
{
    application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("report.html"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath(QStringLiteral("huge.jsonl"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(256LL * 1024 * 1024 + 1)); // sparse: no disk is filled
    }
    struct Refused
    {
        QString record;
        const char* says;
    };
    for (const Refused& r :
         {Refused{fifo, "no regular file"}, Refused{QStringLiteral("/dev/zero"), "no regular file"},
          Refused{huge, "268435457 bytes, more than the 268435456"}}) {
        SCOPED_TRACE(r.record.toStdString());
        const CliRun run = runCli({QStringLiteral("report"), r.record, QStringLiteral("-o"), out},
                                  cleanEnvironment(), 20000);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(r.says))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }

    // "-": the record on standard input.
    SimProgram sim;
    ASSERT_TRUE(sim.ok());
    const QString record = dir.filePath(QStringLiteral("record.jsonl"));
    ASSERT_EQ(runCli(QStringList{QStringLiteral("--device"), sim.device()} + kCalibratePt100 +
                     QStringList{QStringLiteral("--record"), record})
                  .exitCode,
              0);
    QProcess cli;
    cli.setProcessEnvironment(cleanEnvironment());
    cli.setStandardInputFile(record);
    cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
              {QStringLiteral("report"), QStringLiteral("-"), QStringLiteral("-o"), out});
    ASSERT_TRUE(cli.waitForFinished(20000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(out));
}

// SIGTERM ends a report at once, even one waiting for its record on standard input.
TEST(ReportOfAnything, EndsAtOnceOnSigterm)
{
    application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess cli;
    cli.setProcessEnvironment(cleanEnvironment());
    cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
              {QStringLiteral("report"), QStringLiteral("-"), QStringLiteral("-o"),
               dir.filePath(QStringLiteral("report.html"))});
    ASSERT_TRUE(cli.waitForStarted(10000));
    cli.write("{\"event\":\"started\""); // a record on its way, its writer still there
    ASSERT_TRUE(cli.waitForBytesWritten(10000));
    ::kill(static_cast<pid_t>(cli.processId()), SIGTERM);
    ASSERT_TRUE(cli.waitForFinished(10000)) << "the report did not end on SIGTERM";
    EXPECT_NE(cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0, true);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("report.html"))));
}

} // namespace

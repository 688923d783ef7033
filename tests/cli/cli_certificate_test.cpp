// SPDX-License-Identifier: GPL-3.0-or-later
// What an audited technician takes from the command line: a calibration naming the probe and
// the reference, its report as a PDF, a record that proves itself, and a probe's setup copied
// onto its replacement, each against the simulator.

#include "cli_processes.h"
#include "record_lines.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using clitest::CliRun;
using clitest::runCli;
using clitest::SimProgram;

QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The text of a PDF as pdftotext reads it; empty when it is no PDF.
QString pdfText(const QString& path)
{
    ProgramOptions options;
    const ProgramRun ran = runProgram(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-layout"), path, QStringLiteral("-")}, options);
    return ran.finished && ran.exitCode == 0 ? ran.outText() : QString();
}

class CliCertificate : public testing::Test
{
protected:
    void SetUp() override
    {
        clitest::application();
        ASSERT_TRUE(m_sim.ok());
        m_record = m_dir.filePath(QStringLiteral("certificates.jsonl"));
    }
    CliRun cli(const QStringList& arguments)
    {
        return runCli(QStringList{QStringLiteral("--device"), m_sim.device()} + arguments);
    }
    CliRun calibrate(const char* high)
    {
        return cli(
            words("calibrate pt100 --low 100:800 --write --probe-serial PR-0042 --probe-tag T-3 "
                  "--site Yard --job JOB-7 --operator Wang --reference Fluke --reference-serial SN-9 "
                  "--reference-certificate CAL-118 --reference-due 2026-01-01 --ambient-temperature 21.5 "
                  "--ambient-humidity 48 --tolerance 0.2 --high") +
            QStringList{QString::fromUtf8(high), QStringLiteral("--record"), m_record});
    }
    QList<QByteArray> recordLines() const
    {
        QFile file(m_record);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
    }
    void rewrite(const QList<QByteArray>& lines) const
    {
        QFile file(m_record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join('\n'));
    }

    SimProgram m_sim;
    QTemporaryDir m_dir;
    QString m_record;
};

// The certificate's facts go into the record's started line and the report; a past due date is
// said before anything is sent; -o FILE.pdf makes a PDF, in either language.
TEST_F(CliCertificate, ARunNamesTheProbeAndItsReportIsAPdf)
{
    const CliRun run = calibrate("119.4:1770");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("calibration was due on 2026-01-01")))
        << run.err.toStdString();
    const std::vector<QJsonObject> lines = clitest::recordLines(m_record);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].value(QStringLiteral("event")).toString(), QStringLiteral("started"));
    for (const char* key :
         {"probe_serial", "probe_tag", "site", "job", "operator", "instrument", "reference_serial",
          "reference_certificate", "reference_due", "ambient_temperature", "ambient_humidity", "tolerance"})
        EXPECT_TRUE(lines[0].contains(QLatin1String(key))) << key;

    struct Case
    {
        const char* language;
        std::vector<const char*> holds;
    };
    for (const Case& c :
         {Case{"en",
               {"Sensor calibration report", "PR-0042", "JOB-7", "SN-9", "CAL-118", "past due", "48 %RH",
                "Results at the reference points", "Page 1 of 1"}},
          Case{"zh", {"传感器标定报告", "PR-0042", "参考标准", "允差", "审核人", "第 1 页，共 1 页"}}}) {
        const QString pdf = m_dir.filePath(QStringLiteral("report-%1.pdf").arg(QLatin1String(c.language)));
        const CliRun report = runCli({QStringLiteral("report"), m_record, QStringLiteral("-o"), pdf,
                                      QStringLiteral("--language"), QLatin1String(c.language)});
        ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(5) == "%PDF-") << "HTML in a file named .pdf";
        const QString text = pdfText(pdf);
        for (const char* expected : c.holds)
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    // A PDF that cannot be written says so, and leaves no file behind.
    const QString nowhere = m_dir.filePath(QStringLiteral("missing/report.pdf"));
    const CliRun failed = runCli({QStringLiteral("report"), m_record, QStringLiteral("-o"), nowhere});
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("cannot write"))) << failed.err.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

// --verify names the session and the line an edit touched; a run cut off at its end by a kill is
// abandoned, not changed.
TEST_F(CliCertificate, AnEditedRecordFailsVerifyAtTheEditedLine)
{
    ASSERT_EQ(calibrate("119.4:1770").exitCode, 0);
    ASSERT_EQ(calibrate("119.4:1780").exitCode, 0);
    CliRun verify = runCli({QStringLiteral("report"), QStringLiteral("--verify"), m_record});
    EXPECT_EQ(verify.exitCode, 0) << verify.err.toStdString();
    EXPECT_EQ(verify.out.count(QStringLiteral(": intact")), 2) << verify.out.toStdString();

    const QList<QByteArray> original = recordLines();
    // The first run's lines: started, two written, finished. Its finished line gets a better reading.
    QList<QByteArray> edited = original;
    ASSERT_TRUE(edited[3].contains("\"event\":\"finished\""));
    edited[3].replace("\"operator\":\"Wang\"", "\"operator\":\"Li\"");
    rewrite(edited);
    verify = runCli({QStringLiteral("report"), QStringLiteral("--verify"), m_record});
    EXPECT_EQ(verify.exitCode, 3);
    EXPECT_TRUE(
        verify.out.contains(QStringLiteral("session 1 (lines 1 to 4): changed: line 4 is not as written")))
        << verify.out.toStdString();
    EXPECT_TRUE(verify.out.contains(QStringLiteral("session 2 (lines 5 to 8): intact")))
        << verify.out.toStdString();
    // The report still reads it as before.
    EXPECT_EQ(
        runCli({QStringLiteral("report"), m_record, QStringLiteral("-o"), QStringLiteral("-")}).exitCode, 0);

    // The first run's second write taken out: the chain breaks before the line after it.
    edited = original;
    edited.removeAt(2);
    rewrite(edited);
    verify = runCli({QStringLiteral("report"), QStringLiteral("--verify"), m_record,
                     QStringLiteral("--format"), QStringLiteral("csv")});
    EXPECT_EQ(verify.exitCode, 3);
    EXPECT_TRUE(verify.out.contains(QStringLiteral("1,1,3,")) &&
                verify.out.contains(QStringLiteral(",false,true,,3")))
        << verify.out.toStdString();

    // The last run's finished line gone, as after a kill: intact, and abandoned.
    edited = original;
    edited.removeAt(7);
    rewrite(edited);
    verify = runCli({QStringLiteral("report"), QStringLiteral("--verify"), m_record});
    EXPECT_EQ(verify.exitCode, 0) << verify.out.toStdString();
    EXPECT_TRUE(verify.out.contains(QStringLiteral("session 2 (lines 5 to 7): intact; abandoned")))
        << verify.out.toStdString();
}

// A probe replaced in the field: its setup read as a recipe goes onto the fresh sensor, which then
// holds every configuration register the old one held; its address only when asked.
TEST(CliRestore, ASetupCopiedOntoAFreshSensorReadsBackRegisterForRegister)
{
    clitest::application();
    QTemporaryDir dir;
    for (const bool withAddress : {false, true}) {
        SimProgram old({QStringLiteral("--address"), QStringLiteral("5")});
        SimProgram fresh;
        ASSERT_TRUE(old.ok() && fresh.ok());
        auto at = [](const SimProgram& sim, const char* station, const QStringList& arguments) {
            return runCli(QStringList{QStringLiteral("--device"), sim.device(), QStringLiteral("--station"),
                                      QString::fromLatin1(station)} +
                          arguments);
        };
        // A setup unlike the factory's, with values the read-all shows signed.
        for (const auto& [reg, value] : std::vector<std::pair<const char*, const char*>>{{"2", "1.234"},
                                                                                         {"4", "-0.001"},
                                                                                         {"6", "-2.5"},
                                                                                         {"9", "7"},
                                                                                         {"12", "170"},
                                                                                         {"17", "21.5"},
                                                                                         {"21", "99.9"},
                                                                                         {"22", "20001"},
                                                                                         {"23", "65000"}})
            ASSERT_EQ(
                at(old, "5", {QStringLiteral("write"), QString::fromLatin1(reg), QString::fromLatin1(value)})
                    .exitCode,
                0)
                << reg;
        QStringList readAll{QStringLiteral("read-all"), QStringLiteral("--format"), QStringLiteral("recipe")};
        if (withAddress)
            readAll << QStringLiteral("--with-address");
        const CliRun recipe = at(old, "5", readAll);
        ASSERT_EQ(recipe.exitCode, 0) << recipe.err.toStdString();
        EXPECT_TRUE(recipe.out.contains(withAddress ? QStringLiteral("\"address\": 5")
                                                    : QStringLiteral("\"address\": \"keep\"")))
            << recipe.out.toStdString();
        EXPECT_TRUE(recipe.out.contains(QStringLiteral("\"4\": \"-0.001\""))) << recipe.out.toStdString();
        const QString probe = dir.filePath(QStringLiteral("probe.json"));
        QFile file(probe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(recipe.out.toUtf8());
        file.close();

        const QString record = dir.filePath(QStringLiteral("restore.jsonl"));
        const CliRun restore =
            runCli({QStringLiteral("--device"), fresh.device(), QStringLiteral("commission"), probe,
                    QStringLiteral("--once"), QStringLiteral("--record"), record});
        ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
        const std::vector<QJsonObject> lines = clitest::recordLines(record);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().value(QStringLiteral("new_address")).toInt(), withAddress ? 5 : 1);

        const char* freshStation = withAddress ? "5" : "1";
        const QStringList registers = words("read 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 "
                                            "--format csv");
        const CliRun before = at(old, "5", registers);
        const CliRun after = at(fresh, freshStation, registers);
        ASSERT_EQ(before.exitCode, 0);
        EXPECT_EQ(after.out, before.out) << "with the address: " << withAddress;
        EXPECT_EQ(before.lines().size(), 23); // the header and 22 registers
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The station's configuration as an administrator writes it: a good file read whole, and broken
// files each refused with the place of the fault, as --check-config says it.

#include "programs.h"
#include "station/config.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// Feeds YAML texts to station::parseConfig and checks both outcomes: a filled config for a good
// text, and for a broken one a message that opens with file, line and column. kGood is shared,
// parsed in memory by the first test and later written to disk for the station program. The rows
// of kBroken reach the BrokenConfig test one at a time through its parameter. Tests that run the
// program itself are built only where TR58H61_STATION_PROGRAM is defined, and they compare its
// exit code and error text, the latter in English and Chinese.
const char* const kGood = R"(name: greenhouse-3
mqtt:
  host: 127.0.0.1
  port: 1883
  base_topic: tr58h61
  discovery_prefix: homeassistant
  username: station
  password_file: /etc/tr58h61/mqtt-password
  client_id: gh3
  tls:
    ca_file: /etc/ssl/certs/ca-certificates.crt
lines:
  - name: bus1
    device: /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0
    baud: 9600
    interval_ms: 5000
    stations: "1-8"
  - name: shed
    tcp: 192.168.1.20:4001
    stations: [1, 3-4]
    offline_after: 5
queue_max_mb: 16
offline_after: 3
)";

TEST(StationConfig, ReadsTheWholeFile)
{
    // The second argument is only the name that messages begin with; the text comes from memory,
    // so no station.yaml has to exist.
    const station::ConfigOutcome outcome = station::parseConfig(kGood, QStringLiteral("station.yaml"));
    // Fatal on purpose: the next line dereferences the config, which is empty after a refusal. The
    // message is streamed so that a failure shows the parser's own reason.
    ASSERT_TRUE(outcome.config) << outcome.error.toStdString();
    const station::StationConfig& c = *outcome.config;
    EXPECT_EQ(c.name, QStringLiteral("greenhouse-3"));
    EXPECT_EQ(c.mqtt.port, 1883);
    EXPECT_EQ(c.mqtt.username, QStringLiteral("station"));
    EXPECT_EQ(c.mqtt.passwordFile, QStringLiteral("/etc/tr58h61/mqtt-password"));
    // kGood has no key that switches TLS on; a tls section with a ca_file is enough to enable it.
    EXPECT_TRUE(c.mqtt.tls.enabled);
    EXPECT_EQ(c.mqtt.tls.caFile, QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
    // Must stop the test on a mismatch, since the checks below index both lines.
    ASSERT_EQ(c.lines.size(), 2u);
    // The range "1-8" is inclusive at both ends and comes out as eight single addresses.
    EXPECT_EQ(c.lines[0].stations, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(c.lines[0].isTcp());
    EXPECT_TRUE(c.lines[1].isTcp());
    EXPECT_EQ(c.lines[1].tcpHost, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(c.lines[1].tcpPort, 4001);
    // A YAML list may mix single stations and ranges: [1, 3-4] becomes 1, 3, 4, and 2 stays out.
    EXPECT_EQ(c.lines[1].stations, (std::vector<std::uint8_t>{1, 3, 4}));
    // bus1 sets no offline_after and gets the file's 3; shed has its own 5, which wins over it.
    EXPECT_EQ(c.offlineAfterFor(c.lines[0]), 3);
    EXPECT_EQ(c.offlineAfterFor(c.lines[1]), 5);
    EXPECT_DOUBLE_EQ(c.queueMaxMb, 16);
}

// One broken file and the refusal expected for it. The unnamed namespace keeps this type apart
// from the other test file's struct of the same name, which has different fields.
struct Broken
{
    // Names the case in failure messages, because the test's generated name carries just the row's
    // index.
    const char* what;
    const char* text;
    // An empty string means that the message gives the file name with no position, as for the
    // empty file.
    const char* place; // "LINE:COLUMN"
    const char* says;  // a part of the message
};

// Lines and columns count from 1. An unknown key is placed at the key, a bad value at the value:
// in "  port: 70000" the number starts in column 9, hence 3:9. A missing or conflicting key is
// placed at the start of the map concerned, so a line without device or tcp gives 3:5, just after
// its dash. For duplicates the second one is blamed, as 6:5 for a repeated line name. Changing the
// spacing of a text moves its expected place.
const Broken kBroken[] = {
    {"unknown top-level key", "name: a\nlines: []\npolling: 5\n", "3:1", "unknown key \"polling\""},
    {"unknown key in a line",
     "name: a\nlines:\n  - name: b\n    device: /dev/x\n    stations: 1\n    bauds: 9600\n", "6:5",
     "unknown key \"bauds\""},
    {"unknown key in mqtt", "name: a\nmqtt:\n  hots: x\nlines: []\n", "3:3", "unknown key \"hots\""},
    {"a password in the file", "name: a\nmqtt:\n  password: secret\nlines: []\n", "3:3", "password_file"},
    {"the port out of range", "name: a\nmqtt:\n  port: 70000\nlines: []\n", "3:9", "1 to 65535"},
    {"a rate that is no number",
     "name: a\nlines:\n  - name: b\n    device: /dev/x\n    baud: fast\n    stations: 1\n", "5:11",
     "\"baud\" must be a whole number"},
    {"a station out of range", "name: a\nlines:\n  - name: b\n    device: /dev/x\n    stations: \"1-300\"\n",
     "5:15", "neither a station"},
    {"a station twice", "name: a\nlines:\n  - name: b\n    device: /dev/x\n    stations: \"1-3,2\"\n", "5:15",
     "station 2 is listed twice"},
    {"a line without device or tcp", "name: a\nlines:\n  - name: b\n    stations: 1\n", "3:5",
     "either device"},
    {"a line with both", "name: a\nlines:\n  - name: b\n    device: /dev/x\n    tcp: h:1\n    stations: 1\n",
     "3:5", "either device"},
    {"a tcp line without a port", "name: a\nlines:\n  - name: b\n    tcp: host\n    stations: 1\n", "4:10",
     "host:port"},
    {"a tcp host no resolver takes",
     "name: a\nlines:\n  - name: b\n    tcp: \"h;reboot:1\"\n    stations: 1\n", "4:10",
     "host:port (a host name or address)"},
    {"an IPv6 tcp host without brackets",
     "name: a\nlines:\n  - name: b\n    tcp: \"::1:502\"\n    stations: 1\n", "4:10",
     "an IPv6 address in brackets"},
    {"two lines of one name",
     "name: a\nlines:\n  - name: b\n    device: /dev/x\n    stations: 1\n  - name: b\n    device: /dev/y\n   "
     " "
     "stations: 1\n",
     "6:5", "two lines are named"},
    {"one device twice",
     "name: a\nlines:\n  - name: b\n    device: /dev/x\n    stations: 1\n  - name: c\n    device: /dev/x\n   "
     " "
     "stations: 1\n",
     "6:5", "two lines use /dev/x"},
    {"a key twice", "name: a\nname: b\nlines: []\n", "2:1", "given twice"},
    {"a name with a slash", "name: a/b\nlines: []\n", "1:7", "only letters"},
    {"a wildcard in the base topic", "name: a\nmqtt:\n  base_topic: t/#\nlines: []\n", "3:15",
     "without + or #"},
    {"no name", "lines: []\n", "1:1", "needs a name"},
    {"no lines", "name: a\n", "1:1", "needs lines"},
    {"an empty file", "", "", "empty"},
    {"not YAML", "name: [a\n", "2:1", "end of sequence"},
    {"a list for the file", "- a\n- b\n", "1:1", "must be a map"},
    {"a relative device", "name: a\nlines:\n  - name: b\n    device: ttyUSB0\n    stations: 1\n", "4:13",
     "absolute path"},
    {"a certificate without its key", "name: a\nmqtt:\n  tls:\n    cert_file: /c\nlines: []\n", "4:5",
     "both cert_file and key_file"},
    {"a queue of no size", "name: a\nlines: []\nqueue_max_mb: 0\n", "3:15",
     "\"queue_max_mb\" must be a number"},
};

class BrokenConfig : public testing::TestWithParam<Broken>
{
};

// Runs once for each row of kBroken, so a fatal failure ends that row's test and the other rows
// still run.
TEST_P(BrokenConfig, IsRefusedWithItsPlace)
{
    const Broken& b = GetParam();
    const station::ConfigOutcome outcome = station::parseConfig(b.text, QStringLiteral("station.yaml"));
    ASSERT_FALSE(outcome.config) << b.what;
    const std::string error = outcome.error.toStdString();
    // Tests the first character of place, so "" selects the form without a position. The closing
    // colon and space matter: without them an expected 3:1 would also accept 3:15.
    const std::string place = *b.place ? std::string("station.yaml:") + b.place + ": " : "station.yaml: ";
    // rfind with start 0 can match only at the front of the string, which makes this a starts-with
    // check.
    EXPECT_EQ(error.rfind(place, 0), 0u) << b.what << ": " << error;
    EXPECT_NE(error.find(b.says), std::string::npos) << b.what << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenConfig, testing::ValuesIn(kBroken));

// A refusal that code tells apart by its kind, each kind with its words in the table.
TEST(StationConfig, RefusesWithAKindAndItsWords)
{
    const station::ConfigOutcome outcome =
        station::parseConfig("name: a\nlines: []\npolling: 5\n", QStringLiteral("station.yaml"));
    EXPECT_EQ(outcome.fault.problem, station::ConfigProblem::UnknownKey);
    EXPECT_EQ(outcome.fault.line, 3);
    EXPECT_EQ(outcome.fault.column, 1);
    // value(0) yields an empty string if there are no details, so a missing detail fails the
    // comparison and does not index out of range.
    EXPECT_EQ(outcome.fault.details.value(0), QStringLiteral("polling"));
    // Walks the enum by number from CannotOpen to WordAValue, both included. A kind added after
    // WordAValue is not visited until this bound is moved. The details are left empty, so each
    // text must hold up without them.
    for (int k = static_cast<int>(station::ConfigProblem::CannotOpen);
         k <= static_cast<int>(station::ConfigProblem::WordAValue); ++k)
        EXPECT_FALSE(station::configProblemText(static_cast<station::ConfigProblem>(k), {}).isEmpty()) << k;
}

#ifdef TR58H61_STATION_PROGRAM
// The program's own check, as an administrator runs it after an edit.
TEST(StationCheckConfig, SaysWhatIsWrongAndExitsTwo)
{
    // Removes the directory and the files in it when the test ends, on a failed assertion too.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("good.yaml"));
    const QString bad = dir.filePath(QStringLiteral("bad.yaml"));
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(good.toStdString()) << kGood;
    std::ofstream(bad.toStdString()) << "name: a\nlines: []\npolling: 5\n";

    // The two options are given in this order here and swapped in the runs below, so both orders
    // are covered.
    const ProgramRun fine = runProgram(TR58H61_STATION_PROGRAM, {"--config", good, "--check-config"});
    EXPECT_EQ(fine.exitCode, 0) << fine.errText().toStdString();
    // A good file is reported by exit code 0 alone, with nothing on standard output.
    EXPECT_TRUE(fine.out.isEmpty());

    const ProgramRun broken = runProgram(TR58H61_STATION_PROGRAM, {"--check-config", "--config", bad});
    EXPECT_EQ(broken.exitCode, 2);
    // The message starts with the path just as it was passed to --config.
    EXPECT_TRUE(broken.errText().startsWith(bad + QStringLiteral(":3:1: unknown key \"polling\"")))
        << broken.errText().toStdString();

    // The package's commented example is a good file as it is.
    const ProgramRun example = runProgram(
        TR58H61_STATION_PROGRAM,
        {"--check-config", "--config", TR58H61_STATION_SOURCE_DIR "/../packaging/station/station.yaml"});
    EXPECT_EQ(example.exitCode, 0) << example.errText().toStdString();

    // This path is never created. An unreadable file ends with the same code 2 as a broken one,
    // and the message names it.
    const ProgramRun missing = runProgram(
        TR58H61_STATION_PROGRAM, {"--check-config", "--config", dir.filePath(QStringLiteral("none"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.errText().contains(QStringLiteral("none"))) << missing.errText().toStdString();
}

// The refusal in the administrator's language, its place and the file's own words as they are.
TEST(StationCheckConfig, SaysItInTheTerminalsLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each text is checked twice, once per language. The place is kept apart from the words
    // because it must be the same in both.
    const struct
    {
        const char* text; // nullptr: no file at all
        const char* place;
        const char* english;
        const char* chinese;
    } files[] = {
        {"name: a\nlines: []\npolling: 5\n", ":3:1: ", "unknown key \"polling\" in the file",
         "文件中有未知的键“polling”"},
        {"name: a\nlines:\n  - name: b\n    device: /dev/x\n    baud: fast\n    stations: 1\n",
         ":5:11: ", "\"baud\" must be a whole number from 1200 to 4000000, not \"fast\"",
         "“baud”必须是 1200 到 4000000 的整数，而不是“fast”"},
        {"name: a\nmqtt:\n  hots: x\nlines: []\n", ":3:3: ", "unknown key \"hots\" in \"mqtt\"",
         "“mqtt”中有未知的键“hots”"},
        {"name: a\nlines:\n  - name: b\n    stations: 1\n",
         ":3:5: ", "line \"b\" needs either device (a serial device) or tcp (host:port)",
         "线路“b”需要 device（串口设备）或 tcp（host:port）之一"},
        {nullptr, ": ", "cannot read it: ", "无法读取："},
    };
    int n = 0;
    for (const auto& file : files) {
        const QString path = dir.filePath(QStringLiteral("station-%1.yaml").arg(++n));
        // The last row has no text, so its path, station-5.yaml, stays absent and brings out the
        // cannot-read message.
        if (file.text)
            std::ofstream(path.toStdString()) << file.text;
        for (const bool chinese : {false, true}) {
            ProgramOptions options;
            // These variables take precedence over LANG when set. Left in place, the locale of
            // whoever runs the tests would decide the language and not the value inserted below.
            for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
                options.environment.remove(QString::fromLatin1(name));
            options.environment.insert(QStringLiteral("LANG"), chinese ? QStringLiteral("zh_CN.UTF-8")
                                                                       : QStringLiteral("en_US.UTF-8"));
            const ProgramRun run =
                runProgram(TR58H61_STATION_PROGRAM, {"--check-config", "--config", path}, options);
            EXPECT_EQ(run.exitCode, 2) << path.toStdString();
            // The words go through fromUtf8 because the Chinese ones are not ASCII.
            const QString said = path + QString::fromUtf8(file.place) +
                                 QString::fromUtf8(chinese ? file.chinese : file.english);
            // Compares only the beginning: the last row's words end in a colon, and the reason
            // that follows is left unchecked.
            EXPECT_TRUE(run.errText().startsWith(said)) << run.errText().toStdString();
        }
    }
}
#endif

} // namespace

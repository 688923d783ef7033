// SPDX-License-Identifier: GPL-3.0-or-later
// The tr58h61-sim program: its command line and a session over the path it prints.

#include "line_settings_probe.h"
#include "sim_master.h"

#include <gtest/gtest.h>

#include "core/bus/station_list.h"
#include "sim/answer.h"
#include "sim/fault.h"
#include "sim/options.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using simtest::Bytes;
using simtest::Master;
using simtest::readRequest;
using simtest::withCrc;
using simtest::writeRequest;

namespace {

struct Program
{
    pid_t pid = -1;
    int out = -1;
};

Program launch(std::vector<std::string> args)
{
    args.insert(args.begin(), TR58H61_SIM_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Program p;
    if (posix_spawn(&p.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    p.out = pipeFds[0];
    return p;
}

int exitCode(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string allOutput(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

std::string firstLine(int fd)
{
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

// The simulator takes the addresses the tool does, Modbus's 1 to 247: in its options, its help
// and the address change it answers.
TEST(Program, TakesTheToolsStationRange)
{
    static_assert(sim::kLowestAddress == bus::kLowestStation && sim::kHighestAddress == bus::kHighestStation);
    const std::string highest = std::to_string(bus::kHighestStation);
    sim::ProgramSetup setup;
    std::string error;
    EXPECT_TRUE(sim::parseProgramArguments({"--address", highest}, setup, error)) << error;
    EXPECT_FALSE(
        sim::parseProgramArguments({"--address", std::to_string(bus::kHighestStation + 1)}, setup, error));
    EXPECT_FALSE(sim::parseProgramArguments({"--address", highest, "--sensors", "2"}, setup, error));
    EXPECT_NE(error.find("goes past " + highest), std::string::npos) << error;
    EXPECT_NE(sim::helpText().find("1.." + highest), std::string::npos);
}

TEST(Program, RejectsBadOptionValuesWithExitCode2)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--address", "0"},
        {"--address", "248"},
        {"--address", "x"},
        {"--baud", "-1"},
        {"--baud", "9600x"},
        {"--turnaround-us", "-5"},
        {"--moisture", "101"},
        {"--moisture", "nan"},
        {"--temperature", "abc"},
        {"--link", ""},
        {"--address"},
        {"--frobnicate", "1"},
        {"--fault"},
        {"--fault", ""},
        {"--fault", "bogus"},
        {"--fault", "bad-crc:0"},
        {"--fault", "exception=0"},
        {"--fault", "slow=-1"},
        {"--fault", "garbage=3"},
        {"--fault", "bad-crc", "--fault", "garbage:1"},
        {"--sensors", "0"},
        {"--sensors", "248"},
        {"--address", "240", "--sensors", "9"},
        {"--address", "1", "--address", "2", "--sensors", "2"},
        {"--write-protected", "yes"},
        {"--control", ""},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        SCOPED_TRACE(line);
        Program p = launch(args);
        ASSERT_GT(p.pid, 0);
        EXPECT_EQ(exitCode(p.pid), 2);
        ::close(p.out);
    }
}

TEST(Program, ServesThePrintedPathUntilInterruptedOrTerminated)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        Program p = launch({"--address", "7", "--moisture", "0", "--temperature", "0"});
        ASSERT_GT(p.pid, 0);
        const std::string path = firstLine(p.out);
        ASSERT_FALSE(path.empty());
        {
            Master master(path);
            ASSERT_TRUE(master.isOpen());
            // 0 % reads point 0's 0.0; 0 degC gives raw PT100 (100 - 84) / 0.02 = 800.
            EXPECT_EQ(master.transact(readRequest(7, 0, 1), 7), withCrc({7, 3, 2, 0, 0}));
            EXPECT_EQ(master.transact(readRequest(7, 24, 1), 7), withCrc({7, 3, 2, 0x03, 0x20}));
        }
        ::kill(p.pid, signal);
        EXPECT_EQ(exitCode(p.pid), 0);
        ::close(p.out);
    }
}

TEST(Program, SeveralSensorsAnswerEachItsOwnAddress)
{
    Program p = launch({"--address", "3", "--moisture", "0", "--address", "4", "--moisture", "100"});
    ASSERT_GT(p.pid, 0);
    {
        Master master(firstLine(p.out));
        ASSERT_TRUE(master.isOpen());
        EXPECT_EQ(master.transact(readRequest(3, 0, 1), 7), withCrc({3, 3, 2, 0, 0}));
        sim::SensorModel wet;
        wet.moisture = 100.0;
        const std::uint16_t m = wet.read(0);
        EXPECT_EQ(master.transact(readRequest(4, 0, 1), 7),
                  withCrc({4, 3, 2, std::uint8_t(m >> 8), std::uint8_t(m)}));
        EXPECT_TRUE(master.transact(readRequest(1, 0, 1), 7).empty());
    }
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(exitCode(p.pid), 0);
    ::close(p.out);
}

TEST(Program, SensorsPutsThatManyAtAddressesFromTheOneGiven)
{
    Program p = launch({"--address", "4", "--sensors", "3"});
    ASSERT_GT(p.pid, 0);
    {
        Master master(firstLine(p.out));
        ASSERT_TRUE(master.isOpen());
        for (std::uint8_t a : {4, 5, 6})
            EXPECT_EQ(master.transact(readRequest(a, 2, 1), 7), withCrc({a, 3, 2, 0x03, 0xE8})) << int(a);
        for (std::uint8_t a : {3, 7})
            EXPECT_TRUE(master.transact(readRequest(a, 2, 1), 7).empty()) << int(a);
    }
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(exitCode(p.pid), 0);
    ::close(p.out);
}

// Asks the address read to 250 until the answer is `expected` (empty: silence). The swap is the
// program's main thread's to make, which a loaded machine may leave waiting a while: a generous
// bound in time, not in tries.
bool answersTheAddressRead(Master& master, const Bytes& expected)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        master.send(readRequest(250, 0, 1));
        if (master.receive(7, 100) == expected)
            return true;
    }
    return false;
}

TEST(Program, ASignalOrAControlLineSwapsTheSensorsOnTheLine)
{
    char dir[] = "/tmp/tr58h61-sim-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string fifo = std::string(dir) + "/control";
    Program p = launch({"--address", "1", "--control", fifo});
    ASSERT_GT(p.pid, 0);
    {
        Master master(firstLine(p.out));
        ASSERT_TRUE(master.isOpen());
        master.send(writeRequest(1, 0x0B00, 10));
        ASSERT_EQ(master.receive(6), withCrc({10, 6, 1, 10}));
        ASSERT_EQ(master.transact(writeRequest(10, 2, 5), 8), writeRequest(10, 2, 5));

        // SIGUSR1: a fresh sensor as the command line set it, at 1 with the power-on registers.
        ::kill(p.pid, SIGUSR1);
        EXPECT_TRUE(answersTheAddressRead(master, withCrc({1, 3, 2, 0, 1})));
        EXPECT_EQ(master.transact(readRequest(1, 2, 1), 7), withCrc({1, 3, 2, 0x03, 0xE8}));

        std::ofstream control(fifo);
        ASSERT_TRUE(control);
        control << "swap --address 7 --write-protected" << std::endl;
        EXPECT_TRUE(answersTheAddressRead(master, withCrc({7, 3, 2, 0, 7})));
        EXPECT_EQ(master.transact(writeRequest(7, 2, 5), 5), withCrc({7, 0x86, 4}));

        control << "no such command" << std::endl << "leave" << std::endl;
        EXPECT_TRUE(answersTheAddressRead(master, {}));
    }
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(exitCode(p.pid), 0);
    ::close(p.out);
    EXPECT_NE(::access(fifo.c_str(), F_OK), 0);
    ::rmdir(dir);
}

TEST(Program, HelpAndManualNameEveryOptionOfTheTable)
{
    Program p = launch({"--help"});
    ASSERT_GT(p.pid, 0);
    const std::string help = allOutput(p.out);
    EXPECT_EQ(exitCode(p.pid), 0);
    ::close(p.out);

    std::ifstream manualFile(TR58H61_SIM_MANUAL);
    ASSERT_TRUE(manualFile);
    const std::string manual((std::istreambuf_iterator<char>(manualFile)), std::istreambuf_iterator<char>());
    for (const sim::OptionSpec& option : sim::optionTable()) {
        std::string name = option.name;
        EXPECT_NE(help.find(name + (option.valueName ? std::string(" ") + option.valueName : "")),
                  std::string::npos)
            << name;
        // An option's heading in the manual: ".BI \\-\\-name VALUE", or a ".B" or ".BR" line that
        // ends with a flag's name (".BR \\-h \", \" \\-\\-help").
        std::string troff;
        for (char c : name)
            troff += c == '-' ? std::string("\\-") : std::string(1, c);
        const bool withValue = manual.find("\n.BI " + troff + " ") != std::string::npos;
        bool flag = false;
        for (std::size_t at = manual.find(troff + "\n"); at != std::string::npos && !flag;
             at = manual.find(troff + "\n", at + 1)) {
            const std::size_t lineStart = manual.rfind('\n', at) + 1;
            flag = manual.compare(lineStart, 3, ".B ") == 0 || manual.compare(lineStart, 4, ".BR ") == 0;
        }
        EXPECT_TRUE(option.valueName ? withValue : flag) << name;
    }
}

TEST(Program, HelpAndManualNameEveryFaultKind)
{
    Program p = launch({"--help"});
    ASSERT_GT(p.pid, 0);
    const std::string help = allOutput(p.out);
    EXPECT_EQ(exitCode(p.pid), 0);
    ::close(p.out);

    std::ifstream manualFile(TR58H61_SIM_MANUAL);
    ASSERT_TRUE(manualFile);
    const std::string manual((std::istreambuf_iterator<char>(manualFile)), std::istreambuf_iterator<char>());
    for (const sim::FaultKind& kind : sim::faultKinds()) {
        EXPECT_NE(help.find(std::string("\n  ") + kind.name), std::string::npos) << kind.name;
        // A fault's heading in the manual: ".B kind" or ".BR kind" followed by its value.
        EXPECT_TRUE(manual.find(std::string("\n.B ") + kind.name + "\n") != std::string::npos ||
                    manual.find(std::string("\n.BR ") + kind.name + " [=") != std::string::npos)
            << kind.name;
    }
}

// The program running with --fault, and a master on the line it prints.
struct FaultySensor
{
    explicit FaultySensor(std::vector<std::string> args)
    {
        args.insert(args.begin(), "--fault");
        program = launch(args);
        if (program.pid > 0)
            master = std::make_unique<Master>(firstLine(program.out));
    }
    ~FaultySensor()
    {
        if (program.pid > 0) {
            ::kill(program.pid, SIGTERM);
            exitCode(program.pid);
        }
        ::close(program.out);
    }
    bool ok() const { return master && master->isOpen(); }

    Program program;
    std::unique_ptr<Master> master;
};

const Bytes kRequest = readRequest(1, 2, 2);
const Bytes kAnswer = withCrc({1, 3, 4, 0x03, 0xE8, 0, 0}); // registers 2 and 3 at power-on
// A request whose answer no fault of kRequest's answer looks like.
const Bytes kMarker = readRequest(1, 22, 1);
const Bytes kMarkerAnswer = withCrc({1, 3, 2, 0x4C, 0xA1});

Bytes withoutCrc(const Bytes& frame)
{
    return Bytes(frame.begin(), frame.end() - 2);
}

struct WireCase
{
    const char* fault;
    Bytes spoilt; // what arrives instead of the answer
};

void PrintTo(const WireCase& c, std::ostream* out)
{
    *out << c.fault;
}

class FaultOnTheWire : public ::testing::TestWithParam<WireCase>
{
};

// The spoilt answer, then the following request's normal answer as the marker that nothing else
// came: the fault spoils exactly one answer.
TEST_P(FaultOnTheWire, SpoilsTheNextAnswerOnly)
{
    FaultySensor sensor({GetParam().fault});
    ASSERT_TRUE(sensor.ok());
    sensor.master->send(kRequest);
    sensor.master->send(kMarker);
    Bytes expected = GetParam().spoilt;
    expected.insert(expected.end(), kMarkerAnswer.begin(), kMarkerAnswer.end());
    EXPECT_EQ(sensor.master->receiveUntil(kMarkerAnswer), expected);
}

Bytes flipLast(Bytes b)
{
    b.back() ^= 0xFF;
    return b;
}

Bytes from(std::uint8_t address)
{
    Bytes b = withoutCrc(kAnswer);
    b[0] = address;
    return withCrc(b);
}

Bytes plus(Bytes b, const Bytes& more)
{
    b.insert(b.end(), more.begin(), more.end());
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FaultOnTheWire,
    ::testing::Values(WireCase{"no-answer:1", {}}, WireCase{"bad-crc:1", flipLast(kAnswer)},
                      WireCase{"exception:1", withCrc({1, 0x83, 4})},
                      WireCase{"exception=2:1", withCrc({1, 0x83, 2})}, WireCase{"wrong-station:1", from(2)},
                      WireCase{"wrong-station=35:1", from(35)},
                      WireCase{"truncated:1", Bytes(kAnswer.begin(), kAnswer.begin() + 4)},
                      WireCase{"short-count:1", withCrc({1, 3, 8, 0x03, 0xE8, 0, 0})},
                      WireCase{"extra-bytes:1", plus(kAnswer, {0x00, 0xFF, 0x5A})},
                      WireCase{"pieces:1", kAnswer}));

TEST(FaultOnTheWire, GarbageIsAsLongAsTheAnswer)
{
    FaultySensor sensor({"garbage:1"});
    ASSERT_TRUE(sensor.ok());
    sensor.master->send(kRequest);
    sensor.master->send(kMarker);
    const Bytes got = sensor.master->receiveUntil(kMarkerAnswer);
    ASSERT_EQ(got.size(), kAnswer.size() + kMarkerAnswer.size());
    EXPECT_NE(Bytes(got.begin(), got.begin() + long(kAnswer.size())), kAnswer);
}

TEST(FaultOnTheWire, SlowAnswersAfterTheMastersTimeOut)
{
    FaultySensor sensor({"slow=1000:1"});
    ASSERT_TRUE(sensor.ok());
    sensor.master->send(kRequest);
    // A master that waits 300 ms gives up; the answer still comes, and the next one at once.
    EXPECT_TRUE(sensor.master->receive(1, 300).empty());
    EXPECT_EQ(sensor.master->receive(kAnswer.size(), 10000), kAnswer);
    EXPECT_EQ(sensor.master->transact(kRequest, kAnswer.size()), kAnswer);
}

TEST(FaultOnTheWire, LateTwiceAnswersTheRequestWhenItComesAgainThenTheRepeat)
{
    FaultySensor sensor({"late-twice=150:1"});
    ASSERT_TRUE(sensor.ok());
    sensor.master->send(kRequest);
    // Held: nothing comes until the master asks again.
    EXPECT_TRUE(sensor.master->receive(1, 300).empty());
    sensor.master->send(kRequest);
    EXPECT_EQ(sensor.master->receive(kAnswer.size(), 10000), kAnswer);
    // The repeat's answer comes, but not before the gap.
    EXPECT_TRUE(sensor.master->receive(1, 100).empty());
    EXPECT_EQ(sensor.master->receive(kAnswer.size(), 10000), kAnswer);
    // Then the sensor answers as usual.
    EXPECT_EQ(sensor.master->transact(kRequest, kAnswer.size()), kAnswer);
}

TEST(FaultOnTheWire, CloseLineHangsUpTheMaster)
{
    FaultySensor sensor({"close-line:1"});
    ASSERT_TRUE(sensor.ok());
    sensor.master->send(kRequest);
    EXPECT_TRUE(sensor.master->drain().empty());
    EXPECT_TRUE(sensor.master->hungUp());
}

TEST(FaultOnTheWire, WithoutACountEveryAnswerIsSpoilt)
{
    FaultySensor sensor({"exception=2"});
    ASSERT_TRUE(sensor.ok());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sensor.master->transact(kRequest, 5), withCrc({1, 0x83, 2}));
}

TEST(FaultOnTheWire, FaultsGivenAgainTakeTurns)
{
    FaultySensor sensor({"no-answer:1", "--fault", "wrong-station=9:2", "--fault", "bad-crc"});
    ASSERT_TRUE(sensor.ok());
    for (int i = 0; i < 5; ++i)
        sensor.master->send(kRequest);
    const Bytes bad = flipLast(kAnswer);
    // Nothing for the first, station 9 for the next two, a bad CRC from then on.
    const Bytes expected = plus(plus(plus(from(9), from(9)), bad), bad);
    EXPECT_EQ(sensor.master->receive(expected.size()), expected);
}

// A device left by an earlier program at 7E2 with both kinds of flow control and line editing:
// the simulator sets it to 8N1 raw without flow control, at the rate asked (or the one it had).
class ServedDevice : public ::testing::TestWithParam<unsigned>
{
};

TEST_P(ServedDevice, IsSet8N1RawWithoutFlowControlAtTheRateAsked)
{
    const unsigned baud = GetParam();
    const unsigned before = 1200;
    Master master;
    ASSERT_TRUE(master.isOpen());
    ASSERT_TRUE(simtest::spoilLineSettings(master.fd(), before));

    std::vector<std::string> args{"--device", master.devicePath()};
    if (baud != 0)
        args.insert(args.end(), {"--baud", std::to_string(baud)});
    Program p = launch(args);
    ASSERT_GT(p.pid, 0);
    // The path comes once the line is set.
    EXPECT_EQ(firstLine(p.out), master.devicePath());

    simtest::LineSettings s;
    ASSERT_TRUE(simtest::readLineSettings(master.fd(), s));
    EXPECT_EQ(s.outputBaud, baud != 0 ? baud : before);
    EXPECT_EQ(s.inputBaud, baud != 0 ? baud : before);
    EXPECT_TRUE(s.eightBits);
    EXPECT_FALSE(s.parity);
    EXPECT_FALSE(s.twoStopBits);
    EXPECT_FALSE(s.rtsCts);
    EXPECT_FALSE(s.xonXoff);
    EXPECT_FALSE(s.canonical);
    EXPECT_FALSE(s.outputProcessing);
    // A request is answered byte for byte: no echo, no CR-LF translation, nothing more, or it
    // would come before the answer to the next request.
    EXPECT_EQ(master.transact(readRequest(1, 2, 1), 7), withCrc({1, 3, 2, 0x03, 0xE8}));
    EXPECT_EQ(master.transact(readRequest(1, 2, 1), 7), withCrc({1, 3, 2, 0x03, 0xE8}));

    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(exitCode(p.pid), 0);
    ::close(p.out);
}

// 0: no --baud, the rate is kept. 14400 has no classic termios code; 250000 is no standard rate.
INSTANTIATE_TEST_SUITE_P(Rates, ServedDevice, ::testing::Values(0u, 4800u, 9600u, 14400u, 19200u, 250000u));

} // namespace

namespace {

// Moisture in tenths of a percent and temperature in tenths of a degree, as polled.
std::pair<int, int> pollBoth(Master& master, std::uint8_t station)
{
    const Bytes answer = master.transact(readRequest(station, 0, 2), 9);
    if (answer.size() != 9)
        return {-1, -1};
    return {static_cast<std::int16_t>(answer[3] << 8 | answer[4]),
            static_cast<std::int16_t>(answer[5] << 8 | answer[6])};
}

} // namespace

TEST(Program, WanderMovesTheReadingsSlowlyAroundTheValuesSet)
{
    Program p = launch({"--moisture", "30", "--temperature", "20", "--wander", "--address", "2"});
    ASSERT_GT(p.pid, 0);
    {
        Master master(firstLine(p.out));
        ASSERT_TRUE(master.isOpen());
        std::vector<std::pair<int, int>> polls;
        for (int k = 0; k < 40; ++k) {
            polls.push_back(pollBoth(master, 2));
            ASSERT_NE(polls.back().first, -1) << "poll " << k;
            ::usleep(50000);
        }
        // What the sensor reports for soil and PT100 at a given point, as its firmware computes it.
        const auto reported = [](double moisture, double celsius) {
            sim::SensorModel model;
            model.moisture = moisture;
            model.ohms = sim::pt100Resistance(celsius);
            return std::make_pair(static_cast<int>(static_cast<std::int16_t>(model.read(0))),
                                  static_cast<int>(static_cast<std::int16_t>(model.read(1))));
        };
        // Around 30 % and 20 degC by the curves' reach (5.5 % and 1.2 degC) and a little noise.
        const auto low = reported(30 - 6, 20 - 1.5), high = reported(30 + 6, 20 + 1.5);
        // From one poll to the next (about 60 ms): the noise and the curves' slope, no jump.
        const auto step = reported(30.5, 20.15);
        const auto base = reported(30, 20);
        int lowest = high.first, highest = low.first;
        for (std::size_t k = 0; k < polls.size(); ++k) {
            const auto [m, t] = polls[k];
            lowest = std::min(lowest, m);
            highest = std::max(highest, m);
            EXPECT_GE(m, low.first);
            EXPECT_LE(m, high.first);
            EXPECT_GE(t, low.second);
            EXPECT_LE(t, high.second);
            if (k > 0) {
                EXPECT_LE(std::abs(m - polls[k - 1].first), step.first - base.first + 1) << "poll " << k;
                EXPECT_LE(std::abs(t - polls[k - 1].second), step.second - base.second + 1) << "poll " << k;
            }
        }
        EXPECT_GT(highest, lowest) << "the moisture does not move";
    }
    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(exitCode(p.pid), 0);
    ::close(p.out);
}

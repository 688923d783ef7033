// The tr58h61-sim program: its command line and a session over the path it prints.

#include "line_settings_probe.h"
#include "sim_master.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using simtest::Master;
using simtest::readRequest;
using simtest::withCrc;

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

std::string firstLine(int fd)
{
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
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
    // A request is answered byte for byte: no echo, no CR-LF translation.
    EXPECT_EQ(master.transact(readRequest(1, 2, 1), 7), withCrc({1, 3, 2, 0x03, 0xE8}));
    EXPECT_TRUE(master.drain(30).empty());

    ::kill(p.pid, SIGTERM);
    EXPECT_EQ(exitCode(p.pid), 0);
    ::close(p.out);
}

// 0: no --baud, the rate is kept. 14400 has no classic termios code; 250000 is no standard rate.
INSTANTIATE_TEST_SUITE_P(Rates, ServedDevice, ::testing::Values(0u, 4800u, 9600u, 14400u, 19200u, 250000u));

} // namespace

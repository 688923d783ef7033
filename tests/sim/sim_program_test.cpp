// The tr58h61-sim program: its command line and a session over the path it prints.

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
        {"--address", "0"},    {"--address", "248"},  {"--address", "x"},
        {"--baud", "-1"},      {"--baud", "9600x"},   {"--turnaround-us", "-5"},
        {"--moisture", "101"}, {"--moisture", "nan"}, {"--temperature", "abc"},
        {"--link", ""},        {"--address"},         {"--frobnicate", "1"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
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

} // namespace

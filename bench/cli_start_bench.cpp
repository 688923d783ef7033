// SPDX-License-Identifier: GPL-3.0-or-later
// One command from start to end: `tr58h61-cli read 2` started, its read done and the program gone,
// beside a small libmodbus program doing the same read (bench_libmodbus_read, this file with
// --libmodbus-read), both started the same way on the same pseudo-terminal and simulator, at each
// baud rate with line-rate emulation. A single command should cost at most 1.2 times the
// libmodbus program. Beside them, in the same turns, a program on Qt Core that only makes its
// application object and ends (--qt-floor PATH): what any Qt program pays before it does anything.
//
// With --lock-tmpfs (root only) the runs see a tmpfs of their own at the serial lock folder, in a
// mount namespace of their own, as a Debian system mounts /run: a virtual machine that keeps /run on
// its disk makes the lock file's sync a disk write.
//
//   bench_cli_start --cli PATH --sim PATH [--qt-floor PATH] [--runs N] [--bauds 9600,115200]
//                   [--lock-tmpfs]
//   bench_cli_start --libmodbus-read DEVICE BAUD

#include "bench/options.h"
#include "bench/processes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <modbus.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using bench::loadAverage;
using bench::median;
using bench::nowUs;
using bench::spawn;

namespace {

struct Args
{
    std::string cli;
    std::string sim;
    std::string self;
    std::string qtFloor;
    int runs = 40;
    std::vector<int> bauds{9600, 115200};
    bool lockTmpfs = false;
};

// The serial lock folder, /var/lock, on a tmpfs seen by this process and its children only.
bool lockFolderOnTmpfs()
{
    char target[4096];
    const ssize_t n = ::readlink("/var/lock", target, sizeof target - 1);
    std::string folder = "/var/lock";
    if (n > 0) {
        target[n] = '\0';
        folder = target[0] == '/' ? target : "/var/" + std::string(target);
    }
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0) {
        std::perror("bench_cli_start: --lock-tmpfs");
        return false;
    }
    std::printf("MACHINE lock_folder=\"%s on a tmpfs of the benchmark's own\"\n", folder.c_str());
    return true;
}

// Runs the program to its end with its output thrown away (its messages kept): the time, and
// whether it read.
bool timedRun(const std::vector<std::string>& words, double& us)
{
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (auto& w : copy)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const double start = nowUs();
    pid_t pid = -1;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    us = nowUs() - start;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    std::fprintf(stderr, "%s ended with status %d\n", words[0].c_str(),
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return false;
}

// The libmodbus program: opens the line, reads register 2 of station 1, prints it, ends.
int libmodbusRead(const char* device, int baud)
{
    modbus_t* ctx = modbus_new_rtu(device, baud, 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0)
        return 1;
    modbus_set_response_timeout(ctx, 1, 0);
    std::uint16_t value = 0;
    const int read = modbus_read_registers(ctx, 2, 1, &value);
    modbus_close(ctx);
    modbus_free(ctx);
    if (read != 1)
        return 1;
    std::printf("register 2: %u\n", value);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--libmodbus-read")
        return libmodbusRead(argv[2], std::atoi(argv[3]));

    Args a;
    a.self = argv[0];
    const std::vector<bench::Option> table{
        {"--cli", "PATH", bench::textInto(a.cli)},
        {"--sim", "PATH", bench::textInto(a.sim)},
        {"--qt-floor", "PATH", bench::textInto(a.qtFloor)},
        {"--runs", "N", bench::intInto(a.runs)},
        {"--bauds", "A,B", bench::intListInto(a.bauds)},
        {"--lock-tmpfs", nullptr, bench::flagInto(a.lockTmpfs)},
    };
    if (!bench::parseOptions(argc, argv, 1, table) || a.cli.empty() || a.sim.empty() || a.runs < 3) {
        std::fprintf(stderr, "usage: bench_cli_start %s (--cli and --sim are needed)\n",
                     bench::usageOf(table).c_str());
        return 2;
    }

    if (a.lockTmpfs && !lockFolderOnTmpfs())
        return 1;
    std::printf("MACHINE nproc=%u load_before=\"%s\"\n", std::thread::hardware_concurrency(),
                loadAverage().c_str());
    // A ratio is the median of the runs' medians' ratio; "of pairs" is the median of the ratios of
    // runs made one after the other, which a machine that slows down or speeds up moves less.
    std::printf("| baud   | program                                     | start to end, median (us) | ratio "
                "| of pairs |\n");
    std::printf("|--------|---------------------------------------------|---------------------------|-------|"
                "----------|\n");
    int failures = 0;
    for (const int baud : a.bauds) {
        // The simulator on its own pseudo-terminal, read from a pipe for the path it prints.
        int fds[2];
        if (::pipe(fds) != 0)
            return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> words{a.sim, "--baud", std::to_string(baud)};
        std::vector<char*> simArgv;
        for (auto& w : words)
            simArgv.push_back(w.data());
        simArgv.push_back(nullptr);
        pid_t sim = -1;
        if (posix_spawn(&sim, simArgv[0], &actions, nullptr, simArgv.data(), environ) != 0)
            return 1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string device;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 5000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            device += c;
        if (device.empty())
            return 1;
        // The slave side stays open between the programs, as an adapter's line would.
        const int keeper = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);

        std::vector<double> cli, libmodbus, floor, pairs;
        for (int k = 0; k < a.runs; ++k) {
            double cliUs = 0, libmodbusUs = 0, floorUs = 0;
            const bool cliRead =
                timedRun({a.cli, "--device", device, "--baud", std::to_string(baud), "read", "2"}, cliUs);
            const bool libmodbusRead =
                timedRun({a.self, "--libmodbus-read", device, std::to_string(baud)}, libmodbusUs);
            if (cliRead)
                cli.push_back(cliUs);
            if (libmodbusRead)
                libmodbus.push_back(libmodbusUs);
            if (cliRead && libmodbusRead)
                pairs.push_back(cliUs / libmodbusUs);
            failures += !cliRead + !libmodbusRead;
            if (!a.qtFloor.empty()) {
                if (timedRun({a.qtFloor}, floorUs))
                    floor.push_back(floorUs);
                else
                    ++failures;
            }
        }
        if (keeper >= 0)
            ::close(keeper);
        ::kill(sim, SIGINT);
        int status = 0;
        ::waitpid(sim, &status, 0);
        ::close(fds[0]);

        const double cliMedian = median(cli);
        const double libmodbusMedian = median(libmodbus);
        const double pairMedian = median(pairs);
        std::printf("| %-6d | %-43s | %25.0f | %5.2f | %8.2f |\n", baud, "tr58h61-cli read 2", cliMedian,
                    cliMedian / libmodbusMedian, pairMedian);
        std::printf("| %-6d | %-43s | %25.0f | %5.2f |          |\n", baud,
                    "libmodbus program, the same read", libmodbusMedian, 1.0);
        if (!floor.empty())
            std::printf("| %-6d | %-43s | %25.0f | %5.2f |          |\n", baud,
                        "Qt Core program, application object only", median(floor),
                        median(floor) / libmodbusMedian);
        std::printf("RESULT baud=%d cli_start_over_libmodbus=%.3f of_pairs=%.3f runs=%zu\n", baud,
                    cliMedian / libmodbusMedian, pairMedian, cli.size());
    }
    std::printf("MACHINE load_after=\"%s\" failures=%d\n", loadAverage().c_str(), failures);
    return failures == 0 ? 0 : 1;
}

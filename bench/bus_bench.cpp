// SPDX-License-Identifier: GPL-3.0-or-later
// Several stations on one bus: the command line polling a list of stations round after round as
// fast as it allows (--interval 0), against the simulator program with that many sensors and
// line-rate emulation; the cycle of a round, and its ratio to the round's wire time.
//
//   bench_bus --cli PATH --sim PATH [--rounds N] [--runs N] [--baud B] [--stations 4,8] [--gap MS]
//
// Wire time of a round: for each station its request (8 bytes) and answer (9 bytes) at ten bits a
// byte, the 3.5-character silence that ends the request (the simulator's turnaround), and the gap
// the command line keeps between an answer and the next request (--gap, or its default: the
// silence between frames, 3.5 characters and 1.75 ms above 19200 Bd).

#include "bench/options.h"
#include "bench/processes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using bench::Child;
using bench::loadAverage;
using bench::median;
using bench::nowUs;
using bench::percentile;
using bench::reap;
using bench::spawn;

namespace {

struct Args
{
    std::string cli;
    std::string sim;
    int rounds = 100;
    int runs = 3;
    int baud = 9600;
    int gapMs = -1;
    std::vector<int> stations{4, 8};
};

Args parseArgs(int argc, char** argv)
{
    Args a;
    const std::vector<bench::Option> table{
        {"--cli", "PATH", bench::textInto(a.cli)},
        {"--sim", "PATH", bench::textInto(a.sim)},
        {"--rounds", "N", bench::intInto(a.rounds)},
        {"--runs", "N", bench::intInto(a.runs)},
        {"--baud", "B", bench::intInto(a.baud)},
        {"--gap", "MS", bench::intInto(a.gapMs)},
        {"--stations", "A,B", bench::intListInto(a.stations)},
    };
    const bool parsed = bench::parseOptions(argc, argv, 1, table);
    const bool stationsOk = !a.stations.empty() && std::all_of(a.stations.begin(), a.stations.end(),
                                                               [](int n) { return n >= 1 && n <= 247; });
    if (!parsed || a.cli.empty() || a.sim.empty() || a.rounds < 10 || a.runs < 1 || a.baud <= 0 ||
        !stationsOk) {
        std::fprintf(stderr, "usage: bench_bus %s (--cli and --sim are needed)\n",
                     bench::usageOf(table).c_str());
        std::exit(2);
    }
    return a;
}

// When each round's line reaches the pipe, and whether every station answered in it.
struct Round
{
    double at;
    bool complete;
};

std::vector<Round> roundLines(Child& child, int count)
{
    std::vector<Round> rounds;
    std::string pending;
    char buffer[4096];
    while (static_cast<int>(rounds.size()) < count) {
        pollfd p{child.out, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            break;
        const ssize_t n = ::read(child.out, buffer, sizeof buffer);
        const double at = nowUs();
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            // A station that did not answer shows as "station N -".
            rounds.push_back({at, line.find(" -") == std::string::npos});
        }
    }
    return rounds;
}

} // namespace

int main(int argc, char** argv)
{
    const Args args = parseArgs(argc, argv);
    std::printf("MACHINE nproc=%u load_before=\"%s\"\n", std::thread::hardware_concurrency(),
                loadAverage().c_str());
    const long long silenceUs = 35LL * 1000000 / args.baud;
    const long long frameSilenceUs = args.baud > 19200 ? 1750 : silenceUs;
    const double gapMs = args.gapMs >= 0 ? args.gapMs : static_cast<double>(frameSilenceUs) / 1000.0;
    int failures = 0;
    std::printf(
        "| baud  | stations | gap (ms) | round median (us) | p99 (us) | wire (us) | median / wire |\n");
    std::printf(
        "|-------|----------|----------|-------------------|----------|-----------|---------------|\n");
    for (const int stations : args.stations) {
        Child sim = spawn({args.sim, "--sensors", std::to_string(stations), "--baud",
                           std::to_string(args.baud), "--turnaround-us", std::to_string(silenceUs)});
        std::string device;
        {
            char c;
            pollfd p{sim.out, POLLIN, 0};
            while (::poll(&p, 1, 5000) > 0 && ::read(sim.out, &c, 1) == 1 && c != '\n')
                device += c;
        }
        if (device.empty()) {
            std::fprintf(stderr, "the simulator did not start\n");
            return 1;
        }
        // Keeps the slave side open between runs, so that the simulator never sees it hung up.
        const int keeper = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const double perStationUs = (8.0 + 9.0) * 10.0 * 1e6 / args.baud + static_cast<double>(silenceUs);
        const double wireUs = stations * (perStationUs + gapMs * 1000.0);
        std::vector<double> cycles;
        for (int run = 0; run < args.runs; ++run) {
            std::vector<std::string> words{args.cli,
                                           "--device",
                                           device,
                                           "--baud",
                                           std::to_string(args.baud),
                                           "poll",
                                           "--station",
                                           "1-" + std::to_string(stations),
                                           "--interval",
                                           "0",
                                           "--count",
                                           std::to_string(args.rounds + 1)};
            if (args.gapMs >= 0)
                words.insert(words.end(), {"--gap", std::to_string(args.gapMs)});
            Child cli = spawn(words);
            const std::vector<Round> rounds = roundLines(cli, args.rounds + 1);
            reap(cli, false);
            if (static_cast<int>(rounds.size()) != args.rounds + 1)
                ++failures;
            for (std::size_t i = 1; i < rounds.size(); ++i) {
                if (!rounds[i].complete)
                    ++failures;
                cycles.push_back(rounds[i].at - rounds[i - 1].at);
            }
        }
        if (keeper >= 0)
            ::close(keeper);
        reap(sim, true);
        const double median = percentile(cycles, 0.5);
        std::printf("| %-5d | %8d | %8.2f | %17.1f | %8.1f | %9.1f | %13.3f |\n", args.baud, stations, gapMs,
                    median, percentile(cycles, 0.99), wireUs, median / wireUs);
        std::printf("RESULT baud=%d stations=%d round_over_wire=%.3f samples=%zu\n", args.baud, stations,
                    median / wireUs, cycles.size());
    }
    std::printf("MACHINE load_after=\"%s\" failures=%d\n", loadAverage().c_str(), failures);
    return failures == 0 ? 0 : 1;
}

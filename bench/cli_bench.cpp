// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's timed poll at the fastest rate it allows (--interval 0) beside mbpoll's own
// poll loop and a libmodbus master, on the same pseudo-terminal and the same simulator program,
// at each baud rate with line-rate emulation: the cycle of each, and its ratio to the wire time.
//
//   bench_cli --cli PATH --sim PATH [--polls N] [--rounds N] [--bauds 9600,19200] [--mbpoll PATH]
//
// Wire time of one poll: request (8 bytes) and answer (9 bytes) at ten bits a byte, and the
// silence of 3.5 characters after each frame that Modbus RTU asks for. The simulator spends the
// two frames' time and, as its turnaround, the silence that ends the request; a master keeps the
// silence after the answer before it sends again.

#include "bench/options.h"
#include "bench/processes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <modbus.h>
#include <optional>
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
    std::string mbpoll = "mbpoll";
    int polls = 200;
    int rounds = 3;
    std::vector<int> bauds{9600, 19200};
};

Args parseArgs(int argc, char** argv)
{
    Args a;
    const std::vector<bench::Option> table{
        {"--cli", "PATH", bench::textInto(a.cli)},       {"--sim", "PATH", bench::textInto(a.sim)},
        {"--polls", "N", bench::intInto(a.polls)},       {"--rounds", "N", bench::intInto(a.rounds)},
        {"--bauds", "A,B", bench::intListInto(a.bauds)}, {"--mbpoll", "PATH", bench::textInto(a.mbpoll)},
    };
    if (!bench::parseOptions(argc, argv, 1, table) || a.cli.empty() || a.sim.empty() || a.polls < 10 ||
        a.rounds < 1) {
        std::fprintf(stderr, "usage: bench_cli %s (--cli and --sim are needed)\n",
                     bench::usageOf(table).c_str());
        std::exit(2);
    }
    return a;
}

// The arrival time of each line on the child's output that starts with `prefix`, until `count`
// have come, the child ends, or nothing comes for five seconds.
std::vector<double> lineArrivals(Child& child, const std::string& prefix, int count)
{
    std::vector<double> arrivals;
    std::string pending;
    char buffer[4096];
    while (static_cast<int>(arrivals.size()) < count) {
        pollfd p{child.out, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            break;
        const ssize_t n = ::read(child.out, buffer, sizeof buffer);
        const double at = nowUs();
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            if (pending.compare(0, prefix.size(), prefix) == 0)
                arrivals.push_back(at);
            pending.erase(0, end + 1);
        }
    }
    return arrivals;
}

std::vector<double> gaps(const std::vector<double>& arrivals)
{
    std::vector<double> out;
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        out.push_back(arrivals[i] - arrivals[i - 1]);
    return out;
}

// The command line's timed poll, as fast as it allows; the time between its rows.
std::vector<double> cliCycles(const Args& args, const std::string& device, int baud, int& failures)
{
    Child child = spawn({args.cli, "--device", device, "--baud", std::to_string(baud), "poll", "--interval",
                         "0", "--count", std::to_string(args.polls + 1), "--format", "csv"});
    if (child.pid < 0) {
        ++failures;
        return {};
    }
    // Every data row starts with the year of its time stamp.
    const std::vector<double> rows = lineArrivals(child, "2", args.polls + 1);
    reap(child, false);
    if (static_cast<int>(rows.size()) != args.polls + 1)
        ++failures;
    return gaps(rows);
}

// mbpoll's own loop at its shortest poll rate; the time between its polls.
std::vector<double> mbpollCycles(const Args& args, const std::string& device, int baud, int& failures)
{
    Child child = spawn({"stdbuf", "-oL",  args.mbpoll, "-m",  "rtu", "-a", "1",  "-b", std::to_string(baud),
                         "-P",     "none", "-t",        "4",   "-r",  "1",  "-c", "2",  "-l",
                         "10",     "-o",   "1",         device});
    if (child.pid < 0) {
        ++failures;
        return {};
    }
    // mbpoll prints its values after each poll; the first value line marks the poll's end.
    const std::vector<double> polls = lineArrivals(child, "[1]:", args.polls + 1);
    reap(child, true);
    if (static_cast<int>(polls.size()) != args.polls + 1)
        ++failures;
    return gaps(polls);
}

// A libmodbus master reading registers 0 and 1 back to back; with `keepSilence`, it waits out the
// frame silence after each answer, as the command line does.
std::vector<double> libmodbusCycles(const Args& args, const std::string& device, int baud, bool keepSilence,
                                    int& failures)
{
    modbus_t* ctx = modbus_new_rtu(device.c_str(), baud, 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0) {
        ++failures;
        if (ctx)
            modbus_free(ctx);
        return {};
    }
    modbus_set_response_timeout(ctx, 1, 0);
    const auto silence = std::chrono::microseconds(35LL * 1000000 / baud);
    std::uint16_t regs[2];
    std::vector<double> starts;
    for (int k = 0; k < args.polls + 1; ++k) {
        starts.push_back(nowUs());
        if (modbus_read_registers(ctx, 0, 2, regs) != 2)
            ++failures;
        if (keepSilence)
            std::this_thread::sleep_for(silence);
    }
    modbus_close(ctx);
    modbus_free(ctx);
    return gaps(starts);
}

// Keeps the slave side of the line open between the masters' turns, so that the simulator never
// sees the line hung up (it would then look again only every 10 ms).
struct LineKeeper
{
    explicit LineKeeper(const std::string& device)
        : fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~LineKeeper()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
};

} // namespace

int main(int argc, char** argv)
{
    const Args args = parseArgs(argc, argv);
    std::printf("MACHINE nproc=%u load_before=\"%s\"\n", std::thread::hardware_concurrency(),
                loadAverage().c_str());
    int failures = 0;
    std::printf(
        "| baud  | master                                 | cycle median (us) | p99 (us) | wire (us) | "
        "median / wire |\n");
    std::printf(
        "|-------|----------------------------------------|-------------------|----------|-----------|"
        "---------------|\n");
    for (const int baud : args.bauds) {
        const long long silenceUs = 35LL * 1000000 / baud;
        Child sim = spawn({args.sim, "--baud", std::to_string(baud), "--turnaround-us",
                           std::to_string(silenceUs), "--moisture", "24", "--temperature", "18.5"});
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
        LineKeeper keeper(device);
        const double wireUs = (8.0 + 9.0) * 10.0 * 1e6 / baud + 2.0 * static_cast<double>(silenceUs);

        std::vector<double> cli, mbpoll, libmodbus, libmodbusSilent;
        for (int round = 0; round < args.rounds; ++round) {
            const auto c = cliCycles(args, device, baud, failures);
            cli.insert(cli.end(), c.begin(), c.end());
            const auto l = libmodbusCycles(args, device, baud, false, failures);
            libmodbus.insert(libmodbus.end(), l.begin(), l.end());
            const auto s = libmodbusCycles(args, device, baud, true, failures);
            libmodbusSilent.insert(libmodbusSilent.end(), s.begin(), s.end());
            const auto m = mbpollCycles(args, device, baud, failures);
            mbpoll.insert(mbpoll.end(), m.begin(), m.end());
        }
        reap(sim, true);

        const auto row = [&](const char* name, const std::vector<double>& v) {
            const double med = median(v);
            std::printf("| %-5d | %-38s | %17.1f | %8.1f | %9.1f | %13.3f |\n", baud, name, med,
                        percentile(v, 0.99), wireUs, med / wireUs);
            return med;
        };
        const double cliMedian = row("tr58h61-cli poll --interval 0", cli);
        const double libmodbusMedian = row("libmodbus, back to back", libmodbus);
        const double silentMedian = row("libmodbus, keeping the frame silence", libmodbusSilent);
        row("mbpoll -l 10 (its shortest)", mbpoll);
        std::printf(
            "RESULT baud=%d cli_over_wire=%.3f cli_over_libmodbus=%.3f cli_over_libmodbus_silence=%.3f "
            "samples=%zu\n",
            baud, cliMedian / wireUs, cliMedian / libmodbusMedian, cliMedian / silentMedian, cli.size());
    }
    std::printf("MACHINE load_after=\"%s\" failures=%d\n", loadAverage().c_str(), failures);
    return failures == 0 ? 0 : 1;
}

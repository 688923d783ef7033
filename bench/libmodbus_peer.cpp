// SPDX-License-Identifier: GPL-3.0-or-later
// bench_libmodbus: a libmodbus RTU master reading registers 0 and 1 of address 1 at a fixed
// interval (absolute sleeps, so the interval does not drift), for the driver to set beside the
// tool: what the line costs a master that shows nothing. Command line: peer.h (poll only).

#include "bench/peer.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <modbus.h>

int main(int argc, char** argv)
{
    const bench::PeerArgs args = bench::parsePeerArgs(argc, argv, "bench_libmodbus");
    if (args.mode != "poll") {
        std::fprintf(stderr, "bench_libmodbus: only polls\n");
        return 2;
    }
    modbus_t* ctx = modbus_new_rtu(args.device.c_str(), args.baud, 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "bench_libmodbus: cannot open %s: %s\n", args.device.c_str(),
                     modbus_strerror(errno));
        return 1;
    }
    modbus_set_response_timeout(ctx, 1, 0);
    // An answer to the previous master's last request may still wait on the line; read after
    // this one's request, it would put every answer one poll behind.
    modbus_flush(ctx);

    bench::PollMeasurement measurement("libmodbus");
    long polls = 0;
    long answers = 0;
    const std::int64_t intervalNs = static_cast<std::int64_t>(args.intervalMs) * 1000000;
    const std::int64_t start = bench::nowNanos();
    const std::int64_t measureFrom = start + static_cast<std::int64_t>(args.warmupSeconds * 1e9);
    const std::int64_t measureTo = measureFrom + static_cast<std::int64_t>(args.seconds * 1e9);
    bool begun = false;
    for (std::int64_t tick = start + intervalNs;; tick += intervalNs) {
        if (!begun && tick >= measureFrom) {
            measurement.begin(polls, answers, args.callgrind);
            begun = true;
        }
        if (tick >= measureTo)
            break;
        const timespec at{static_cast<time_t>(tick / 1000000000), static_cast<long>(tick % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        ++polls;
        std::uint16_t regs[2];
        const std::int64_t sent = bench::nowNanos();
        if (modbus_read_registers(ctx, 0, 2, regs) == 2) {
            ++answers;
            measurement.addCycle(sent, bench::nowNanos());
        }
    }
    measurement.end(polls, answers, args.callgrind);
    modbus_close(ctx);
    modbus_free(ctx);
    return measurement.report(args.intervalMs, args.baud) ? 0 : 1;
}

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks, runs the window beside its peers under Xvfb and prints one table.
#   bench/run.sh [--build DIR] [options of bench/window_bench.py: --rounds N, --seconds S,
#                --slow-seconds S, --line-polls N, --startup-runs N, --million N,
#                --callgrind-seconds S, --log FILE, --profile-dir DIR]
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
if [ "${1:-}" = "--build" ]; then
    build=$2
    shift 2
fi

"$root/scripts/setup.sh"
(cd "$root" && cmake --preset bench -B "$build" >/dev/null)
cmake --build "$build" --target benchmarks >/dev/null

# The command line's timed poll beside mbpoll and libmodbus at 9600 and 19200 Bd (its own table).
"$build/bench/bench_cli" --cli "$build/cli/tr58h61-cli" --sim "$build/sim/tr58h61-sim" || echo "FAILED bench_cli"

# One command, started, read and gone, beside a libmodbus program doing the same read and a Qt Core
# program that only starts (its own table); as root also with the lock folder on a tmpfs, as a
# Debian system has /run.
start_bench() {
    "$build/bench/bench_cli_start" --cli "$build/cli/tr58h61-cli" --sim "$build/sim/tr58h61-sim" \
        --qt-floor "$build/bench/bench_qt_floor" "$@"
}
start_bench || echo "FAILED bench_cli_start"
if [ "$(id -u)" -eq 0 ]; then
    start_bench --lock-tmpfs || echo "FAILED bench_cli_start --lock-tmpfs"
fi

# Four and eight stations on one bus at 9600 Bd: a round against its wire time (its own table).
"$build/bench/bench_bus" --cli "$build/cli/tr58h61-cli" --sim "$build/sim/tr58h61-sim" || echo "FAILED bench_bus"

exec python3 "$root/bench/window_bench.py" --build "$build" "$@"

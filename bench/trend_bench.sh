#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks and measures the trend's cost under Xvfb (bench/trend_bench.py).
#   bench/trend_bench.sh [--build DIR] [options of trend_bench.py]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
if [ "${1:-}" = "--build" ]; then
    build=$2
    shift 2
fi
(cd "$root" && cmake --preset bench -B "$build" >/dev/null)
cmake --build "$build" --target bench_trend bench_sensor >/dev/null
exec xvfb-run -a -s "-screen 0 1920x1080x24" python3 "$root/bench/trend_bench.py" --build "$build" "$@"

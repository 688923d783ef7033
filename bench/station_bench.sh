#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the station and the simulator and measures the field station (bench/station_bench.py):
# rounds against the wire, CPU per reading, resident memory, an outage drained.
#   bench/station_bench.sh [--build DIR] [options of station_bench.py]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
if [ "${1:-}" = "--build" ]; then
    build=$2
    shift 2
fi
(cd "$root" && cmake --preset bench -B "$build" >/dev/null)
cmake --build "$build" --target tr58h61-station tr58h61-sim >/dev/null
exec python3 "$root/bench/station_bench.py" --build "$build" "$@"

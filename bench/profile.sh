#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts where the window's instructions go, with callgrind (repeatable on a loaded machine):
#   bench/profile.sh poll [--build DIR] [--out DIR]     30 polls at 200 ms, window shown under Xvfb
#   bench/profile.sh startup [--build DIR] [--out DIR]  start-up until the window has been painted
# Prints the total and the largest inclusive costs; the profile stays in DIR (callgrind_annotate).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-}
[ "$what" = poll ] || [ "$what" = startup ] || { echo "usage: $0 poll|startup [--build DIR] [--out DIR]" >&2; exit 2; }
shift
build="$root/build-bench"
out=$(mktemp -d)
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        *) echo "usage: $0 poll|startup [--build DIR] [--out DIR]" >&2; exit 2 ;;
    esac
done
mkdir -p "$out"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTR58H61_BENCH=ON >/dev/null
cmake --build "$build" --target benchmarks >/dev/null

bin="$build/bench"
"$bin/bench_sensor" >"$out/sensor.txt" &
sensor=$!
trap 'kill $sensor 2>/dev/null || true' EXIT INT TERM
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -s "$out/sensor.txt" ] && break; sleep 0.2; done
device=$(head -1 "$out/sensor.txt")
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$out}"

if [ "$what" = poll ]; then
    # The peer zeroes the counts after its warm-up and dumps them at the end: polls only.
    xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
        valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.poll" \
        "$bin/bench_window" poll --device "$device" --interval 200 --seconds 6 --warmup 4 --callgrind \
        2>/dev/null | grep '^RESULT poll'
    profile="$out/callgrind.poll.1"
else
    xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb TR58H61_BENCH_EXIT_MS=20000 \
        valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.startup" \
        "$bin/bench_window" idle --device "$device" 2>/dev/null
    profile="$out/callgrind.startup"
fi
grep '^summary' "$profile"
callgrind_annotate --inclusive=yes "$profile" 2>/dev/null | sed -n '/file:function/,$p' | sed -n '3,60p' | cut -c1-160
echo "profile: $profile"

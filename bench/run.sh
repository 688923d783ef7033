#!/bin/sh
# Builds the benchmarks, runs them all and prints one table.
#   bench/run.sh [--seconds N] [--polls N] [--million N] [--startup-runs N] [--build DIR]
#     --seconds       length of the timed-polling run at 50 ms (default 120)
#     --polls         round trips per master (default 5000)
#     --million       polls of the memory-growth run (default 1000000)
#     --startup-runs  start-ups per program (default 30)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
seconds=120
polls=5000
million=1000000
startup_runs=30
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds=$2; shift 2 ;;
        --polls) polls=$2; shift 2 ;;
        --million) million=$2; shift 2 ;;
        --startup-runs) startup_runs=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        *) echo "usage: $0 [--seconds N] [--polls N] [--million N] [--startup-runs N] [--build DIR]" >&2; exit 2 ;;
    esac
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTR58H61_BENCH=ON >/dev/null
ninja -C "$build" benchmarks >/dev/null

bin="$build/bench"
log=$(mktemp)
sim_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
    rm -f "$log" "$log.sim"
}
trap cleanup EXIT INT TERM

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true

{
    echo "MACHINE nproc=$(nproc) cpu=\"$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)\" load_before=\"$(cut -d' ' -f1-3 /proc/loadavg)\""
} >>"$log"

step() { echo "== $*" >&2; }

step "round trip: tool, libmodbus, mbpoll ($polls polls)"
"$bin/bench_roundtrip" roundtrip --polls "$polls" 2>/dev/null >>"$log" || echo "FAILED roundtrip" >>"$log"
step "line rate: 4800, 9600, 19200"
"$bin/bench_roundtrip" linerate --polls 200 --block 50 2>/dev/null >>"$log" || echo "FAILED linerate" >>"$log"

# The simulator of the timed run lives in its own process, so its CPU is not the tool's.
"$build/sim/tr58h61-sim" >"$log.sim" &
sim_pid=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -s "$log.sim" ] && break; sleep 0.2; done
device=$(head -1 "$log.sim")
step "timed polling at 50 ms for $seconds s"
"$bin/bench_polling" timed --device "$device" --seconds "$seconds" 2>/dev/null >>"$log" || echo "FAILED polling" >>"$log"
hidden_seconds=$(( seconds < 30 ? seconds : 30 ))
step "timed polling at 50 ms, window hidden, for $hidden_seconds s"
"$bin/bench_polling" timed --device "$device" --seconds "$hidden_seconds" --hidden 2>/dev/null >>"$log" || echo "FAILED polling.hidden" >>"$log"
kill "$sim_pid"; wait "$sim_pid" 2>/dev/null || true; sim_pid=""

step "memory growth over $million polls"
"$bin/bench_polling" million --polls "$million" 2>/dev/null >>"$log" || echo "FAILED growth" >>"$log"

step "start-up, $startup_runs runs each"
"$bin/bench_startup" --tool "$bin/bench_startup_tool" --bare "$bin/bench_startup_bare" --runs "$startup_runs" 2>/dev/null >>"$log" || echo "FAILED startup.offscreen" >>"$log"
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a env QT_QPA_PLATFORM=xcb "$bin/bench_startup" --tool "$bin/bench_startup_tool" --bare "$bin/bench_startup_bare" \
        --runs "$startup_runs" 2>/dev/null >>"$log" || echo "FAILED startup.xcb" >>"$log"
fi
echo "MACHINE load_after=\"$(cut -d' ' -f1-3 /proc/loadavg)\"" >>"$log"

python3 "$root/bench/table.py" "$log"

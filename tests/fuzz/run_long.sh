#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for longer than CI does and prints the executions each reached.
# Usage: tests/fuzz/run_long.sh [seconds per target, default 600] [build dir, default build-fuzz]
# Targets run side by side, one per core at most; findings are written to <build>/tests/fuzz/artifacts.
set -eu
seconds=${1:-600}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${2:-$root/build-fuzz}
if [ ! -d "$build/tests/fuzz" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTR58H61_FUZZ=ON \
        -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
fi
cmake --build "$build" --target fuzz_targets >/dev/null
fuzzdir=$build/tests/fuzz
mkdir -p "$fuzzdir/artifacts" "$fuzzdir/logs"
targets=$(cd "$root/tests/fuzz/corpus" && ls)
for t in $targets; do
    mkdir -p "$fuzzdir/corpus/$t"
    "$fuzzdir/$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$fuzzdir/artifacts/$t-" "$fuzzdir/corpus/$t" "$root/tests/fuzz/corpus/$t" \
        >"$fuzzdir/logs/$t.log" 2>&1 &
done
status=0
wait || status=$?
printf '%-28s %14s  %s\n' target executions result
for t in $targets; do
    log=$fuzzdir/logs/$t.log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if grep -q -E '^==[0-9]+== ?ERROR|deadly signal|runtime error' "$log"; then
        result="FINDING, see $log"
        status=1
    else
        result=clean
    fi
    printf '%-28s %14s  %s\n' "$t" "${runs:-?}" "$result"
done
exit $status

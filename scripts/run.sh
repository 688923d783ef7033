#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the three programs, and starts the tool against the built-in
# simulated sensor. Built in build/ (or in TR58H61_BUILD, an existing build folder of any preset);
# further arguments go to the tool.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TR58H61_BUILD:-$root/build}
"$root/scripts/setup.sh"
# A folder configured before (by this script or a preset) is built as it was configured.
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tr58h61-tool tr58h61-cli tr58h61-sim
echo "Built: $build/window/tr58h61-tool, $build/cli/tr58h61-cli and $build/sim/tr58h61-sim"
exec "$build/window/tr58h61-tool" --simulate "$@"

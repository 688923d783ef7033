#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of the trend window after a few minutes of timed polling against the
# simulated sensor with moving readings, under Xvfb:
#   scripts/trend_screenshot.sh [out.png] [seconds] [build dir]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-trend.png}")
wait=${2:-180}
build=${3:-$root/build}
command -v import >/dev/null || "$root/scripts/setup.sh" imagemagick
cmake --build "$build" --target tr58h61-tool >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A home of its own: no remembered language or port; Chinese, as the window is written.
HOME=$home XDG_CONFIG_HOME=$home xvfb-run -a -s "-screen 0 1280x1024x24" sh -c "
    '$build/window/tr58h61-tool' --simulate --wander --trend --language zh >/dev/null 2>&1 &
    tool=\$!
    sleep $wait
    import -window \"\$(xdotool search --sync --name 趋势图 | head -n 1)\" '$out'
    kill \$tool"
echo "$out"

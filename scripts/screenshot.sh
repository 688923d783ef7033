#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of the tool running against the simulated sensor under Xvfb:
#   scripts/screenshot.sh [out.png] [seconds]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-screenshot.png}
wait=${2:-5}
command -v import >/dev/null || "$root/scripts/setup.sh" imagemagick
cmake --build "$root/build" --target tr58h61-tool >/dev/null
xvfb-run -a -s "-screen 0 1100x800x24" sh -c \
    "'$root/build/tr58h61-tool' --simulate >/dev/null & sleep $wait; import -window root '$out'; kill \$!"
echo "$out"

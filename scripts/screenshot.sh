#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a picture of the tool's window polling the simulated sensor, under Xvfb:
#   scripts/screenshot.sh [out.png] [seconds]
# The window is taken alone, after the given seconds (5 by default) of polling. The language is
# the environment's, as for any start: LANGUAGE=en scripts/screenshot.sh docs/screenshot-en.png.
# Built in TR58H61_BUILD (the plain preset's build-test by default).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath "${1:-screenshot.png}")
wait=${2:-5}
build=${TR58H61_BUILD:-$root/build-test}
if ! command -v import >/dev/null || ! command -v xdotool >/dev/null; then "$root/scripts/setup.sh" imagemagick; fi
[ -f "$build/CMakeCache.txt" ] || (cd "$root" && cmake --preset plain -B "$build" >/dev/null)
cmake --build "$build" --target tr58h61-tool >/dev/null
# shellcheck disable=SC2016 # the inner shell expands its own arguments
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    "$1/window/tr58h61-tool" --simulate >/dev/null &
    tool=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$tool" --name "TR58H61" | head -n 1)
    sleep "$2"
    import -window "$window" "$3"
    kill "$tool"' - "$build" "$wait" "$out"
echo "$out"

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's first command exactly as the README writes it, in the source folder, on a
# display of its own, and passes when the window comes up and polls the simulated sensor.
#   readme_first_command_test.sh SOURCE BUILD
# BUILD, an already configured build folder, is the one the script builds in (TR58H61_BUILD).
set -eu
source=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first line of the README's first sh block, without its comment.
command=$(awk '/^```sh$/ { inside = 1; next } inside { print; exit }' "$source/README.md" | sed 's/[[:space:]]*#.*$//')
[ -n "$command" ] || { echo "FAIL: no first command in README.md"; exit 1; }
echo "The README's first command: $command"

# shellcheck disable=SC2016 # the inner shell expands its own arguments
TR58H61_BUILD=$build xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    cd "$1"
    sh -c "$2" >"$3/out" 2>"$3/err" &
    started=$!
    # Up to four minutes for setup.sh and a build that finds little to do, then the window.
    deadline=$(($(date +%s) + 240))
    until window=$(xdotool search --onlyvisible --name "TR58H61" 2>/dev/null | head -n 1) && [ -n "$window" ]; do
        if ! kill -0 "$started" 2>/dev/null; then
            wait "$started" && status=0 || status=$?
            echo "FAIL: the command ended with status $status before a window came up"; exit 1
        fi
        if [ "$(date +%s)" -gt "$deadline" ]; then echo "FAIL: no window came up"; kill "$started"; exit 1; fi
        sleep 0.2
    done
    tool=$(xdotool getwindowpid "$window")
    deadline=$(($(date +%s) + 60))
    until grep -q "^The window polls the simulated sensor" "$3/out"; do
        if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$tool" 2>/dev/null; then
            echo "FAIL: the window did not poll the simulated sensor"; kill "$tool" 2>/dev/null; exit 1
        fi
        sleep 0.2
    done
    kill -TERM "$tool"
    wait "$started"' - "$source" "$command" "$work"
status=$?
cat "$work/out"
sed 's/^/stderr: /' "$work/err"
# The simulated sensor's port is chosen for it: a first start says nothing of choosing one.
if grep -q "没有选择串口\|No port is chosen" "$work/err"; then echo "FAIL: it said no port is chosen"; exit 1; fi
[ "$status" -eq 0 ] || { echo "FAIL: the command ended with status $status"; exit 1; }
grep -q "^Built: .*/window/tr58h61-tool, .*/cli/tr58h61-cli and .*/sim/tr58h61-sim$" "$work/out" ||
    { echo "FAIL: the script did not say where it built the programs"; exit 1; }
for program in window/tr58h61-tool cli/tr58h61-cli sim/tr58h61-sim; do
    [ -x "$build/$program" ] || { echo "FAIL: $build/$program was not built"; exit 1; }
done
answered=$(sed -n 's/^The simulated sensor answered \([0-9]*\) requests\{0,1\}$/\1/p' "$work/out")
[ "${answered:-0}" -ge 1 ] || { echo "FAIL: the simulated sensor answered nothing"; exit 1; }
# What the README says the window shows on the simulated sensor is what its read-outs showed.
promised=$(tr '\n' ' ' <"$source/README.md" | sed -n 's/.*so the window shows[[:space:]]*\([0-9.]*\) % and \([0-9.]*\) ℃.*/\1 %, \2 ℃/p')
[ -n "$promised" ] || { echo "FAIL: the README no longer says what the window shows"; exit 1; }
grep -qF "The window polls the simulated sensor: $promised" "$work/out" ||
    { echo "FAIL: the README promises $promised"; exit 1; }
echo "PASS: the window came up and polled, showing $promised; answers: $answered"

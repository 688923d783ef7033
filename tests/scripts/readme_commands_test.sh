#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the commands the README shows, each exactly as the README writes it, against the programs
# of a build and the simulated sensor, and checks what the README says they do.
#   readme_commands_test.sh SOURCE BUILD
# A command is looked up in README.md first: one that the README no longer shows fails the test,
# so that a changed command is tested as it now reads. Not run here: the first command (a test
# of its own), ./scripts/test.sh and the package line (the full suite and its package stage),
# scripts/screenshot.sh and scripts/trend_screenshot.sh (they need ImageMagick, and the second
# three minutes), bench/ and tests/fuzz/run_long.sh (long measurements), the update of the
# translations (it rewrites the source), and those that change the system or need a real
# adapter (apt, usermod, rm of a lock file, ls, dmesg, fuser, id, TR58H61_COM1=/dev/serial/...),
# or stand for a form (tr58h61-cli report FILE [--session N] ...).
set -u
source=$1
build=$2
work=$(mktemp -d)
failures=0
sim=""
cleanup() {
    [ -n "$sim" ] && kill "$sim" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The command as the README writes it, or a failure when the README no longer shows it.
shown() {
    if grep -qF -- "$1" "$source/README.md"; then
        echo "README: $1"
        return 0
    fi
    fail "the README no longer shows: $1"
    return 1
}

# The commands run in a folder of their own, with the source's folders and the build (as build/,
# where ./scripts/run.sh builds) beside them, the built programs on the PATH, and a home of their
# own.
mkdir -p "$work/home" "$work/run"
for folder in cli sim window; do ln -s "$source/$folder" "$work/run/$folder"; done
ln -s "$build" "$work/run/build"
cd "$work/run" || exit 1
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" MANPAGER=cat MANWIDTH=80 LANG=C.UTF-8 LANGUAGE=
PATH="$build/window:$build/cli:$build/sim:$PATH"
export PATH

"$build/sim/tr58h61-sim" --link "$work/sensor" >"$work/sim.out" 2>&1 &
sim=$!
deadline=$(($(date +%s) + 30))
until [ -e "$work/sensor" ] || [ "$(date +%s)" -gt "$deadline" ]; do sleep 0.1; done
export TR58H61_COM1="$work/sensor"

command="tr58h61-cli --port 1 poll --count 3 --format csv"
if shown "$command"; then
    out=$(sh -c "$command") || fail "$command: status $?"
    [ "$(echo "$out" | head -n 1)" = "time,station,moisture,temperature" ] || fail "$command: no CSV header: $out"
    [ "$(echo "$out" | grep -c '^20.*,1,40\.0,[0-9.]*$')" -eq 3 ] || fail "$command: not three polls: $out"
fi

command="tr58h61-cli --help"
if shown "$command"; then
    sh -c "$command" | grep -q "^Usage: tr58h61-cli" || fail "$command"
fi

for command in "man cli/tr58h61-cli.1" "man -l sim/tr58h61-sim.1"; do
    if shown "$command"; then
        page=$(sh -c "$command" 2>&1) || fail "$command: status $?"
        echo "$page" | head -n 1 | grep -q "^TR58H61-\(CLI\|SIM\)(1)" || fail "$command: $(echo "$page" | head -n 2)"
    fi
done

command="tr58h61-cli find"
if shown "$command"; then
    out=$(sh -c "$command") || fail "$command: status $?"
    echo "$out" | grep -q "^address 1 at [0-9]* Bd$" || fail "$command: $out"
fi

command="tr58h61-cli poll --format csv"
if shown "$command"; then
    out=$(sh -c "$command") || fail "$command: status $?"
    [ "$(echo "$out" | wc -l)" -eq 2 ] && echo "$out" | grep -q '^20.*,1,40\.0,[0-9.]*$' || fail "$command: $out"
fi

# Serves until SIGINT; loses the first answer, then answers with exception 2.
command="build/sim/tr58h61-sim --address 5 --fault no-answer:1 --fault exception=2"
if shown "$command"; then
    sh -c "exec $command" >"$work/faulty.out" 2>"$work/faulty.err" &
    faulty=$!
    deadline=$(($(date +%s) + 30))
    until [ -s "$work/faulty.out" ] || [ "$(date +%s)" -gt "$deadline" ]; do sleep 0.1; done
    device=$(head -n 1 "$work/faulty.out")
    read_two="tr58h61-cli --device $device --station 5 --retries 0 --timeout 1000 read 2"
    $read_two >/dev/null 2>"$work/first.err"
    [ $? -eq 1 ] || fail "$command: the first answer was not lost: $(cat "$work/first.err")"
    $read_two >/dev/null 2>"$work/second.err"
    [ $? -eq 3 ] && grep -q "illegal data address (exception 2)" "$work/second.err" ||
        fail "$command: no exception 2: $(cat "$work/second.err")"
    kill -INT "$faulty"
    wait "$faulty" || fail "$command: did not end cleanly on SIGINT"
fi

# The window's commands, on a display of their own: each must bring its window up (and the
# assistant's, the trend's), do what the README says, and end on SIGTERM. A line: the command,
# the title of the window it shows, and a shell test that must hold.
cat >"$work/windows" <<'EOF'
tr58h61-tool --simulate|TR58H61|grep -q "^The window polls the simulated sensor: 40.0 %, 24.8 ℃" out
tr58h61-tool --language en|TR58H61 volumetric moisture and temperature sensor|true
tr58h61-tool --assistant|标定向导|true
tr58h61-tool --simulate --wander --trend --log run.csv|趋势图|[ "$(grep -c "^20" run.csv 2>/dev/null)" -ge 3 ]
EOF
# shellcheck disable=SC2016 # the inner shell expands its own arguments
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    failures=0
    fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
    # Starts a command, waits until a window of its named $2 is visible and $3 holds, then ends
    # it with SIGTERM; false when the time runs out or it ends by itself.
    run_window() {
        sh -c "exec $1" >out 2>err &
        started=$!
        deadline=$(($(date +%s) + 60))
        until xdotool search --onlyvisible --pid "$started" --name "$2" >/dev/null 2>&1 && eval "$3"; do
            if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$started" 2>/dev/null; then
                kill "$started" 2>/dev/null
                wait "$started"
                echo "  out: $(cat out)"
                echo "  err: $(cat err)"
                return 1
            fi
            sleep 0.2
        done
        kill -TERM "$started"
        wait "$started"
    }
    while IFS="|" read -r command title condition; do
        if ! grep -qF -- "$command" "$1/README.md"; then
            fail "the README no longer shows: $command"
            continue
        fi
        echo "README: $command"
        rm -f run.csv
        run_window "$command" "$title" "$condition" || fail "$command: no window $title, or not $condition"
    done <"$2"
    exit "$failures"' - "$source" "$work/windows"
failures=$((failures + $?))

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "PASS"

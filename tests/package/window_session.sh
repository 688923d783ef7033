#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the unpacked tool's window under an X server (run inside xvfb-run), against the unpacked
# simulated sensor, as the operator would: mouse clicks and keys through xdotool. The line between
# them passes through socat, whose hex dump shows every frame on the wire.
#   window_session.sh polls BIN WORK       comm.set beside the program names COM1; 循环 polls; Ctrl+T
#                                          opens the trend, its module loaded only then
#   window_session.sh saves-per-user BIN WORK
#       no settings anywhere; choose COM16 and save; the next start-up opens COM16
#   window_session.sh reads-own BIN WORK       the user's own comm.set names COM16; start-up opens it
set -eu
scenario=$1
bin=$2
work=$3

# Places in the window's client area, in pixels (the window's layout is in twips, 15 a pixel).
combo1_arrow="561 34"  # the arrow of the port list Combo1 (Frame5 6720,120 + 720,240; 1095 wide)
cmdCom="820 28"        # 保存设置 (Frame5 + 5040,120, 1095 x 375)
comDoOnce="112 356"    # 单次 (Frame2 120,960 + 840,4080, 1440 x 600)
cmdOneM="244 356"      # 循环 (Frame2 + 2760,4080, 1560 x 600)
title='TR58H61体积比水分温度传感器'
poll_frame='01 03 00 00 00 02 c4 0b'

fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/tool.err "$work"/wire.log; do [ -s "$f" ] && { echo "--- $f" >&2; tail -20 "$f" >&2; }; done
    exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    tries=$(($1 * 20))
    shift
    until "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}

sim_pid="" socat_pid="" tool_pid=""
stop() {
    for p in "$@"; do
        [ -n "$p" ] || continue
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
}
trap 'stop "$tool_pid" "$socat_pid" "$sim_pid"' EXIT

# The simulated sensor, and a pseudo-terminal $work/com relayed to it with a hex dump of the wire.
start_line() {
    rm -f "$work/sensor" "$work/com" "$work/wire.log"
    "$bin/tr58h61-sim" --link "$work/sensor" >/dev/null &
    sim_pid=$!
    wait_for 10 test -e "$work/sensor" || fail "the simulated sensor did not start"
    socat -x PTY,link="$work/com",raw,echo=0 "$work/sensor",raw,echo=0 2>"$work/wire.log" &
    socat_pid=$!
    wait_for 10 test -e "$work/com" || fail "socat did not start"
}

stop_line() {
    stop "$socat_pid" "$sim_pid"
    socat_pid="" sim_pid=""
}

# Starts the tool with COM$1 leading to the line; sets $tool_pid and $window.
start_tool() {
    env "TR58H61_COM$1=$work/com" "$bin/tr58h61-tool" 2>"$work/tool.err" &
    tool_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$tool_pid" --name "$title" | head -n 1) ||
        fail "the window did not come up"
    [ -n "$window" ] || fail "the window did not come up"
}

stop_tool() {
    stop "$tool_pid"
    tool_pid=""
}

click() {
    # shellcheck disable=SC2086
    xdotool mousemove --sync --window "$window" $1 click 1
}

# True while the tool holds the line's device open.
tool_has_line_open() {
    device=$(readlink -f "$work/com")
    for fd in /proc/"$tool_pid"/fd/*; do
        [ "$(readlink "$fd")" = "$device" ] && return 0
    done
    return 1
}

module_mapped() {
    grep -q "/tr58h61-tool/tr58h61-charts\.so\$" /proc/"$tool_pid"/maps
}

two_windows() {
    [ "$(xdotool search --onlyvisible --pid "$tool_pid" --name . | wc -l)" -ge 2 ]
}

frames_on_wire() {
    grep -c "$1" "$work/wire.log" || true
}

at_least_polls() {
    [ "$(frames_on_wire "$poll_frame")" -ge "$1" ] && [ "$(frames_on_wire '01 03 04 ')" -ge "$1" ]
}

case $scenario in
polls)
    printf '1,9600\r\n' >"$bin/comm.set"
    start_line
    start_tool 1
    wait_for 10 tool_has_line_open || fail "start-up did not open COM1 from comm.set beside the program"
    click "$cmdOneM"
    wait_for 15 at_least_polls 3 || fail "no repeated polls and answers on the wire after 循环"
    echo "ok - the unpacked window came up, opened COM1 and polled the simulated sensor"
    # The trend comes with its module, loaded from the package when it is first opened.
    ! module_mapped || fail "the trend's module was loaded before the trend was opened"
    xdotool key ctrl+t
    wait_for 10 module_mapped || fail "Ctrl+T did not load the trend's module ($(cat "$work/tool.err"))"
    wait_for 10 two_windows || fail "Ctrl+T did not open the trend window"
    echo "ok - Ctrl+T opened the trend window from the package's module"
    stop_tool
    stop_line
    rm -f "$bin/comm.set"
    ;;
saves-per-user)
    settings=${XDG_CONFIG_HOME:-$HOME/.config}/tr58h61/comm.set
    # Root may write any folder, the installed program's too: the save still goes to root's own.
    [ "$(id -u)" -eq 0 ] || [ ! -w "$bin" ] || fail "the user can write the program folder $bin"
    if [ -e "$settings" ] || [ -e "$bin/comm.set" ]; then fail "settings exist before the first start-up"; fi

    start_line
    start_tool 16
    ! tool_has_line_open || fail "a port was opened with no settings"
    click "$combo1_arrow"
    # The port list's popup is a window of its own; End goes to COM16 and Return chooses it.
    wait_for 10 test "$(xdotool search --onlyvisible --pid "$tool_pid" . 2>/dev/null | wc -l)" -ge 2 ||
        fail "the port list did not open"
    xdotool key End Return
    wait_for 10 tool_has_line_open || fail "choosing COM16 did not open it"
    click "$cmdCom"
    wait_for 10 test -s "$settings" || fail "saving wrote no $settings"
    printf '16,9600\r\n' | cmp - "$settings" || fail "$settings does not hold 16,9600 CR LF"
    [ ! -e "$bin/comm.set" ] || fail "a comm.set appeared beside the program"
    echo "ok - as $(id -un), saving with the program folder read-only wrote $settings"
    stop_tool
    stop_line

    start_line
    start_tool 16
    wait_for 10 tool_has_line_open || fail "the next start-up did not open the saved COM16"
    click "$comDoOnce"
    wait_for 10 at_least_polls 1 || fail "单次 sent no poll through the saved COM16"
    printf '16,9600\r\n' | cmp - "$settings" || fail "start-up changed $settings"
    echo "ok - the next start-up opened COM16 from the per-user settings and polled through it"
    stop_tool
    stop_line
    ;;
reads-own)
    settings=${XDG_CONFIG_HOME:-$HOME/.config}/tr58h61/comm.set
    printf '16,9600\r\n' | cmp - "$settings" || fail "$settings does not hold 16,9600 CR LF"
    start_line
    start_tool 16
    wait_for 10 tool_has_line_open || fail "start-up did not open COM16 from $settings"
    echo "ok - as $(id -un), start-up opened COM16 from $settings"
    stop_tool
    stop_line
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac

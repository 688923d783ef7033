#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# systemd-analyze verify prints nothing for the station's unit: no unknown key, no bad value.
# The unit names the installed program; the check sees the built one in its place.
#   verify_unit.sh SYSTEMD_ANALYZE UNIT PROGRAM
set -eu
analyze=$1
unit=$2
program=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s|/usr/bin/tr58h61-station|$program|g" "$unit" >"$work/tr58h61-station.service"
output=$(cd "$work" && "$analyze" verify --man=no ./tr58h61-station.service 2>&1) || {
    echo "$output"
    exit 1
}
if [ -n "$output" ]; then
    echo "$output"
    exit 1
fi

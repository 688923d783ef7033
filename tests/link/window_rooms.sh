#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: window_rooms.sh SOURCE_ROOT
# Fails when an include inside window/ runs the wrong way: app/ is the roof that wires the rest and
# nothing else includes it; main/ is the floor every handler uses, and reaches only widgets/
# below it; widgets/ reaches nothing else of the window. A tree without those folders fails too,
# since then nothing was checked.
set -u
root=$1
window=$root/window
status=0
checked=0
# FOLDER and the window folders its files may include besides their own.
for rule in "main widgets" "widgets" "address main widgets" "measure main widgets" "params main widgets" \
    "calib main widgets params" "log main widgets" "trend main widgets" "assistant main widgets calib" "stats main widgets" \
    "network main widgets"; do
    # shellcheck disable=SC2086 # a rule is words
    set -- $rule
    folder=$1
    shift
    [ -d "$window/$folder" ] || { echo "window/$folder is missing"; status=1; continue; }
    for file in "$window/$folder"/*; do
        checked=$((checked + 1))
        # shellcheck disable=SC2013 # folder names, one word each
        for included in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"window/\([^/"]*\)/.*|\1|p' "$file"); do
            allowed=no
            for room in "$folder" "$@"; do
                [ "$included" = "$room" ] && allowed=yes
            done
            if [ "$allowed" = no ]; then
                echo "window/$folder/$(basename "$file") includes window/$included/"
                status=1
            fi
        done
    done
done
# Whatever folder comes next, the roof stays the roof's.
outside=$(grep -rl '^[[:space:]]*#[[:space:]]*include[[:space:]]*"window/app/' "$window" | grep -v "^$window/app/")
if [ -n "$outside" ]; then
    echo "$outside" | sed "s|^$root/||; s|\$| includes the roof, window/app/|"
    status=1
fi
[ "$checked" -gt 0 ] || { echo "no window files checked"; exit 1; }
[ "$status" -eq 0 ] && echo "$checked window files include only the rooms beneath them"
exit "$status"

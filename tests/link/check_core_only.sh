#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: check_core_only.sh READELF [--refuse PATTERN] PROGRAM...
# Fails when a program needs Qt Gui or Qt Widgets: what links the core alone must run without a
# display. --refuse names one more library it must not need (a shell pattern). A program without
# dynamic dependencies fails too, since then nothing was checked.
set -u
readelf=$1
shift
refused=
if [ "${1:-}" = --refuse ]; then
    refused=$2
    shift 2
fi
[ "$#" -gt 0 ] || { echo "no programs to check"; exit 1; }
status=0
for program in "$@"; do
    needed=$("$readelf" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
    if [ -z "$needed" ]; then
        echo "$program: no dynamic dependencies could be read"
        status=1
        continue
    fi
    for library in $needed; do
        case $library in
        libQt6Gui.so* | libQt6Widgets.so*)
            echo "$program needs $library"
            status=1
            ;;
        esac
        # shellcheck disable=SC2254 # the pattern is the caller's
        case $library in
        $refused)
            [ -n "$refused" ] && { echo "$program needs $library"; status=1; }
            ;;
        esac
    done
done
[ "$status" -eq 0 ] && echo "$# programs need neither Qt Gui nor Qt Widgets${refused:+ nor $refused}"
exit "$status"

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a translatable text of the sources is missing from a .ts file, or a file has a text
# still unfinished: run the update_translations target and translate what it added.
#   check_up_to_date.sh LUPDATE SOURCE_ROOT
set -eu
lupdate=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/translations/*.ts "$work/"
(cd "$root" && "$lupdate" -silent -tr-function-alias translate+=translated -locations none -no-obsolete -I . \
    core window cli station -ts "$work"/*.ts)
status=0
for ts in "$root"/translations/*.ts; do
    name=$(basename "$ts")
    if ! cmp -s "$ts" "$work/$name"; then
        echo "$name is behind the sources:"
        diff -u "$ts" "$work/$name" | head -40
        status=1
    fi
    if grep -q 'type="unfinished"' "$ts"; then
        echo "$name has unfinished translations"
        status=1
    fi
done
exit $status

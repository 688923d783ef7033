#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# setup.sh run by an ordinary user on a machine without sudo (a minimal Debian): it installs
# nothing, names what is missing, prints the apt-get command to run as root, and fails.
#   setup_test.sh SOURCE_DIR
set -eu
source_dir=$1
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root to make an ordinary user for the test"
    exit 77
fi
if command -v sudo >/dev/null 2>&1; then
    echo "SKIP: sudo is installed here, so setup.sh would ask it rather than stop"
    exit 77
fi

user=t58field$$
dir=$(mktemp -d)
trap 'userdel "$user" 2>/dev/null || true; rm -rf "$dir"' EXIT
useradd --no-create-home --no-user-group --shell /usr/sbin/nologin "$user"
cp "$source_dir/scripts/setup.sh" "$dir/setup.sh"
chmod 755 "$dir" "$dir/setup.sh"

status=0
said=$(cd "$dir" && setpriv --reuid="$user" --regid=users --init-groups \
    sh ./setup.sh t58field-no-such-package 2>&1) || status=$?
printf '%s\n' "$said"
fail() { echo "FAIL: $1"; exit 1; }
[ "$status" -ne 0 ] || fail "setup.sh succeeded without installing"
printf '%s\n' "$said" | grep -q "sudo is not installed" || fail "it does not say that sudo is missing"
printf '%s\n' "$said" | grep -qx "  apt-get update && apt-get install -y --no-install-recommends t58field-no-such-package" ||
    fail "it does not print the command to run as root"
echo "PASS"

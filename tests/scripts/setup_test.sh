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
# Other tests add and remove users at the same moment: the password file is locked meanwhile, and
# useradd and userdel give up at once. Each is tried again until the lock is free, for a while.
again() {
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || return 1
        sleep 0.1
    done
}
trap 'getent passwd "$user" >/dev/null && again userdel "$user" 2>/dev/null; rm -rf "$dir"' EXIT
again useradd --no-create-home --no-user-group --shell /usr/sbin/nologin "$user"
cp "$source_dir/scripts/setup.sh" "$dir/setup.sh"
chmod 755 "$dir" "$dir/setup.sh"

status=0
said=$(cd "$dir" && setpriv --reuid="$user" --regid=users --init-groups \
    sh ./setup.sh t58field-no-such-package 2>&1) || status=$?
printf '%s\n' "$said"
fail() { echo "FAIL: $1"; exit 1; }
[ "$status" -ne 0 ] || fail "setup.sh succeeded without installing"
printf '%s\n' "$said" | grep -q "sudo is not installed" || fail "it does not say that sudo is missing"
# Whatever else the machine lacks at this moment (another job may be installing a package of the
# list right now) is named too: the command installs exactly what it said is missing.
missing=$(printf '%s\n' "$said" | sed -n 's/^setup\.sh: these Debian packages are missing://p')
case " $missing " in
*" t58field-no-such-package "*) ;;
*) fail "it does not name the missing package" ;;
esac
printf '%s\n' "$said" | grep -qxF "  apt-get update && apt-get install -y --no-install-recommends$missing" ||
    fail "it does not print the command to run as root"
echo "PASS"

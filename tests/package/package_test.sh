#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package as a technician meets it: its metadata and contents, lintian, the
# desktop entry, icons and AppStream metadata, then the programs unpacked into a temporary root:
# --help and --version with no display, a usage error, the window polling the simulated sensor,
# and an ordinary user (created here) whose port is kept in their own settings file.
#   tests/package/package_test.sh PACKAGE.deb SOURCE_FOLDER
# Runs as root (it creates and removes a user).
# shellcheck disable=SC2016,SC2317 # sh -c scripts expand their own arguments; check runs functions
set -eu
deb=$(realpath "$1")
source=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok - $*"; }
bad() { failed=$((failed + 1)); echo "FAIL: $*" >&2; }
check() { # description command...
    what=$1
    shift
    if "$@"; then ok "$what"; else bad "$what"; fi
}

[ "$(id -u)" -eq 0 ] || { echo "package_test.sh: run as root: it creates a user" >&2; exit 1; }

work=$(mktemp -d /tmp/t58pkg-test.XXXXXX)
user=t58pkg$$
created_user=""
cleanup() {
    if [ -n "$created_user" ]; then
        # The user's X server may still be on its way out.
        tries=100
        while pgrep -u "$user" >/dev/null && [ "$tries" -gt 0 ]; do
            tries=$((tries - 1))
            sleep 0.1
        done
        userdel -r "$user" 2>/dev/null || echo "package_test.sh: could not remove the user $user" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
chmod 0755 "$work" # the test user must reach the unpacked programs

echo "== metadata"
field() { dpkg-deb -f "$deb" "$1"; }
dpkg-deb -I "$deb"
check "package name tr58h61-tool" test "$(field Package)" = tr58h61-tool
check "section electronics, priority optional" test "$(field Section)/$(field Priority)" = electronics/optional
check "a maintainer with an address" sh -c 'dpkg-deb -f "$1" Maintainer | grep -q "^[^<]* <[^@ ]*@[^> ]*>$"' - "$deb"
depends=$(field Depends)
for dependency in 'fonts-wqy-microhei | fonts-noto-cjk' 'qt6-qpa-plugins' 'libqt6core6' 'libqt6gui6' \
    'libqt6widgets6' 'libqt6serialport6' 'libc6' 'libstdc++6'; do
    case ", $depends" in
    *", $dependency"*) ok "depends on $dependency" ;;
    *) bad "depends on $dependency (Depends: $depends)" ;;
    esac
done
check "no maintainer scripts: joining dialout is the administrator's choice" \
    sh -c '! dpkg-deb --ctrl-tarfile "$1" | tar -t | grep -Eq "(pre|post)(inst|rm)"' - "$deb"

echo "== contents"
dpkg-deb -c "$deb" >"$work/contents"
cat "$work/contents"
expected="./usr/bin/tr58h61-tool ./usr/bin/tr58h61-sim
./usr/share/applications/tr58h61-tool.desktop ./usr/share/metainfo/tr58h61-tool.metainfo.xml
./usr/share/icons/hicolor/scalable/apps/tr58h61-tool.svg ./usr/share/man/man1/tr58h61-tool.1.gz
./usr/share/doc/tr58h61-tool/copyright ./usr/share/doc/tr58h61-tool/changelog.gz"
for size in 16 22 24 32 48 64 128 256; do
    expected="$expected ./usr/share/icons/hicolor/${size}x${size}/apps/tr58h61-tool.png"
done
[ -f "$source/sim/tr58h61-sim.1" ] && expected="$expected ./usr/share/man/man1/tr58h61-sim.1.gz"
if [ -f "$source/cli/CMakeLists.txt" ]; then
    expected="$expected ./usr/bin/tr58h61-cli"
    [ -f "$source/cli/tr58h61-cli.1" ] && expected="$expected ./usr/share/man/man1/tr58h61-cli.1.gz"
fi
for path in $expected; do
    check "holds $path" grep -q " $path\$" "$work/contents"
done
check "every entry owned by root/root" sh -c '! grep -v " root/root " "$1"' - "$work/contents"
check "everything under /usr" sh -c '! awk "{print \$6}" "$1" | grep -v "^\./usr/"' - "$work/contents"
check "programs are 0755, other files 0644" \
    sh -c '! grep -E "^-" "$1" | grep -Ev "^-rwxr-xr-x .* \./usr/bin/|^-rw-r--r-- .* \./usr/share/"' - "$work/contents"

echo "== lintian"
# Errors fail; the warnings kept are listed in the report.
if lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1; then
    ok "lintian shows no errors"
else
    bad "lintian shows errors"
fi
grep -v 'running with root privileges' "$work/lintian" || true

echo "== unpacked"
root=$work/root
dpkg -x "$deb" "$root"
bin=$root/usr/bin
share=$root/usr/share

check "desktop entry valid" desktop-file-validate "$share/applications/tr58h61-tool.desktop"
entry() { sed -n "s/^$1=//p" "$share/applications/tr58h61-tool.desktop"; }
check "desktop entry named as the window" test "$(entry Name)" = "TR58H61体积比水分温度传感器"
check "desktop entry starts a program of the package" test -x "$root/usr/bin/$(entry Exec)"
check "desktop entry's icon is in hicolor" test -f "$share/icons/hicolor/48x48/apps/$(entry Icon).png"
for size in 16 22 24 32 48 64 128 256; do
    check "icon ${size}x${size} is a ${size} x ${size} PNG" \
        sh -c 'file -b "$1" | grep -q "^PNG image data, $2 x $2,"' - \
        "$share/icons/hicolor/${size}x${size}/apps/tr58h61-tool.png" "$size"
done
check "scalable icon is SVG" sh -c 'file -b "$1" | grep -q "SVG"' - "$share/icons/hicolor/scalable/apps/tr58h61-tool.svg"
# The component id is not reverse-DNS (the project owns no domain yet): that warning alone is kept.
appstreamcli validate --no-net "$share/metainfo/tr58h61-tool.metainfo.xml" >"$work/appstream" 2>&1 || true
cat "$work/appstream"
check "AppStream metadata has no error and no other warning" \
    sh -c '! grep -E "^[EW]:" "$1" | grep -Ev "cid-desktopapp-is-not-rdns"' - "$work/appstream"
for page in "$share"/man/man1/*.1.gz; do
    check "$(basename "$page") renders without warnings" \
        sh -c '[ -z "$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null)" ]' - "$page"
done

# Each program run from the unpacked root with no display: were the window system touched,
# Qt's xcb would abort for want of one.
run() { # expected-status stdout-file stderr-file program args...
    status=$1 out=$2 err=$3
    shift 3
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@" >"$out" 2>"$err"
    got=$?
    set -e
    [ "$got" -eq "$status" ]
}
version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin/tr58h61-tool" --version 2>&1) || true
check "tr58h61-tool --version prints the package's version" test "$version" = "tr58h61-tool $(field Version)"
check "tr58h61-tool --help prints the usage" run 0 "$work/out" "$work/err" "$bin/tr58h61-tool" --help
check "  ... naming --simulate" grep -q -- "--simulate" "$work/out"
check "tr58h61-tool --no-such-option exits with status 2" run 2 "$work/out" "$work/err" "$bin/tr58h61-tool" --no-such-option
check "  ... printing the usage on standard error only" \
    sh -c 'grep -q "Usage: tr58h61-tool" "$1" && [ ! -s "$2" ]' - "$work/err" "$work/out"
check "tr58h61-sim --help" run 0 "$work/out" "$work/err" "$bin/tr58h61-sim" --help
if [ -f "$source/cli/CMakeLists.txt" ]; then
    check "tr58h61-cli --help" run 0 "$work/out" "$work/err" "$bin/tr58h61-cli" --help
fi

echo "== window"
cp "$here/window_session.sh" "$work/window_session.sh"
chmod 0755 "$work/window_session.sh"
session=$work/root-session
mkdir "$session"
check "the window polls the simulated sensor" \
    xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/window_session.sh" polls "$bin" "$session"

echo "== an ordinary user"
useradd --create-home --shell /bin/sh "$user"
created_user=1
home=$(getent passwd "$user" | cut -d: -f6)
session=$home/session
runuser -u "$user" -- mkdir "$session"
# A runtime folder inside the home, so that nothing of the user's outlives userdel -r.
runuser -u "$user" -- mkdir -m 0700 "$home/runtime"
check "as $user: the port chosen and saved is kept in the user's own comm.set" \
    runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin USER="$user" LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$home/runtime" \
    xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/window_session.sh" saves-per-user "$bin" "$session"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && exit 0
exit 1

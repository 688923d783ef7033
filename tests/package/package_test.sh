#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package as a distribution and a technician meet it: its metadata, contents
# and licence; lintian on it and its debug-symbols package; one version everywhere; the programs
# stripped, hardened and matched by their debug files; the desktop entry, icons and AppStream
# metadata; then the programs unpacked into a temporary root: --help and --version with no
# display, a usage error, the window polling the simulated sensor, and an ordinary user (created
# here) whose port is kept in their own settings file.
#   tests/package/package_test.sh PACKAGE.deb SOURCE_FOLDER
# The debug-symbols package (.ddeb) and the build's CMakeCache.txt are looked for beside
# PACKAGE.deb. Runs as root (it creates and removes a user).
# shellcheck disable=SC2016,SC2317 # sh -c scripts expand their own arguments; check runs functions
set -eu
deb=$(realpath "$1")
source=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
build=$(dirname "$deb")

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

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
dbgsym=$build/tr58h61-tool-dbgsym_${version}_$(field Architecture).ddeb
root=$work/root
dbgroot=$work/dbgsym
bin=$root/usr/bin
share=$root/usr/share
programs="tr58h61-tool tr58h61-sim"
[ -f "$source/cli/CMakeLists.txt" ] && programs="$programs tr58h61-cli"
station=""
[ -f "$source/station/main.cpp" ] && station=1 && programs="$programs tr58h61-station"
# The module the window loads when the trend or the assistant is first opened.
module_path() { find "$root/usr/lib" -path '*/tr58h61-tool/tr58h61-charts.so' 2>/dev/null | head -1; }

unpack() {
    dpkg -x "$deb" "$root"
    if [ -f "$dbgsym" ]; then dpkg -x "$dbgsym" "$dbgroot"; fi
    metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
}

check_metadata() {
    echo "== metadata"
    dpkg-deb -I "$deb"
    check "package name tr58h61-tool" test "$(field Package)" = tr58h61-tool
    check "section electronics, priority optional" test "$(field Section)/$(field Priority)" = electronics/optional
    check "a maintainer with an address" sh -c 'dpkg-deb -f "$1" Maintainer | grep -q "^[^<]* <[^@ ]*@[^> ]*>$"' - "$deb"
    check "  ... the one TR58H61_MAINTAINER names" \
        test "$(field Maintainer)" = "$(sed -n 's/^TR58H61_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")"
    depends=$(field Depends)
    for dependency in 'fonts-wqy-microhei | fonts-noto-cjk' 'qt6-qpa-plugins' 'libqt6core6' 'libqt6gui6' \
        'libqt6widgets6' 'libqt6serialport6' 'libc6' 'libstdc++6'; do
        case ", $depends" in
        *", $dependency"*) ok "depends on $dependency" ;;
        *) bad "depends on $dependency (Depends: $depends)" ;;
        esac
    done
    # The maintainer scripts make the field station's own system user and nothing else: a person
    # joins dialout by the administrator's choice, never by installing the package.
    if [ -n "$station" ]; then
        check "maintainer scripts only for the station's own user: joining dialout is the administrator's choice" \
            sh -c 'scripts=$(dpkg-deb --ctrl-tarfile "$1" | tar -xO --wildcards "./p*" | grep -v "^ *#") &&
                ! printf "%s\n" "$scripts" | grep -Eq "usermod|gpasswd|adduser" &&
                printf "%s\n" "$scripts" | grep -A1 useradd | grep -q " _tr58h61-station$"' - "$deb"
    else
        check "no maintainer scripts: joining dialout is the administrator's choice" \
            sh -c '! dpkg-deb --ctrl-tarfile "$1" | tar -t | grep -Eq "(pre|post)(inst|rm)"' - "$deb"
    fi
    check "md5sums name every file, each with its sum" sh -c 'cd "$1" && dpkg-deb --ctrl-tarfile "$2" |
        tar -xO ./md5sums | md5sum --check --strict --quiet && [ "$(find usr etc -type f 2>/dev/null | wc -l)" -eq \
        "$(dpkg-deb --ctrl-tarfile "$2" | tar -xO ./md5sums | wc -l)" ]' - "$root" "$deb"
}

check_contents() {
    echo "== contents"
    TZ=UTC0 dpkg-deb -c "$deb" >"$work/contents"
    cat "$work/contents"
    expected="./usr/share/applications/tr58h61-tool.desktop ./usr/share/metainfo/$(basename "$metainfo")
./usr/share/icons/hicolor/scalable/apps/tr58h61-tool.svg ./usr/share/man/man1/tr58h61-tool.1.gz
./usr/share/doc/tr58h61-tool/copyright ./usr/share/doc/tr58h61-tool/changelog.gz
./usr/share/lintian/overrides/tr58h61-tool"
    for program in $programs; do
        expected="$expected ./usr/bin/$program"
    done
    expected="$expected ./usr/libexec/tr58h61/tr58h61-report-pdf"
    for size in 16 22 24 32 48 64 128 256; do
        expected="$expected ./usr/share/icons/hicolor/${size}x${size}/apps/tr58h61-tool.png"
    done
    [ -f "$source/sim/tr58h61-sim.1" ] && expected="$expected ./usr/share/man/man1/tr58h61-sim.1.gz"
    [ -f "$source/cli/tr58h61-cli.1" ] && expected="$expected ./usr/share/man/man1/tr58h61-cli.1.gz"
    [ -n "$station" ] && expected="$expected ./usr/share/man/man1/tr58h61-station.1.gz
./usr/lib/systemd/system/tr58h61-station.service ./usr/lib/sysusers.d/tr58h61-station.conf ./etc/tr58h61/station.yaml"
    for path in $expected; do
        check "holds $path" grep -q " $path\$" "$work/contents"
    done
    check "holds the trend's and the assistant's module under /usr/lib/.../tr58h61-tool" \
        grep -Eq " \./usr/lib/([^/]+/)?tr58h61-tool/tr58h61-charts\.so\$" "$work/contents"
    check "every entry owned by root/root" sh -c '! grep -v " root/root " "$1"' - "$work/contents"
    check "everything under /usr, but the station's configuration" \
        sh -c '! awk "{print \$6}" "$1" | grep -v "^\./usr/" | grep -vx "\./etc/\(tr58h61/\(station\.yaml\)\?\)\?"' - "$work/contents"
    check "programs are 0755, other files 0644" \
        sh -c '! grep -E "^-" "$1" | grep -Ev "^-rwxr-xr-x .* \./usr/(bin|libexec/tr58h61)/|^-rw-r--r-- .* \./(usr/share|usr/lib|etc/tr58h61)/"' - "$work/contents"
    if [ -n "$station" ]; then
        check "the station's configuration is a conffile" \
            sh -c 'dpkg-deb --ctrl-tarfile "$1" | tar -xO ./conffiles | grep -qx /etc/tr58h61/station.yaml' - "$deb"
    fi
    # The last commit's time; in a tree that is no git checkout, the one the build was given.
    epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null) ||
        epoch=$(sed -n 's/^set(CPACK_TR58H61_SOURCE_DATE_EPOCH "\([0-9]*\)")$/\1/p' "$build/CPackConfig.cmake")
    check "every file carries the last commit's time" \
        sh -c '! awk "{print \$4, \$5}" "$1" | grep -vx "$2"' - "$work/contents" "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')"
}

check_licence() {
    echo "== licence"
    copyright=$share/doc/tr58h61-tool/copyright
    check "copyright is machine-readable (DEP-5)" \
        test "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    check "  ... every file under GPL-3+" sh -c 'grep -A2 -x "Files: \*" "$1" | grep -qx "License: GPL-3+"' - "$copyright"
    check "  ... whose text Debian ships" sh -c 'grep -q "/usr/share/common-licenses/GPL-3\"" "$1" &&
        cmp -s "$2/LICENSE" /usr/share/common-licenses/GPL-3' - "$copyright" "$source"
    check "metainfo: project under GPL-3.0-or-later, metadata under CC0-1.0" sh -c '
        grep -qx "  <project_license>GPL-3.0-or-later</project_license>" "$1" &&
        grep -qx "  <metadata_license>CC0-1.0</metadata_license>" "$1"' - "$metainfo"
    { git -C "$source" ls-files 2>/dev/null || (cd "$source" && find . -path './build*' -prune -o -type f -print); } |
        grep -E '(\.(cpp|h|sh|cmake|awk|py)|CMakeLists\.txt)$' >"$work/sources"
    check "every source file names its licence in an SPDX line ($(wc -l <"$work/sources") files)" sh -c '
        cd "$1" && while read -r f; do
            head -n 3 "$f" | grep -q "SPDX-License-Identifier: GPL-3.0-or-later" || { echo "no SPDX line: $f" >&2; exit 1; }
        done <"$2"' - "$source" "$work/sources"
}

check_lintian() {
    echo "== lintian"
    # Every tag lintian shows, down to the pedantic and experimental ones, fails, but those
    # explained in the README (none today).
    explained=""
    lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$deb" "$dbgsym" \
        >"$work/lintian" 2>&1 || true
    grep -v 'running with root privileges' "$work/lintian" || true
    check "lintian shows no tag on the package and its debug symbols" sh -c '
        ! grep -E "^[EWIPXC]: " "$1" | grep -Ev "^[EWIPXC]: [^ ]+: (${2:-^})( |$)"' - "$work/lintian" "$explained"
    check "  ... and it ran on both" sh -c '! grep -Eiq "^(E: .*(cannot|failed|error)|Usage)" "$1" &&
        [ -s "$2" ]' - "$work/lintian" "$dbgsym"
}

# The package's version, from CMakeLists.txt through CHANGELOG.md, wherever a person sees it.
check_versions() {
    echo "== versions"
    project=$(sed -n 's/^project(tr58h61 VERSION \([^ )]*\).*/\1/p' "$source/CMakeLists.txt")
    check "the package's version $version is the project's ($project)" test "$version" = "$project"
    check "  ... and CHANGELOG.md's newest" test "$(sed -n 's/^## \([^ ]*\) (.*/\1/p' "$source/CHANGELOG.md" | head -n 1)" = "$version"
    releases=$(grep -c '^## ' "$source/CHANGELOG.md")
    zcat "$share/doc/tr58h61-tool/changelog.gz" >"$work/changelog"
    check "changelog.gz starts at $version" sh -c 'head -n 1 "$1" | grep -q "^tr58h61-tool ($2) "' - "$work/changelog" "$version"
    check "  ... with every release of CHANGELOG.md ($releases)" test "$(grep -c '^tr58h61-tool (' "$work/changelog")" -eq "$releases"
    check "  ... and no line past 80 columns" sh -c '! grep -v "^ -- " "$1" | grep -q ".\{81\}"' - "$work/changelog"
    check "metainfo's newest release is $version" \
        sh -c 'grep -m 1 "<release " "$1" | grep -q "version=\"$2\""' - "$metainfo" "$version"
    check "  ... with every release of CHANGELOG.md" test "$(grep -c '<release ' "$metainfo")" -eq "$releases"
    released=$(sed -n 's/^## [^ ]* (\([0-9-]*\).*/\1/p' "$source/CHANGELOG.md" | head -n 1)
    for page in "$share"/man/man1/*.1.gz; do
        check "$(basename "$page") is of $version, released $released" \
            sh -c 'zcat "$1" | grep "^\.TH " | grep -q " \"$3\" \"tr58h61-tool $2\""' - "$page" "$version" "$released"
    done
    for program in $programs; do
        shown=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin/$program" --version 2>&1) || true
        check "$program --version prints $version" test "$shown" = "$program $version"
    done
    if [ -f "$dbgsym" ]; then
        check "the debug symbols are of $version and need the package at $version" sh -c '
            [ "$(dpkg-deb -f "$1" Version)" = "$2" ] && [ "$(dpkg-deb -f "$1" Depends)" = "tr58h61-tool (= $2)" ]' \
            - "$dbgsym" "$version"
    fi
}

# The build id that ties a program to its debug file.
build_id() { readelf -n "$1" | sed -n 's/^ *Build ID: //p'; }
debug_file() { id=$(build_id "$1") && echo "$dbgroot/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug"; }
has_section() { readelf -S -W "$1" | grep -q " $2 "; }

check_debug_symbols() {
    echo "== debug symbols"
    check "a debug-symbols package beside the package" test -f "$dbgsym"
    [ -f "$dbgsym" ] || return 0
    dpkg-deb -I "$dbgsym"
    dpkg-deb -c "$dbgsym"
    check "  ... named tr58h61-tool-dbgsym, in section debug, of the source tr58h61-tool" sh -c '
        [ "$(dpkg-deb -f "$1" Package)/$(dpkg-deb -f "$1" Section)/$(dpkg-deb -f "$1" Source)" = tr58h61-tool-dbgsym/debug/tr58h61-tool ]' - "$dbgsym"
    check "  ... whose md5sums name its own files, each with its sum" sh -c 'cd "$1" && dpkg-deb --ctrl-tarfile "$2" |
        tar -xO ./md5sums | md5sum --check --strict --quiet' - "$dbgroot" "$dbgsym"
    check "  ... whose documentation is the package's" test "$(readlink "$dbgroot/usr/share/doc/tr58h61-tool-dbgsym")" = tr58h61-tool
    for file in $(for program in $programs; do echo "$bin/$program"; done) $(module_path); do
        program=$(basename "$file")
        debug=$(debug_file "$file")
        check "$program is stripped: no symbols, debug information or compiler notes" sh -c '
            ! readelf -S -W "$1" | grep -Eq " \.(symtab|debug_[a-z]+|comment) "' - "$file"
        check "  ... and points to its debug file" has_section "$file" .gnu_debuglink
        check "  ... which the debug-symbols package holds under its build id, 0644" \
            sh -c '[ -f "$1" ] && [ "$(stat -c %a "$1")" = 644 ] && readelf -S -W "$1" | grep -q " \.debug_info "' - "$debug"
        check "  ... naming the sources relative to the tree, not the folder of the build ($source)" \
            sh -c '! grep -qF "$2" "$1" && ! grep -qF "$2" "$3"' - "$debug" "$source" "$file"
    done
}

# Each program and the module pass hardening-check, the control-flow test aside (Debian 12's own
# start files fail it). One whose fortification test lintian's overrides excuse (or lintian leaves
# alone) must show on its debug file that fortification was on, and call no unprotected function
# that the override leaves out.
check_hardening() {
    echo "== hardening"
    overrides=$share/lintian/overrides/tr58h61-tool
    for file in $(for program in $programs; do echo "$bin/$program"; done) $(module_path); do
        program=$(basename "$file")
        if hardening-check --nocfprotection "$file" >"$work/hardening" 2>&1; then
            ok "$program passes hardening-check --nocfprotection"
            continue
        fi
        cat "$work/hardening"
        # Lintian flags a program without fortified calls (its override excuses it); it does not
        # flag the module, which then answers to the same checks below.
        if [ "$file" != "$(module_path)" ] &&
            ! grep -qx "tr58h61-tool: hardening-no-fortify-functions \[usr/bin/$program\]" "$overrides"; then
            bad "$program passes hardening-check --nocfprotection"
            continue
        fi
        check "$program passes hardening-check --nocfprotection but for fortification, which the overrides excuse" \
            hardening-check --nocfprotection --nofortify --quiet "$file"
        check "  ... and it was built with glibc's fortified headers (its debug file)" \
            sh -c 'readelf --debug-dump=line "$1" 2>/dev/null | grep -q "string_fortified\.h"' - "$(debug_file "$file")"
        # The override's comment names each unprotected call.
        sed -n '/^#/p' "$overrides" | tr -c 'a-z_\n' ' ' | tr ' ' '\n' >"$work/named"
        hardening-check --nocfprotection --verbose "$file" 2>&1 | sed -n 's/^[[:space:]]*unprotected: //p' >"$work/unprotected"
        check "  ... calling no unprotected function but those the override names ($(tr '\n' ' ' <"$work/unprotected"))" \
            sh -c '[ -s "$1" ] && ! grep -vxFf "$2" "$1"' - "$work/unprotected" "$work/named"
    done
    if [ -f "$build/CMakeCache.txt" ]; then
        # The release preset keeps Debian's flags written out; they must not drift from dpkg's.
        cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
        debian() { (cd "$source" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
        check "built with Debian's compiler flags" test "$(cache CMAKE_CXX_FLAGS)" = "$(debian CXXFLAGS) $(debian CPPFLAGS)"
        check "  ... and linker flags" test "$(cache CMAKE_EXE_LINKER_FLAGS)" = "$(debian LDFLAGS)"
    fi
}

check_desktop_files() {
    echo "== desktop entry, icons, AppStream metadata, man pages"
    check "desktop entry valid" desktop-file-validate "$share/applications/tr58h61-tool.desktop"
    entry() { sed -n "s/^$1=//p" "$share/applications/tr58h61-tool.desktop"; }
    check "desktop entry named as the window, in English" test "$(entry Name)" = "TR58H61 volumetric moisture and temperature sensor"
    check "  ... and in Chinese" test "$(entry 'Name\[zh_CN\]')" = "TR58H61体积比水分温度传感器"
    check "  ... its comment and keywords in both" sh -c '[ -n "$1" ] && [ -n "$2" ] && [ -n "$3" ] && [ -n "$4" ]' - \
        "$(entry Comment)" "$(entry 'Comment\[zh_CN\]')" "$(entry Keywords)" "$(entry 'Keywords\[zh_CN\]')"
    check "desktop entry starts a program of the package" test -x "$root/usr/bin/$(entry Exec)"
    check "desktop entry's icon is in hicolor" test -f "$share/icons/hicolor/48x48/apps/$(entry Icon).png"
    for size in 16 22 24 32 48 64 128 256; do
        check "icon ${size}x${size} is a ${size} x ${size} PNG" \
            sh -c 'file -b "$1" | grep -q "^PNG image data, $2 x $2,"' - \
            "$share/icons/hicolor/${size}x${size}/apps/tr58h61-tool.png" "$size"
    done
    check "scalable icon is SVG" sh -c 'file -b "$1" | grep -q "SVG"' - "$share/icons/hicolor/scalable/apps/tr58h61-tool.svg"

    # The id is reverse-DNS on the domain of the maintainers' address, a documentation domain
    # that AppStream does not know: that note alone is kept (see the README).
    appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream" 2>&1 || true
    cat "$work/appstream"
    check "AppStream metadata has no error, warning or note but the id's domain" \
        sh -c '! grep -E "^[EWIP]:" "$1" | grep -Ev "^I: [^ ]+ cid-maybe-not-rdns "' - "$work/appstream"
    id=$(sed -n 's:^  <id>\(.*\)</id>$:\1:p' "$metainfo")
    check "metainfo's file is named by its id ($id)" test "$(basename "$metainfo")" = "$id.metainfo.xml"
    check "  ... and launches the desktop entry, whose name stays" grep -q '<launchable type="desktop-id">tr58h61-tool.desktop</launchable>' "$metainfo"
    check "  ... and replaces the id of 1.0" sh -c 'grep -A1 "<replaces>" "$1" | grep -q "<id>tr58h61-tool</id>"' - "$metainfo"
    check "  ... names the developer and rates the content" sh -c 'grep -q "<developer_name>[^<]" "$1" &&
        grep -q "<content_rating type=\"oars-1.1\"" "$1"' - "$metainfo"
    # Each screenshot is a picture of the README, from docs/; the Chinese window first.
    sed -n 's:.*<image>.*/\([^/]*\)</image>.*:\1:p' "$metainfo" >"$work/screenshots"
    check "  ... whose default screenshot is the Chinese window" sh -c 'head -n 1 "$1" | grep -qx screenshot-zh.png &&
        grep -A2 "<screenshot type=\"default\">" "$2" | grep -q "/screenshot-zh.png<"' - "$work/screenshots" "$metainfo"
    while read -r shot; do
        check "  ... screenshot $shot: a PNG in docs/ that the README shows" sh -c '
            file -b "$1/docs/$2" | grep -q "^PNG image data" && grep -qF "(docs/$2)" "$1/README.md"' - "$source" "$shot"
    done <"$work/screenshots"

    for page in "$share"/man/man1/*.1.gz; do
        check "$(basename "$page") renders without warnings" \
            sh -c '[ -z "$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null)" ]' - "$page"
    done
}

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

check_programs() {
    echo "== the programs, with no display"
    check "tr58h61-tool --help prints the usage" run 0 "$work/out" "$work/err" "$bin/tr58h61-tool" --help
    check "  ... naming --simulate" grep -q -- "--simulate" "$work/out"
    check "tr58h61-tool --no-such-option exits with status 2" run 2 "$work/out" "$work/err" "$bin/tr58h61-tool" --no-such-option
    check "  ... printing the usage on standard error only" \
        sh -c 'grep -q "Usage: tr58h61-tool" "$1" && [ ! -s "$2" ]' - "$work/err" "$work/out"
    check "tr58h61-sim --help" run 0 "$work/out" "$work/err" "$bin/tr58h61-sim" --help
    if [ -f "$source/cli/CMakeLists.txt" ]; then
        check "tr58h61-cli --help" run 0 "$work/out" "$work/err" "$bin/tr58h61-cli" --help
    fi
    if [ -n "$station" ]; then
        check "tr58h61-station --help" run 0 "$work/out" "$work/err" "$bin/tr58h61-station" --help
        check "the shipped station.yaml passes --check-config" \
            run 0 "$work/out" "$work/err" "$bin/tr58h61-station" --check-config --config "$root/etc/tr58h61/station.yaml"
        if command -v systemd-analyze >/dev/null; then
            check "systemd-analyze verify prints nothing for the unit" sh -c '
                sed "s|/usr/bin/tr58h61-station|$2|g" "$1" >"$3/tr58h61-station.service" &&
                [ -z "$(cd "$3" && systemd-analyze verify --man=no ./tr58h61-station.service 2>&1)" ]' \
                - "$root/usr/lib/systemd/system/tr58h61-station.service" "$bin/tr58h61-station" "$work"
        fi
    fi
}

# The station run as its unit runs it (systemd may not be the init here): its ExecStart line as
# its user, against the simulated sensor (run by the same user, who may open the pseudo-terminal)
# and a Mosquitto started here on a free loopback port; a reading arrives, SIGTERM ends it with
# offline published.
check_station_as_unit() { # program-folder user unit
    echo "== the station as its unit runs it"
    dir=$work/station
    mkdir -p "$dir/state" "$dir/broker"
    chown "$2" "$dir" "$dir/state"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    printf 'user %s\nlistener %s 127.0.0.1\nallow_anonymous true\n' "$(id -un)" "$port" >"$dir/broker/mosquitto.conf"
    mosquitto -c "$dir/broker/mosquitto.conf" >"$dir/broker/log" 2>&1 &
    broker=$!
    runuser -u "$2" -- "$1/tr58h61-sim" --sensors 2 --link "$dir/pty" >"$dir/sim.out" 2>&1 &
    sim=$!
    tries=100
    while { [ ! -e "$dir/pty" ] || ! mosquitto_pub -p "$port" -t probe -n 2>/dev/null; } && [ "$tries" -gt 0 ]; do
        tries=$((tries - 1))
        sleep 0.1
    done
    printf 'name: pkg\nmqtt:\n  port: %s\nstate_directory: %s\nlines:\n  - name: bus1\n    device: %s\n    stations: "1-2"\n    interval_ms: 200\n' \
        "$port" "$dir/state" "$dir/pty" >"$dir/station.yaml"
    # The unit's own command line, with this file for its configuration.
    command=$(sed -n 's/^ExecStart=//p' "$3" | sed "s|/etc/tr58h61/station.yaml|$dir/station.yaml|; s|^/usr/bin|$1|")
    mosquitto_sub -p "$port" -t '#' -v -W 30 >"$dir/sub" 2>&1 &
    sub=$!
    # As User=, Group= and SupplementaryGroups= would: the program itself, no session around it,
    # so that the signal reaches it and its status is its own.
    # shellcheck disable=SC2086 # the unit's words
    setpriv --reuid="$2" --regid="$2" --init-groups -- $command 2>"$dir/station.err" &
    service=$!
    tries=200
    while ! grep -q '^tr58h61/pkg/bus1/2 {"time"' "$dir/sub" && [ "$tries" -gt 0 ]; do
        tries=$((tries - 1))
        sleep 0.1
    done
    check "  the station's readings arrive at the broker" grep -q '^tr58h61/pkg/bus1/2 {"time".*"seq":1,' "$dir/sub"
    check "  ... with Home Assistant's discovery" grep -q '^homeassistant/sensor/pkg_bus1_2_moisture/config {' "$dir/sub"
    kill -TERM "$service"
    set +e
    wait "$service"
    status=$?
    set -e
    check "  SIGTERM ends it cleanly" test "$status" -eq 0
    tries=50
    while ! grep -q '^tr58h61/pkg/status offline' "$dir/sub" && [ "$tries" -gt 0 ]; do
        tries=$((tries - 1))
        sleep 0.1
    done
    check "  ... with offline published" grep -q '^tr58h61/pkg/status offline' "$dir/sub"
    kill "$sub" "$sim" "$broker" 2>/dev/null || true
    wait "$sub" "$sim" "$broker" 2>/dev/null || true
    cat "$dir/station.err"
}

check_window() {
    echo "== window"
    cp "$here/window_session.sh" "$work/window_session.sh"
    chmod 0755 "$work/window_session.sh"
    session=$work/root-session
    mkdir "$session"
    check "the window polls the simulated sensor" \
        xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/window_session.sh" polls "$bin" "$session"
}

check_ordinary_user() {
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
}

# The package installed for real with apt and run by root: a save goes to root's own comm.set,
# never beside /usr/bin/tr58h61-tool (a file no package owns, overriding every user's), and the
# next start reads it back; removing the package afterwards.
check_installed_as_root() {
    echo "== installed with apt, run by root"
    if [ "$(id -u)" -ne 0 ] || dpkg-query -W -f='${Status}' tr58h61-tool 2>/dev/null | grep -q "ok installed"; then
        echo "not root, or the package is installed already: left out"
        return 0
    fi
    cp "$deb" "$work/tr58h61-tool.deb"
    check "apt installs the package" sh -c 'cd "$1" && DEBIAN_FRONTEND=noninteractive apt-get install -y ./tr58h61-tool.deb' - "$work"
    cp "$here/window_session.sh" "$work/window_session.sh"
    roothome=$work/root-home
    mkdir -m 0700 "$roothome" "$roothome/runtime"
    mkdir "$roothome/session"
    check "as root: the port chosen and saved is kept in root's own comm.set" \
        env -i HOME="$roothome" PATH=/usr/bin:/bin USER=root LANG=C.UTF-8 XDG_RUNTIME_DIR="$roothome/runtime" \
        xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/window_session.sh" saves-per-user /usr/bin "$roothome/session"
    check "  ... and no /usr/bin/comm.set appeared" test ! -e /usr/bin/comm.set
    if [ -n "$created_user" ]; then
        runuser -u "$user" -- mkdir "$home/installed-session"
        check "as $user: the installed tool reads the user's own comm.set" \
            runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin USER="$user" LANG=C.UTF-8 \
            XDG_RUNTIME_DIR="$home/runtime" \
            xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/window_session.sh" reads-own /usr/bin "$home/installed-session"
    fi
    if [ -n "$station" ]; then
        check "the station's user exists, in dialout" sh -c 'id -nG _tr58h61-station | grep -qw dialout'
        check_station_as_unit /usr/bin _tr58h61-station /usr/lib/systemd/system/tr58h61-station.service
    fi
    check "apt removes the package" env DEBIAN_FRONTEND=noninteractive apt-get remove -y tr58h61-tool
    check "  ... and its program is gone" test ! -e /usr/bin/tr58h61-tool
    if [ -n "$station" ]; then
        # A removal keeps what the administrator configured; a purge takes it.
        check "  ... keeping the station's configuration" test -f /etc/tr58h61/station.yaml
        check "apt purges the package" env DEBIAN_FRONTEND=noninteractive apt-get purge -y tr58h61-tool
        check "  ... and the station's configuration is gone" test ! -e /etc/tr58h61/station.yaml
    fi
}

unpack
check_metadata
check_contents
check_licence
check_lintian
check_versions
check_debug_symbols
check_hardening
check_desktop_files
check_programs
check_window
check_ordinary_user
check_installed_as_root

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && exit 0
exit 1

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: the normal build with warnings as errors,
# the Debian package (built, checked, unpacked and run, then built again and compared), the same
# suite under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and each fuzz target
# for a bounded time.
# TR58H61_QUICK=1 runs the normal build only; TR58H61_JOBS=N caps the parallel jobs of builds
# and tests.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${TR58H61_JOBS:-$(nproc 2>/dev/null || echo 2)}
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
"$root/scripts/setup.sh"

echo "== format"
# Every C++ file is kept in the committed .clang-format; a file out of format fails the run.
git -C "$root" ls-files '*.cpp' '*.h' | (cd "$root" && xargs clang-format-14 --dry-run --Werror)

echo "== build and test"
cd "$root"
cmake --preset plain >/dev/null
cmake --build --preset plain
ctest --preset plain -j "$jobs"

[ "${TR58H61_QUICK:-0}" = 1 ] && exit 0

echo "== package"
# Built as the README's line builds it: the release preset (Debian's hardening flags, no tests)
# in a new folder. The check creates a user, so it runs as root.
build_package() { # source-folder
    rm -rf "$1/build-pkg"
    (cd "$1" && cmake --preset release >/dev/null && cmake --build --preset release &&
        cd build-pkg && cpack >/dev/null)
}
build_package "$root"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo "$root/tests/package/package_test.sh" "$root"/build-pkg/tr58h61-tool_*.deb "$root"

echo "== package, built again"
# From a copy of the tracked files in another folder, at the last commit's time: the packages
# must be the same, byte for byte.
again=$(mktemp -d /tmp/t58pkg-again.XXXXXX)
trap 'rm -rf "$again"' EXIT
git -C "$root" ls-files -z | (cd "$root" && tar --null -T - -cf -) | tar -xf - -C "$again"
(SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct) && export SOURCE_DATE_EPOCH && build_package "$again")
same=0
for package in "$root"/build-pkg/*.deb "$root"/build-pkg/*.ddeb; do
    name=$(basename "$package")
    if cmp -s "$package" "$again/build-pkg/$name"; then
        echo "ok - $name is the same from a second build in $again"
    else
        same=1
        echo "FAIL: $name differs from a second build in $again" >&2
        for p in "$package" "$again/build-pkg/$name"; do
            echo "--- $p" >&2
            dpkg-deb -I "$p" >&2 || true
            dpkg-deb -c "$p" | sed 's/^/    /' >&2 || true
            dpkg-deb --fsys-tarfile "$p" | tar -xO | md5sum >&2 || true
        done
    fi
done
rm -rf "$again"
trap - EXIT
[ "$same" -eq 0 ]

echo "== sanitizers"
cmake --preset sanitizers >/dev/null
cmake --build --preset sanitizers
ctest --preset sanitizers -j "$jobs"

echo "== fuzzing"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz -j "$jobs"

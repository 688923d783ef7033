#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: the normal build with warnings as errors,
# the Debian package (built, checked, unpacked and run), the same suite under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, and each fuzz target for a bounded time.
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
# Built as a Debian package build would be: a folder of its own, the distribution's hardening
# flags, no tests. The check creates a user, so it runs as root.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake --preset release \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build --preset release
rm -f "$root"/build-pkg/*.deb
(cd "$root/build-pkg" && cpack -G DEB)
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo "$root/tests/package/package_test.sh" "$root"/build-pkg/tr58h61-tool_*.deb "$root"

echo "== sanitizers"
cmake --preset sanitizers >/dev/null
cmake --build --preset sanitizers
ctest --preset sanitizers -j "$jobs"

echo "== fuzzing"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz -j "$jobs"

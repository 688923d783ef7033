#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the benchmarks need, when missing;
# further packages may be named as arguments.
set -eu

# qt6-charts-dev does not pull in libqt6opengl6-dev, whose CMake files its own need.
packages="cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev \
qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools \
libgl-dev libgtest-dev clang-14 libclang-rt-14-dev xvfb xauth fonts-wqy-microhei \
libmodbus-dev mbpoll python3 clang-format-14 git binutils locales \
qt6-svg-dev qt6-charts-dev libqt6opengl6-dev dpkg-dev lintian devscripts appstream desktop-file-utils file man-db procps socat xdotool \
libxcb-damage0-dev valgrind linux-perf \
python3-pymodbus python3-serial python3-serial-asyncio poppler-utils \
libyaml-cpp-dev libpaho-mqtt-dev libsystemd-dev libmicrohttpd-dev mosquitto mosquitto-clients \
prometheus influxdb influxdb-client libcurl4-openssl-dev $*"

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

# Root installs directly; anyone else through sudo, where it is installed (a minimal Debian has
# none): without it, say what to run as root and stop.
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
else
    echo "setup.sh: these Debian packages are missing:$missing" >&2
    echo "Installing them needs root, and sudo is not installed. As root, run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends$missing" >&2
    exit 1
fi
echo "Installing:$missing"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing

#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes CPack's debug-symbols package one that Debian's tools accept, as debhelper's are: the
# md5sums name the files inside the package (CPack lists its staging folder's absolute paths),
# the debug files are data (0644), and the documentation is the main package's, through the
# symlink usr/share/doc/PACKAGE-dbgsym -> PACKAGE under a Source field naming PACKAGE.
#   finish_dbgsym.sh PACKAGE-dbgsym_VERSION_ARCH.ddeb PACKAGE
# Repacked with every file's time at SOURCE_DATE_EPOCH, so that the package is reproducible.
set -eu
ddeb=$1
package=$2
: "${SOURCE_DATE_EPOCH:?finish_dbgsym.sh needs SOURCE_DATE_EPOCH}"

tree=$(mktemp -d "${TMPDIR:-/tmp}/t58dbgsym.XXXXXX")
trap 'rm -rf "$tree"' EXIT
dpkg-deb --raw-extract "$ddeb" "$tree/p"
cd "$tree/p"
find usr/lib/debug -type f -name '*.debug' -exec chmod 0644 {} +
mkdir -p usr/share/doc
ln -s "$package" "usr/share/doc/$package-dbgsym"
find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums
grep -q '^Source:' DEBIAN/control || sed -i "/^Package:/a Source: $package" DEBIAN/control
find . -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
cd "$tree"
dpkg-deb --root-owner-group -Zxz --build p "$tree/out.ddeb" >/dev/null
mv "$tree/out.ddeb" "$ddeb"

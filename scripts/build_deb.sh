#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package (dpkg-buildpackage -us -uc -b) from the committed
# state of this checkout, in a clean copy of it in a temporary folder, so
# that the build folders and anything uncommitted stay out. Puts the .deb
# files, .changes and .buildinfo into OUTDIR (default: build-deb/), prints
# the package's file list, checks what it holds and needs
# (tests/packaging/check_deb.sh), prints lintian's report, and fails when
# either finds an error. DEB_BUILD_OPTIONS (parallel=N, ...) is passed on.
# Usage: scripts/build_deb.sh [OUTDIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
ensure_packages "${build_packages[@]}" debhelper dpkg-dev fakeroot lintian
out=$(mkdir -p "${1:-$root/build-deb}" && cd "${1:-$root/build-deb}" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/zd-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
src=$work/ziridavi-$version
mkdir "$src"
if git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
  [ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
    echo "Note: changes not yet committed are not in the package." >&2
  git -C "$root" archive HEAD | tar -x -C "$src"
else
  # Not a git checkout (an unpacked source tarball): everything but the
  # build folders.
  tar -C "$root" --exclude='./build*' --exclude='./obj-*' --exclude='./lieder' -c . | tar -x -C "$src"
fi

echo "Building ziridavi $version ..." >&2
if ! (cd "$src" && dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log" >&2
  echo "dpkg-buildpackage failed" >&2
  exit 1
fi
shopt -s nullglob
built=("$work"/*.deb "$work"/*.ddeb "$work"/*.changes "$work"/*.buildinfo)
cp "${built[@]}" "$out/"
changes=$out/ziridavi_${version}_${arch}.changes
deb=$out/ziridavi_${version}_${arch}.deb

echo "== $deb"
dpkg-deb -c "$deb"
echo "== what the package holds and needs"
bash "$root/tests/packaging/check_deb.sh" "$deb"
echo "== lintian"
# lintian exits non-zero on errors only; warnings and notes are shown.
lintian --display-info --pedantic "$changes"
echo "== lintian: no errors"

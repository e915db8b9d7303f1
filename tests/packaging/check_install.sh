#!/usr/bin/env bash
# What a packager gets: a build configured with the tests off needs no test
# libraries, links only what the program uses, and installs the program,
# its companion modules and their manual pages under the prefix inside
# DESTDIR.
# Usage: check_install.sh BUILD_DIR (configured with -DBUILD_TESTING=OFF and built)
set -euo pipefail
build=$1
dest=$(mktemp -d "${TMPDIR:-/tmp}/zd-install.XXXXXX")
trap 'rm -rf "$dest"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

! grep -q -i 'gtest\|gmock' "$build/CMakeCache.txt" || fail "a build without tests looked for GoogleTest"
[ ! -e "$build/CTestTestfile.cmake" ] || fail "a build without tests has tests"

DESTDIR=$dest cmake --install "$build" --prefix /usr >"$dest.log" 2>&1 || { cat "$dest.log" >&2; rm -f "$dest.log"; fail "install failed"; }
rm -f "$dest.log"
bin=$dest/usr/bin
[ -x "$bin/ziridavi" ] || fail "no usr/bin/ziridavi under DESTDIR: $(cd "$dest" && find . -type f)"
[ -f "$dest/usr/share/man/man1/ziridavi.1" ] || fail "no manual page under DESTDIR"
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$dest/usr/share/man/man1/ziridavi.1" 2>&1)
  [ -z "$warnings" ] || fail "manual page: $warnings"
fi
# Each installed program names itself, its copyright and its licence.
for program in ziridavi ziridavi-grafik ziridavi-sound ziridavi-drucker; do
  version=$("$bin/$program" --version </dev/null) || fail "installed $program --version failed"
  [[ "$version" =~ ^$program\ [0-9] ]] || fail "installed $program's version: $version"
  grep -qx 'Copyright (C) 2026 The ziridavi developers' <<<"$version" || fail "$program --version: no copyright"
  grep -q 'GPL-3.0-or-later' <<<"$version" || fail "$program --version: no licence"
done

# Only the libraries the program uses. The C++ runtime is linked in, and
# its exception unwinder asks the dynamic loader itself for the program's
# frames (_dl_find_object, __tls_get_addr).
needed=$(readelf -d "$bin/ziridavi" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for lib in $needed; do
  case $lib in
    libncursesw.so.* | libtinfo.so.* | libstdc++.so.* | libm.so.* | libgcc_s.so.* | libc.so.* | ld-linux*.so.*) ;;
    *) fail "ziridavi links $lib, which it does not use" ;;
  esac
done

# Installed, the set-up links to the companions next to the installed program.
"$bin/ziridavi" --setup "$dest/lieder" >/dev/null || fail "--setup of the installed program failed"
[ "$(readlink "$dest/lieder/kordela4.pbc")" = "$bin/ziridavi-sound" ] ||
  fail "installed --setup links to $(readlink "$dest/lieder/kordela4.pbc")"

# The companion modules and their manual pages come along; the installed
# sound module writes a song folder's current song without a terminal.
for module in ziridavi-grafik ziridavi-sound ziridavi-drucker; do
  [ -x "$bin/$module" ] || fail "no usr/bin/$module under DESTDIR"
  page=$dest/usr/share/man/man1/$module.1
  [ -f "$page" ] || fail "no manual page for $module"
  if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "manual page of $module: $warnings"
  fi
done
printf '%-8s%-40s' lied "Ein Lied" >"$dest/lieder/aktlied.gat"
printf '%s' ' 21' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '     ' '1/4 ' ' 1' ' 0' ' 0' ' 0' ' 0' ' 3' >"$dest/lieder/lied.git"
(cd "$dest/lieder" && "$bin/ziridavi-sound" --midi lied.mid </dev/null) || fail "installed ziridavi-sound --midi failed"
[ "$(head -c 4 "$dest/lieder/lied.mid")" = MThd ] || fail "installed ziridavi-sound wrote no MIDI file"

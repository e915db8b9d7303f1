#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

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

# The four programs link the C++ runtime the same way: in, not shared.
for program in ziridavi ziridavi-grafik ziridavi-sound ziridavi-drucker; do
  ! readelf -d "$bin/$program" | grep -q 'NEEDED.*libstdc++' || fail "$program links libstdc++ shared"
done
# The README with the file formats is installed beside the manual pages.
[ -f "$dest/usr/share/doc/ziridavi/README.md" ] || fail "no usr/share/doc/ziridavi/README.md"

# Installed, the set-up links to the companions next to the installed program.
"$bin/ziridavi" --setup "$dest/lieder" >/dev/null || fail "--setup of the installed program failed"
[ "$(readlink "$dest/lieder/kordela4.pbc")" = "$bin/ziridavi-sound" ] ||
  fail "installed --setup links to $(readlink "$dest/lieder/kordela4.pbc")"

# The companion modules come along; the installed sound module writes a
# song folder's current song without a terminal.
for module in ziridavi-grafik ziridavi-sound ziridavi-drucker; do
  [ -x "$bin/$module" ] || fail "no usr/bin/$module under DESTDIR"
done
# No program carries the headless test backend. The symbols are looked at in
# the build tree, which is not stripped: a program without its own symbols
# would pass for the wrong reason.
for program in ziridavi ziridavi-grafik ziridavi-sound ziridavi-drucker; do
  symbols=$(nm -C "$build/$program")
  grep -q 'zd::' <<<"$symbols" || fail "$program has no symbols to look at"
  count=$(grep -c 'headless::' <<<"$symbols" || true)
  [ "$count" = 0 ] || fail "$program holds $count symbols of the headless test backend"
done

printf '%-8s%-40s' lied "Ein Lied" >"$dest/lieder/aktlied.gat"
printf '%s' ' 21' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '     ' '1/4 ' ' 1' ' 0' ' 0' ' 0' ' 0' ' 3' >"$dest/lieder/lied.git"
(cd "$dest/lieder" && "$bin/ziridavi-sound" --midi lied.mid </dev/null) || fail "installed ziridavi-sound --midi failed"
[ "$(head -c 4 "$dest/lieder/lied.mid")" = MThd ] || fail "installed ziridavi-sound wrote no MIDI file"

# The manual pages, in English and in German: one for every program in
# both, the modules' page installed once with the other two names as
# relative links to it, nothing else; every page formats without a warning.
man=$dest/usr/share/man
for pages in "$man/man1" "$man/de/man1"; do
  for program in ziridavi ziridavi-grafik ziridavi-sound ziridavi-drucker; do
    page=$pages/$program.1
    [ -e "$page" ] || fail "no manual page ${page#"$dest"}"
    case $program in
      ziridavi-sound | ziridavi-drucker)
        [ -L "$page" ] || fail "${page#"$dest"} is a copy, not a link to the modules' page"
        [[ "$(readlink "$page")" != /* ]] || fail "${page#"$dest"} links to an absolute path"
        [ "$(readlink -f "$page")" = "$pages/ziridavi-grafik.1" ] ||
          fail "${page#"$dest"} links to $(readlink "$page")"
        ;;
      *) [ -f "$page" ] && [ ! -L "$page" ] || fail "${page#"$dest"} is no file" ;;
    esac
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "manual page ${page#"$dest"}: $warnings"
  done
done
others=$(cd "$man" && find . ! -type d | grep -v -x -E '\./(de/)?man1/ziridavi(-grafik|-sound|-drucker)?\.1' || true)
[ -z "$others" ] || fail "other manual pages installed: $others"

# The modules' page is headed by the name it is installed under and names
# the other two, which are links to it; every page carries the same date.
for pages in "$man/man1" "$man/de/man1"; do
  header=$(sed -n 1p "$pages/ziridavi-grafik.1")
  [[ "$header" == '.TH ZIRIDAVI-GRAFIK 1 '* ]] || fail "${pages#"$dest"}/ziridavi-grafik.1 is headed $header"
  [ "$(sed -n 1p "$pages/ziridavi.1" | cut -d'"' -f2)" = "$(cut -d'"' -f2 <<<"$header")" ] ||
    fail "${pages#"$dest"}: the pages carry different dates"
done

# man finds the pages by name and by language.
[ "$(MANPATH=$man LANGUAGE=en man -w ziridavi-drucker)" = "$man/man1/ziridavi-grafik.1" ] ||
  fail "man -w ziridavi-drucker: $(MANPATH=$man LANGUAGE=en man -w ziridavi-drucker 2>&1)"
[ "$(MANPATH=$man LANGUAGE=de man -w ziridavi)" = "$man/de/man1/ziridavi.1" ] ||
  fail "German man -w ziridavi: $(MANPATH=$man LANGUAGE=de man -w ziridavi 2>&1)"

# section PAGE TITLE: the page's section TITLE as man shows it, on long
# lines without hyphenation, so that a name is never split.
section() {
  groff -man -Tutf8 -rHY=0 -rLL=300n -P-cbou "$1" 2>/dev/null |
    awk -v title="$2" '/^[^ ]/ { on = ($0 == title); next } on'
}
# The German pages are German; ziridavi(1) names the files the suite
# writes and points to the modules' pages, in both languages.
for language in en de; do
  if [ $language = en ]; then
    pages=$man/man1 name=NAME files=FILES also="SEE ALSO"
  else
    pages=$man/de/man1 name=BEZEICHNUNG files=DATEIEN also="SIEHE AUCH"
  fi
  for page in "$pages/ziridavi.1" "$pages/ziridavi-grafik.1"; do
    [ -n "$(section "$page" "$name")" ] || fail "${page#"$dest"} has no section $name"
  done
  listed=$(section "$pages/ziridavi.1" "$files")
  for file in liedarch.gat aktlied.gat name.git speed.gat rueck.dat drucker.gat name.pdf \
    name.musicxml name.wav name.mid kordela3.pbc kordela4.pbc zivuvevu.pbc; do
    grep -qw -- "$file" <<<"$listed" || fail "$language ziridavi(1) $files omits $file"
  done
  see=$(section "$pages/ziridavi.1" "$also")
  for program in ziridavi-grafik ziridavi-sound ziridavi-drucker; do
    grep -qF "$program(1)" <<<"$see" || fail "$language ziridavi(1) $also omits $program(1)"
  done
  grep -qF "ziridavi(1)" <<<"$(section "$pages/ziridavi-grafik.1" "$also")" ||
    fail "$language modules' page $also omits ziridavi(1)"
done

#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# What the Debian package holds and needs: the program and its three
# modules, runnable and naming their licence; the manual pages in English
# and German, the modules' page once with links that resolve inside the
# package, each formatting without a warning; the copyright; and the
# run-time needs as dependencies, which apt can satisfy.
# Usage: check_deb.sh PACKAGE.deb
set -euo pipefail
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/zd-deb-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "cannot unpack $deb"
[ "$(dpkg-deb -f "$deb" Package)" = ziridavi ] || fail "package name: $(dpkg-deb -f "$deb" Package)"

for program in ziridavi ziridavi-grafik ziridavi-sound ziridavi-drucker; do
  [ -x "$root/usr/bin/$program" ] || fail "no usr/bin/$program"
  version=$("$root/usr/bin/$program" --version </dev/null) || fail "$program --version failed"
  [[ "$version" =~ ^$program\ [0-9] ]] || fail "$program --version: $version"
  grep -q 'GPL-3.0-or-later' <<<"$version" || fail "$program --version names no licence"
done
[ -f "$root/usr/share/doc/ziridavi/copyright" ] || fail "no copyright file"
grep -q '^License: GPL-3+' "$root/usr/share/doc/ziridavi/copyright" || fail "copyright names no licence"

for pages in usr/share/man/man1 usr/share/man/de/man1; do
  for program in ziridavi ziridavi-grafik ziridavi-sound ziridavi-drucker; do
    page=$root/$pages/$program.1.gz
    [ -e "$page" ] || fail "no manual page $pages/$program.1.gz (or a dangling link)"
    case $program in
      ziridavi-sound | ziridavi-drucker)
        [ "$(readlink "$page")" = ziridavi-grafik.1.gz ] ||
          fail "$pages/$program.1.gz is not a link to the modules' page"
        ;;
    esac
    warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$pages/$program.1.gz: $warnings"
  done
done

# The installed sound module writes a song without a terminal.
songs=$work/lieder
mkdir "$songs"
printf '%-8s%-40s' lied "Ein Lied" >"$songs/aktlied.gat"
printf '%s' ' 21' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '     ' '1/4 ' ' 1' ' 0' ' 0' ' 0' ' 0' ' 3' >"$songs/lied.git"
(cd "$songs" && "$root/usr/bin/ziridavi-sound" --midi lied.mid </dev/null) || fail "ziridavi-sound --midi failed"
[ "$(head -c 4 "$songs/lied.mid")" = MThd ] || fail "ziridavi-sound wrote no MIDI file"

# The run-time needs: FluidSynth, CUPS and the terminal library through the
# libraries' own package names, and a General MIDI sound font the sound
# module finds (TimGM6mb first). LilyPond only engraves the PDF and what is
# printed: recommended, not required, so that the rest works without it.
depends=$(dpkg-deb -f "$deb" Depends)
for need in 'libfluidsynth[0-9]' 'libcups2' 'libncursesw6' 'timgm6mb-soundfont \|'; do
  grep -q "\(^\|, \)$need" <<<"$depends" || fail "Depends lacks $need: $depends"
done
! grep -q 'lilypond' <<<"$depends" || fail "Depends holds lilypond, which only the PDF needs: $depends"
grep -q '\(^\|, \)lilypond' <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends lacks lilypond"
# The README holds the file formats: installed with the package.
[ -f "$root/usr/share/doc/ziridavi/README.md" ] || [ -f "$root/usr/share/doc/ziridavi/README.md.gz" ] ||
  fail "no usr/share/doc/ziridavi/README.md"
if command -v apt-get >/dev/null; then
  apt-get install -s -q "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt cannot install the package"; }
fi
echo "package: passed"

#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# LilyPond is only recommended by the package: without it the PDF says
# which package it needs, and everything else (MusicXML, the sound module's
# exports) still works. LilyPond is hidden in a mount namespace of the
# test's own (root only; skipped elsewhere).
source "$(dirname "$0")/lib.sh"
bin=$(cd "$(dirname "$1")" && pwd)
[ "$(id -u)" = 0 ] && command -v unshare >/dev/null || { echo "SKIP: needs root and unshare to hide LilyPond"; exit 77; }
lilypond=$(command -v lilypond || true)
[ -n "$lilypond" ] || { echo "SKIP: no LilyPond to hide"; exit 77; }
unshare -m true 2>/dev/null || { echo "SKIP: no mount namespace here"; exit 77; }

fingering() { printf '%3s%3s%3s%3s%3s     %-4s 1 0 0 0 0 3' " $1" ' 0' ' 0' ' 0' ' 0' "$2"; }
cd "$home"
printf '%-8s%-40s' lied "Ein Lied" >aktlied.gat
{ fingering 21 1/4; fingering 18 1/8; } >lied.git

# without_lilypond COMMAND...: runs the command where every place the module
# looks for LilyPond holds no program.
without_lilypond() {
  unshare -m bash -c '
    for p in /usr/bin/lilypond /usr/local/bin/lilypond; do
      [ -e "$p" ] && mount --bind /dev/null "$p"
    done
    exec "$@"' hide "$@"
}

rc=0
without_lilypond "$bin/ziridavi-grafik" --pdf lied.pdf </dev/null >"$e2e_dir/out" 2>&1 || rc=$?
[ "$rc" = 1 ] || fail "--pdf without LilyPond: exit $rc: $(cat "$e2e_dir/out")"
grep -qx 'ziridavi-grafik: lied.pdf nicht geschrieben: LilyPond fehlt (Paket lilypond)' "$e2e_dir/out" ||
  fail "--pdf without LilyPond says: $(cat "$e2e_dir/out")"
[ ! -e lied.pdf ] || fail "a PDF was written without LilyPond"
without_lilypond "$bin/ziridavi-grafik" --musicxml lied.musicxml </dev/null ||
  fail "--musicxml needs LilyPond"
grep -q '<score-partwise' lied.musicxml || fail "no MusicXML without LilyPond"
without_lilypond "$bin/ziridavi-sound" --midi lied.mid </dev/null || fail "--midi needs LilyPond"
[ "$(head -c 4 lied.mid)" = MThd ] || fail "no MIDI without LilyPond"
echo "passed"

#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# ziridavi-sound --wav FILE and --midi FILE in a song folder, without a
# terminal: the files are written and the exit status is 0; without a
# current song the status is 1 and one line says why.
source "$(dirname "$0")/lib.sh"
sound=$(cd "$(dirname "$1")" && pwd)/ziridavi-sound

cd "$home"
printf '%-8s%-40s' lied "Ein Lied" >aktlied.gat
printf '%s' ' 21' ' 16' ' 0 ' ' 0 ' ' 0 ' '     ' '1/4 ' ' 1' ' 1' ' 0' ' 0' ' 0' ' 3' >lied.git
"$sound" --wav lied.wav </dev/null >"$e2e_dir/out" 2>&1 || fail "--wav failed: $(cat "$e2e_dir/out")"
[ "$(head -c 4 lied.wav)" = RIFF ] || fail "no WAV file written"
"$sound" --midi lied.mid </dev/null >"$e2e_dir/out" 2>&1 || fail "--midi failed: $(cat "$e2e_dir/out")"
[ "$(head -c 4 lied.mid)" = MThd ] || fail "no MIDI file written"

rm aktlied.gat
status=0
"$sound" --midi ohne.mid </dev/null >"$e2e_dir/out" 2>&1 || status=$?
[ "$status" = 1 ] || fail "exit status $status without a current song"
[ "$(wc -l <"$e2e_dir/out")" = 1 ] || fail "not one line: $(cat "$e2e_dir/out")"
grep -q "Kein aktuelles Lied" "$e2e_dir/out" || fail "message: $(cat "$e2e_dir/out")"
[ ! -e ohne.mid ] && [ ! -e aktlied.gat ] || fail "files written without a current song"

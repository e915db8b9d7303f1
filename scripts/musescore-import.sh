#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Imports a MusicXML file of ziridavi-grafik into MuseScore 3 without a
# screen and tells what MuseScore made of it: the title, the instrument
# and its MIDI program, the clef, the tempo, the bars (and whether any is
# short or long), chords, notes, ties and rests, and the texts over and
# under the staff (the capo, a gap in the song). With a second argument it
# also writes MuseScore's engraving of it there as a PDF.
#
#   scripts/musescore-import.sh SONG.musicxml [SONG-musescore.pdf]
#
# Exits 1 when MuseScore is missing or fails, when the file breaks the
# MusicXML schema as MuseScore checks it, or when the import is not a guitar
# part as ziridavi writes it. Needs the Debian package musescore3.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 SONG.musicxml [OUT.pdf]" >&2
  exit 2
fi
input=$1
pdf=${2:-}
program=$(command -v mscore3 || command -v musescore3 || true)
if [ -z "$program" ]; then
  echo "MuseScore 3 fehlt (Debian: apt-get install musescore3)" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/musescore-import.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
# No screen, and MuseScore's settings and caches in the temporary folder.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run" HOME="$work"
cp "$input" "$work/song.musicxml"
if ! timeout 300 "$program" -o "$work/song.mscx" "$work/song.musicxml" >"$work/log" 2>&1; then
  cat "$work/log" >&2
  echo "MuseScore liest $input nicht" >&2
  exit 1
fi
if [ -n "$pdf" ]; then
  timeout 300 "$program" -o "$work/song.pdf" "$work/song.mscx" >>"$work/log" 2>&1 &&
    cp "$work/song.pdf" "$pdf" || { cat "$work/log" >&2; echo "kein PDF von MuseScore" >&2; exit 1; }
fi

score=$work/song.mscx
count() { grep -c -- "$1" "$score" || true; }
# The text of the element that follows a <style>NAME</style> in a text frame.
styled() {
  awk -v style="<style>$1</style>" 'index($0, style) { getline; sub(/^ *<text>/, ""); sub(/<\/text> *$/, ""); print }' "$score"
}
title=$(styled Title)
subtitles=$(count '<style>Subtitle</style>')
instrument=$(sed -n 's:.*<trackName>\(.*\)</trackName>.*:\1:p' "$score" | head -n 1)
midi=$(sed -n 's:.*<program value="\([0-9]*\)"/>.*:\1:p' "$score" | head -n 1)
clef=$(sed -n 's:.*<concertClefType>\(.*\)</concertClefType>.*:\1:p' "$score" | head -n 1)
tempo=$(sed -n 's:.*<text><sym>metNoteQuarterUp</sym>\(.*\)</text>.*:quarter\1:p' "$score" | head -n 1)
measures=$(count '<Measure')
irregular=$(count '<Measure len=')
echo "Titel:        ${title:-(keiner)}"
echo "Untertitel:   $subtitles"
echo "Instrument:   ${instrument:-?}, MIDI-Programm $((${midi:-0} + 1)) (General MIDI)"
echo "Schlüssel:    ${clef:-?}"
echo "Tempo:        ${tempo:-(keins)}"
echo "Takte:        $measures, davon nicht voll: $irregular"
echo "Akkorde:      $(count '<Chord>'), Noten: $(count '<Note>'), Haltebögen: $(count '<Tie>'), Pausen: $(count '<Rest>')"
# The staff texts, once each (the notes' staff and the tablature's alike).
awk '/<StaffText>/ { getline; sub(/^ *<text>/, ""); sub(/<\/text> *$/, ""); print "Text:         " $0 }' "$score" | sort -u

problems=()
[ -n "$title" ] || problems+=("kein Titel")
[ "$subtitles" = 0 ] || problems+=("ein Untertitel")
[ "${midi:-}" = 24 ] || problems+=("nicht die Konzertgitarre")
[ "${clef:-}" = G8vb ] || problems+=("nicht der Gitarrenschlüssel")
[ -n "$tempo" ] || problems+=("kein Tempo")
[ "$irregular" = 0 ] || problems+=("Takte, die nicht voll sind")
# MuseScore checks the file against its own copy of the MusicXML schema.
! grep -q "is not a valid MusicXML file" "$work/log" || problems+=("kein gültiges MusicXML")
if [ ${#problems[@]} -gt 0 ]; then
  printf 'Kein Gitarrensatz wie geschrieben: %s\n' "${problems[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A song of a song folder through MuseScore 3 and back: ziridavi-grafik
# writes its MusicXML, MuseScore reads it and writes its own MusicXML
# (mscore3 -o), and ziridavi --import brings that into a new folder. Prints
# what the import said and whether the song file came back byte for byte
# and with the same additions (the "lied" line aside).
#
#   scripts/musescore-roundtrip.sh BUILD_DIR SONG_FOLDER
#
# The song folder's current song is the one taken. Exits 1 when MuseScore
# is missing or fails, or when the song does not come back the same. Needs
# the Debian package musescore3.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SONG_FOLDER" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)
songs=$(cd "$2" && pwd)
program=$(command -v mscore3 || command -v musescore3 || true)
[ -n "$program" ] || { echo "MuseScore 3 fehlt (Debian: apt-get install musescore3)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/musescore-roundtrip.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run" "$work/back"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run" HOME="$work"

name=$(head -c 8 "$songs/aktlied.gat" | sed 's/ .*//')
(cd "$songs" && "$bin/ziridavi-grafik" --musicxml "$work/ours.musicxml")
timeout 300 "$program" -o "$work/musescore.musicxml" "$work/ours.musicxml" >"$work/log" 2>&1 ||
  { cat "$work/log" >&2; echo "MuseScore liest die Datei nicht" >&2; exit 1; }
"$bin/ziridavi" -C "$work/back" --import "$work/musescore.musicxml" zurueck

status=0
if cmp -s "$songs/$name.git" "$work/back/zurueck.git"; then
  echo "Liederdatei: gleich, Byte für Byte"
else
  echo "Liederdatei: anders"
  status=1
fi
statements() { [ -f "$1" ] && grep -v -e '^lied ' -e '^ziridavi-zusatz ' "$1" | sort || true; }
if [ "$(statements "$songs/$name.zus")" = "$(statements "$work/back/zurueck.zus")" ]; then
  echo "Zusatzangaben: gleich"
else
  echo "Zusatzangaben: anders"
  diff <(statements "$songs/$name.zus") <(statements "$work/back/zurueck.zus") || true
  status=1
fi
exit $status

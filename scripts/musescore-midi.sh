#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Does a MusicXML file of ziridavi-grafik sound when MuseScore 3 plays it?
# MuseScore turns the file into MIDI without a screen; FluidSynth renders
# that and ziridavi-sound's own MIDI of the same song with the same sound
# font and gain; sox measures both. Prints the peak and RMS level of each
# in dBFS and exits 1 when MuseScore's RMS level is more than 3 dB from ours
# (a silent tablature part on the notes' channel made it -90 dBFS).
#
#   scripts/musescore-midi.sh SONG.musicxml SONG.mid
#
# SONG.musicxml from `ziridavi-grafik --musicxml`, SONG.mid from
# `ziridavi-sound --midi`, in the song folder. Needs the Debian packages
# musescore3, fluidsynth, sox and timgm6mb-soundfont.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 SONG.musicxml SONG.mid" >&2
  exit 2
fi
program=$(command -v mscore3 || command -v musescore3 || true)
font=/usr/share/sounds/sf2/TimGM6mb.sf2
for need in "$program" fluidsynth sox; do
  if [ -z "$need" ] || ! command -v "$need" >/dev/null; then
    echo "Es fehlt: ${need:-MuseScore 3} (Debian: apt-get install musescore3 fluidsynth sox)" >&2
    exit 1
  fi
done
[ -f "$font" ] || { echo "Es fehlt: $font (Debian: timgm6mb-soundfont)" >&2; exit 1; }
work=$(mktemp -d -t musescore-midi.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/run" HOME="$work"
cp "$1" "$work/song.musicxml"
cp "$2" "$work/ours.mid"
if ! timeout 300 "$program" -o "$work/musescore.mid" "$work/song.musicxml" >"$work/log" 2>&1; then
  cat "$work/log" >&2
  echo "MuseScore liest $1 nicht" >&2
  exit 1
fi

# level NAME: "PEAK RMS" in dBFS of the MIDI file NAME.mid as FluidSynth
# plays it with the sound module's gain, without reverb and chorus.
level() {
  fluidsynth -ni -q -R 0 -C 0 -g 2 -r 44100 -F "$work/$1.wav" "$font" "$work/$1.mid" >/dev/null 2>&1
  sox "$work/$1.wav" -n stats 2>&1 |
    awk '/^Pk lev dB/ { peak = $4 } /^RMS lev dB/ { rms = $4 } END { print peak, rms }'
}
read -r our_peak our_rms < <(level ours)
read -r their_peak their_rms < <(level musescore)
echo "ziridavi-sound (MIDI):  Spitze $our_peak dBFS, RMS $our_rms dBFS"
echo "MuseScore (MusicXML):   Spitze $their_peak dBFS, RMS $their_rms dBFS"
if awk -v ours="$our_rms" -v theirs="$their_rms" \
  'BEGIN { d = theirs - ours; exit !(theirs == "" || d > 3 || d < -3) }'; then
  echo "MuseScore spielt die Datei nicht so laut wie die eigene MIDI-Datei (mehr als 3 dB Unterschied)" >&2
  exit 1
fi

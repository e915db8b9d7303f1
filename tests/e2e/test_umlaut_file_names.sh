#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A song named with umlauts, typed in a UTF-8 terminal: the archive keeps
# code page 437 bytes, the song file and the exports of both modules carry
# UTF-8 names (LilyPond engraves the PDF); the song file renamed to its old
# code page 437 name, as copied from a DOS disk, is found and edited in
# place, and the modules read it too.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
suite=$(cd "$(dirname "$1")" && pwd)
old_name=$(printf 'gr\201\341e.git')

prepare() { "$suite/ziridavi" --setup "$1" >/dev/null; }

start "$1" prepare
wait_for "Einstellungen" || fail "no menu bar"

# Datei -> Lied hinzufügen: "grüße" with a text.
send M-d
wait_for "Lied hinzufügen" || fail "no Datei pull-down"
send l
wait_for "Dateiname   : " || fail "no name dialog"
send -l "grüße"
wait_for "grüße" || fail "typed name not shown"
send F8
wait_for "Zusatztext  : " || fail "no text dialog"
screen_has "Dateiname   :         grüße.git" || fail "text dialog title without the file"
[ -f "$home/grüße.git" ] || fail "no grüße.git: $(ls "$home")"
[ ! -e "$home/$old_name" ] || fail "a file with the code page 437 name was made"
send -l "Grüße aus Köln"
send F8
wait_gone "Zusatztext" || fail "text dialog stays"
printf 'gr\201\341e   Gr\201\341e aus K\224ln%26s' '' >"$e2e_dir/entry"
cmp "$e2e_dir/entry" "$home/liedarch.gat" || fail "archive entry: $(od -c "$home/liedarch.gat")"

# Chosen as the current song, one fingering entered in the editor.
send M-d
wait_for "vorhandene bearbeiten" || fail "no Datei pull-down"
send v
wait_for " Lied auswählen " || fail "no archive list"
send Enter
wait_for "gewählte Datei ..." || fail "no detail screen"
send F9
wait_for " aktuelles Lied :   grüße.git * Grüße aus Köln" || fail "not the current song"
send M-e
wait_for "Griffauswahl" || fail "no editor"
send F8
wait_for "Griff-Nr. 1" || fail "no staff list"
send Enter
wait_for "bearbeiten ..." || fail "no attribute dialog"
send F6
wait_gone "bearbeiten ..." || fail "attribute dialog stays"
send Escape
wait_for "Griffauswahl" || fail "staff list stays"
send Escape
wait_gone "Griffauswahl" || fail "editor stays"
[ "$(wc -c <"$home/grüße.git")" = 72 ] || fail "grüße.git: $(od -c "$home/grüße.git")"

# Grafik: MusicXML, then the PDF through LilyPond.
send M-g
wait_for "Griff 1 von 1" 10 || fail "no score"
send F3
wait_for "grüße.musicxml geschrieben" 10 || fail "no MusicXML written"
send Enter
send F2
wait_for "grüße.pdf geschrieben" 120 || fail "no PDF written"
send Enter
send Escape
wait_for "Einstellungen" 10 || fail "main program not back after Grafik"

# Sound: the MIDI and the WAV file.
send M-s
wait_for "Griff 1 von 1" 10 || fail "no sound screen"
send F3
wait_for "grüße.mid geschrieben" 10 || fail "no MIDI written"
send F2
wait_for "grüße.wav geschrieben" 30 || fail "no WAV written"
send Escape
wait_for "Einstellungen" 10 || fail "main program not back after Sound"

[ "$(head -c 5 "$home/grüße.pdf")" = "%PDF-" ] || fail "grüße.pdf is no PDF"
grep -q "<score-partwise" "$home/grüße.musicxml" || fail "grüße.musicxml is no MusicXML"
[ "$(head -c 4 "$home/grüße.mid")" = MThd ] || fail "grüße.mid is no MIDI file"
[ "$(head -c 4 "$home/grüße.wav")" = RIFF ] || fail "grüße.wav is no WAV file"
# Nothing anywhere under a code page 437 name.
if LC_ALL=C ls "$home" | LC_ALL=C grep -q $'\201'; then
  fail "a file with a code page 437 name: $(ls "$home")"
fi

# Quit, and rename the song file as an old disk would have it.
send Escape
wait_for " wirklich beenden ? " || fail "no quit question"
send Enter
wait_exit 10 || fail "program did not end"
e2e_tmux kill-session -t "$e2e_session"
mv "$home/grüße.git" "$home/$old_name"
rm "$home/grüße.mid"

start "$1"
wait_for " aktuelles Lied :   grüße.git * Grüße aus Köln" || fail "current song not read back"
# The editor finds the fingering: 2 is the next new one.
send M-e
wait_for "Griffauswahl" || fail "no editor"
send -l "2"
send F8
wait_for "Griff-Nr. 2" || fail "fingering 2 not called up (the old file not found?)"
send Enter
wait_for "bearbeiten ..." || fail "no attribute dialog"
send F6
send Escape
wait_for "Griffauswahl" || fail "staff list stays"
send Escape
wait_gone "Griffauswahl" || fail "editor stays"
[ "$(wc -c <"$home/$old_name")" = 108 ] || fail "old file not edited: $(od -c "$home/$old_name")"
[ ! -e "$home/grüße.git" ] || fail "a new song file was made beside the old one"

# Sound reads the old file; its export is named in UTF-8.
send M-s
wait_for "Griff 1 von 2" 10 || fail "the sound module did not read the old file"
send F3
wait_for "grüße.mid geschrieben" 10 || fail "no MIDI written"
send Escape
wait_for "Einstellungen" 10 || fail "main program not back after Sound"
[ "$(head -c 4 "$home/grüße.mid")" = MThd ] || fail "grüße.mid is no MIDI file"

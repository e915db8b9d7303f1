#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Alt+Backspace as a terminal sends it: a fingering deleted with one Esc in
# the attribute dialog comes back in "Griffauswahl", and a song removed from
# the archive comes back from the browser's empty-archive notice, its record
# byte for byte. tmux sends Alt+Backspace as ESC DEL; ESC BS, which other
# terminals send, is sent as raw bytes.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8


start "$1" undo_song_folder
wait_for " aktuelles Lied :   lied.git * Zum Zurueckholen" || fail "current song not read"
cp "$home/lied.git" "$e2e_dir/song-before.git"
cp "$home/liedarch.gat" "$e2e_dir/archive-before.gat"

# Fingering 1 called up, its only note picked and deleted with Esc: the
# whole fingering goes, and the dialog proposes 2.
send M-e
wait_for "Griffauswahl" || fail "no fingering dialog"
send F8
wait_for "[ Abbruch ]" || fail "no staff list"
send Enter
wait_for "bearbeiten ..." || fail "no attribute dialog"
send Escape
wait_for "Griffauswahl" || fail "deleting the only note did not lead back to the dialog"
wait_for "Griff-Nr. 2" || fail "fingering 2 not proposed after the deletion"

send M-BSpace
wait_for " Löschen von Griff 1 zurückgenommen " || fail "Alt+Backspace (ESC DEL) undid nothing"
send Enter
wait_for "Griffauswahl" || fail "no dialog after the notice"
wait_for "Griff-Nr. 1" || fail "the fingering brought back is not proposed"
# Nothing left to take back: the key beeps and changes nothing.
send M-BSpace
sleep 0.3
screen_has "zurückgenommen" && fail "a notice with nothing left to take back"
send Escape
wait_for "Einstellungen" || fail "menu not back after leaving the editor"
cmp "$e2e_dir/song-before.git" "$home/lied.git" ||
  fail "song file not as before: $(od -c "$home/lied.git")"

# The song removed from the archive: the browser then finds no song, and
# on its notice Alt+Backspace (here ESC BS) brings it back.
send M-d v
wait_for " Lied auswählen " || fail "no archive list"
send Enter
wait_for "gewählte Datei ..." || fail "no detail screen"
send F8
wait_gone "gewählte Datei ..." || fail "F8 did not remove the song"
send M-d v
wait_for "Es sind keine Lieder" || fail "no notice of an empty archive"
e2e_tmux send-keys -t "$e2e_session" -H 1b 08
wait_for " Entfernen von lied zurückgenommen " || fail "Alt+Backspace (ESC BS) undid nothing"
send Enter
wait_for "lied     * Zum Zurueckholen" || fail "the song is not listed again"
cmp "$e2e_dir/archive-before.gat" "$home/liedarch.gat" ||
  fail "archive not as before: $(od -c "$home/liedarch.gat")"
send Escape
wait_for "Einstellungen" || fail "menu not back"

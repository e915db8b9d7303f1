#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Adding a song whose text has umlauts, choosing it in the archive browser,
# and the CP437 bytes written for the archive and the current song; a fresh
# start reads the current song back.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

start "$1"
wait_for "Einstellungen" || fail "no menu bar"
[ -f "$home/aktlied.gat" ] || fail "start-up did not create aktlied.gat"
[ ! -s "$home/aktlied.gat" ] || fail "aktlied.gat not empty in a fresh home"

# Datei -> Lied hinzufügen: name dialog, then text dialog.
send M-d
wait_for "Lied hinzufügen" || fail "no Datei pull-down"
send l
wait_for "Dateiname   : " || fail "no name dialog"
# A terminal's colour report arriving meanwhile is no typing.
e2e_tmux send-keys -t "$e2e_session" -H 1b 5d 31 31 3b 72 67 62 3a 66 66 2f 66 66 2f 66 66 1b 5c
send -l "baum"
wait_for "baum" || fail "typed name not shown"
screen_has "rgb" && fail "the colour report landed in the name field"
send F8
wait_for "Zusatztext  : " || fail "no text dialog"
screen_has "Dateiname   :         baum.git" || fail "text dialog title without the file"
{ [ -f "$home/baum.git" ] && [ ! -s "$home/baum.git" ]; } || fail "empty baum.git not created"
send -l "Lied über Bäume"
wait_for "Lied über Bäume" || fail "typed text not shown"
send F8
wait_gone "Zusatztext" || fail "text dialog stays"
wait_for "Einstellungen" || fail "menu not back after adding"

# One archive entry: name and text, CP437, blank-filled to 8 and 40.
printf 'baum    Lied \201ber B\204ume%25s' '' >"$e2e_dir/entry"
[ "$(wc -c <"$e2e_dir/entry")" = 48 ] || fail "expected entry is not 48 bytes"
cmp "$e2e_dir/entry" "$home/liedarch.gat" ||
  fail "archive entry differs: $(od -c "$home/liedarch.gat")"
[ ! -s "$home/aktlied.gat" ] || fail "adding a song changed the current song"
[ -z "$(row 25)" ] || fail "a new song became current: '$(row 25)'"

# Datei -> vorhandene bearbeiten: the list, the detail screen, F9.
send M-d
wait_for "vorhandene bearbeiten" || fail "no Datei pull-down"
send v
wait_for " Lied auswählen " || fail "no archive list"
screen_has "baum     * Lied über Bäume" || fail "song not listed"
send Enter
wait_for "gewählte Datei ..." || fail "no detail screen"
screen_has "baum    .git" || fail "name box wrong"
screen_has "Lied über Bäume" || fail "text box wrong"
send F9
wait_gone "gewählte Datei" || fail "detail screen stays after F9"
wait_for "Einstellungen" || fail "menu not back after F9"
wait_for " aktuelles Lied :   baum.git * Lied über Bäume" ||
  fail "status row without the current song"
[ "$(row 25)" = " aktuelles Lied :   baum.git * Lied über Bäume" ] ||
  fail "status row: '$(row 25)'"
cmp "$e2e_dir/entry" "$home/aktlied.gat" ||
  fail "current-song record differs: $(od -c "$home/aktlied.gat")"
cmp "$e2e_dir/entry" "$home/liedarch.gat" || fail "choosing a song changed the archive"

# Quit, start again in the same home: the current song is read back.
send Escape
wait_for " wirklich beenden ? " || fail "no quit question"
send Enter
wait_exit 10 || fail "program did not end"
e2e_tmux kill-session -t "$e2e_session"
start "$1"
wait_for "Einstellungen" || fail "no menu bar after the restart"
wait_for " aktuelles Lied :   baum.git * Lied über Bäume" ||
  fail "current song not read back at the restart"
cmp "$e2e_dir/entry" "$home/aktlied.gat" || fail "restart changed aktlied.gat"

#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A window smaller than 80 x 25 while a dialog is open: the size message,
# then, back at 80 x 25, the same dialog again, still working.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

# resize COLS ROWS: the terminal window changes size under the program.
resize() { e2e_tmux resize-window -t "$e2e_session" -x "$1" -y "$2"; }

# open_speed_dialog: Einstellungen -> Spielgeschwindigkeit.
open_speed_dialog() {
  send M-n
  wait_for "Spielgeschwindigkeit" || fail "no Einstellungen pull-down"
  send Down Enter
  wait_for "1 bis 1000  : " || fail "no speed dialog"
}

start "$1"
wait_for "Einstellungen" || fail "no menu bar"

open_speed_dialog
screen_has "1 bis 1000  :    100" || fail "speed field does not show 100"

resize 60 20
wait_for "Fenster zu klein" || fail "no message about the window size"
screen_has "80x25" || fail "needed size not shown"
screen_has "60x20" || fail "actual size not shown"
screen_has "Spielgeschwindigkeit" && fail "dialog drawn into the small window"

resize 80 25
wait_gone "Fenster zu klein" || fail "size message stays at 80x25"
wait_for "Spielgeschwindigkeit" || fail "dialog not shown again"
screen_has "1 bis 1000  :    100" || fail "speed field not shown again"
screen_has "XKORDELA" || fail "title row not repainted"
screen_has "Einstellungen" && fail "menu bar shown while the dialog is open"

send Escape
wait_gone "1 bis 1000" || fail "Esc did not close the dialog"
wait_for "Einstellungen" || fail "menu not back after Esc"
[ ! -s "$home/speed.gat" ] || fail "Esc stored a speed"

# One row short, the common terminal default; afterwards the dialog still
# takes a typed value.
open_speed_dialog
resize 80 24
wait_for "Fenster zu klein" || fail "no message at 80x24"
screen_has "80x24" || fail "actual size 80x24 not shown"
resize 80 25
wait_gone "Fenster zu klein" || fail "size message stays at 80x25"
wait_for "1 bis 1000  :    100" || fail "dialog not shown again after 80x24"
send -l "250"
wait_for "1 bis 1000  :    250" || fail "typed speed not shown"
send F8
wait_gone "1 bis 1000" || fail "F8 did not close the dialog"
wait_for "Einstellungen" || fail "menu not back after F8"
printf '250  ' >"$e2e_dir/speed"
cmp "$e2e_dir/speed" "$home/speed.gat" || fail "speed file: $(od -c "$home/speed.gat")"

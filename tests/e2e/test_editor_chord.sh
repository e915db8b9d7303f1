#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Entering a two-note chord in the fingering editor, one note with the
# keyboard and one with the mouse, and the song file written on leaving.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

# An archive with one song "akkord", chosen as the current song, whose file
# has no fingerings yet.
prepare_song() {
  printf '%-8s%-40s' akkord "Akkordtest" >"$1/liedarch.gat"
  printf '%-8s%-40s' akkord "Akkordtest" >"$1/aktlied.gat"
  : >"$1/akkord.git"
}

start "$1" prepare_song
wait_for " aktuelles Lied :   akkord.git * Akkordtest" ||
  fail "current song not read at start-up"

send M-e
wait_for "Griffauswahl" || fail "no fingering dialog"
wait_for "Griff-Nr. 1" || fail "fingering 1 not proposed"
send F8
wait_for "[ Abbruch ]" || fail "no staff list"
wait_for " Griff-Nr. 1 ()" || fail "staff list without its title"
# An empty fingering opens the list at position 7, the C above the staff.
[ "$(cells 6 3 1)" = C ] || fail "staff list does not start at position 7"

# Note 1: twelve steps down from position 7 is position 19 (E on the
# bottom staff line); a sharp and the duration 1/8, set with the keyboard.
send Down Down Down Down Down Down Down Down Down Down Down Down Enter
wait_for "bearbeiten ..." || fail "no attribute dialog for position 19"
[ "$(cells 6 3 34)" = "E -----------◄►-------------------" ] ||
  fail "picked position not on top of the picture: '$(cells 6 3 34)'"
[ "$(cells 9 55 10)" = "(•) normal" ] || fail "Art not preset to normal"
[ "$(cells 13 55 7)" = "(•) 1/1" ] || fail "Takt not preset to 1/1"
send Down Space
wait_cells 10 55 "(•) #" || fail "sharp not marked"
[ "$(cells 9 55 3)" = "( )" ] || fail "normal still marked beside the sharp"
send Tab Down Down Down Space
wait_cells 16 55 "(•) 1/8" || fail "1/8 not marked"
send F6
wait_gone "bearbeiten ..." || fail "F6 did not close the attribute dialog"
wait_for " Griff-Nr. 1 (1/8)" || fail "list title without the duration"
wait_for "[ Abbruch ]" || fail "staff list not back after F6"
[ "$(cells 6 3 34)" = "E -----------#◄►------------------" ] ||
  fail "sharp note not shown at the top of the list: '$(cells 6 3 34)'"

# Note 2: four steps up is position 15 (H, the middle staff line). Its
# accidental is set with the mouse: first "#", then back to "normal", so
# that normal counts as chosen; then the " übernehmen " button.
send Up Up Up Up Enter
wait_for "bearbeiten ..." || fail "no attribute dialog for position 15"
[ "$(cells 6 3 34)" = "H ---------------◄►---------------" ] ||
  fail "second pick not on top of the picture: '$(cells 6 3 34)'"
[ "$(cells 16 55 7)" = "(•) 1/8" ] || fail "the fingering's duration not preselected"
click 10 57
wait_cells 10 55 "(•) #" || fail "click on # did not mark it"
click 9 57
wait_cells 9 55 "(•) normal" || fail "click on normal did not mark it"
[ "$(cells 10 55 3)" = "( )" ] || fail "# still marked after clicking normal"
click 20 46
wait_gone "bearbeiten ..." || fail "click on übernehmen did not close the dialog"
wait_for "[ Abbruch ]" || fail "staff list not back after the click"
# The list now opens at the higher note, 15; 19 stands four rows below.
[ "$(cells 6 3 34)" = "H ---------------◄►---------------" ] ||
  fail "natural note on 15 not shown: '$(cells 6 3 34)'"
[ "$(cells 10 3 34)" = "E -----------#◄►------------------" ] ||
  fail "sharp note on 19 not shown: '$(cells 10 3 34)'"

# Esc leaves the list for the main dialog, which proposes fingering 2;
# nothing is saved before the editor is left.
send Escape
wait_for "Griffauswahl" || fail "Esc in the list did not return to the dialog"
wait_for "Griff-Nr. 2" || fail "fingering 2 not proposed"
[ ! -s "$home/akkord.git" ] || fail "song file written before leaving the editor"

send Escape
wait_gone "Griffauswahl" || fail "Esc did not leave the editor"
wait_for "Einstellungen" || fail "menu not back after leaving the editor"

# Record 1: positions 19 and 15, signs "#" and blank, duration "1/8",
# kinds 2 (#) and 1 (normal), duration kind 4; record 2: the end record.
printf '%s' ' 19' ' 15' ' 0 ' ' 0 ' ' 0 ' '#    ' '1/8 ' \
  ' 2' ' 1' ' 0' ' 0' ' 0' ' 4' >"$e2e_dir/expected.git"
printf '%s' ' 0 ' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '     ' '    ' \
  ' 0' ' 0' ' 0' ' 0' ' 0' ' 0' >>"$e2e_dir/expected.git"
cmp "$e2e_dir/expected.git" "$home/akkord.git" ||
  fail "song file differs: $(od -c "$home/akkord.git")"

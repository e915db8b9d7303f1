#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The main menu with the mouse alone: Info and its Ok button, the Datei
# pull-down and one of its entries.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

start "$1"
wait_for "Einstellungen" || fail "no menu bar"

# "Info" on the menu bar, row 3 from column 67.
click 3 68
wait_for "Ok" || fail "no info notice after clicking Info"
[ "$(find_text Info)" != "3 67" ] || fail "menu bar still shown under the info notice"
at=$(find_text Info) || fail "info notice without its title"
[ "${at% *}" = 8 ] || fail "info title not on row 8 but at $at"
[ "$(find_text Ok | cut -d' ' -f1)" = 14 ] || fail "Ok button not on row 14"

click_text "Ok"
wait_gone "Ok" || fail "info notice stays after clicking Ok"
wait_for "Einstellungen" || fail "menu not back after the info notice"

# "Datei" on the menu bar opens its pull-down below it.
click 3 13
wait_for " Datei ... " || fail "no Datei pull-down after the click"
[ "$(find_text "Lied hinzufügen")" = "5 13" ] || fail "first entry not at row 5, column 13"
[ "$(find_text "vorhandene bearbeiten")" = "6 13" ] || fail "second entry misplaced"
[ "$(find_text "beenden")" = "7 13" ] || fail "third entry misplaced"

# A click on an entry chooses it: the archive browser, which finds the
# archive empty and says so.
click 6 15
wait_for "Es sind keine Lieder" || fail "clicking vorhandene bearbeiten did nothing"
screen_has "im Archiv vorhanden !" || fail "notice without its second line"
{ [ -f "$home/liedarch.gat" ] && [ ! -s "$home/liedarch.gat" ]; } ||
  fail "browser did not create an empty archive"
click_text "Ok"
wait_gone "Es sind keine Lieder" || fail "notice stays after clicking Ok"
wait_for "Einstellungen" || fail "menu not back after the notice"
screen_has " Datei ... " && fail "pull-down still open after the notice"
exited && fail "program ended"
exit 0

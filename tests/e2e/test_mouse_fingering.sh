#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A fingering entered with the mouse alone in a real terminal: the editor
# from the menu bar, "aufrufen", a staff line, then in "bearbeiten ..." a
# duration and an accidental clicked in either order, "übernehmen", the
# list's "[-]" and "beenden". The song file holds what was clicked.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

prepare() { printf '%-8s%-40s' lied "Ein Lied" >"$1/aktlied.gat"; }

start "$1" prepare
wait_for "Einstellungen" || fail "no menu bar"
click_text "Editor"
wait_for "Griffauswahl" || fail "no editor after the click"
click_text "aufrufen"
wait_for "Griff-Nr. 1 ()" || fail "no staff list after the click"
# The staff line of position 17 (G), the tenth below the first shown (C, 7).
at=$(find_text "C   ") || fail "no first staff line"
click $((${at% *} + 10)) 10
wait_for "bearbeiten ..." || fail "no attribute dialog after the click"
# "Art" is active: "1/8" of "Takt" first, then "#" of "Art".
click_text "1/8"
click_text "( ) #"
click_text "übernehmen"
wait_for "Griff-Nr. 1 (1/8)" || fail "the duration was not taken: $(screen | head -6)"
click_text "[-]"
wait_for "Griffauswahl" || fail "no way back to Griffauswahl"
click_text "beenden"
wait_gone "Griffauswahl" || fail "the editor stays"
printf '%s' ' 17' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '#    ' '1/8 ' ' 2' ' 0' ' 0' ' 0' ' 0' ' 4' \
  ' 0 ' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '     ' '    ' ' 0' ' 0' ' 0' ' 0' ' 0' ' 0' >"$e2e_dir/song"
cmp "$e2e_dir/song" "$home/lied.git" || fail "song file: $(od -c "$home/lied.git")"

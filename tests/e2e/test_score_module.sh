#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Grafik from the main menu shows the current song as a score; Esc brings
# the main program back.
source "$(dirname "$0")/lib.sh"

modules=$(cd "$(dirname "$1")" && pwd)
prepare() {
  ln -s "$modules/ziridavi-grafik" "$1/kordela3.pbc"
  printf '%-8s%-40s' lied "Ein Lied" >"$1/aktlied.gat"
  # Three fingerings: a chord of three notes, a sharp, a note without a
  # duration (positions 3 wide, signs, duration 4 wide, six choice fields).
  printf '%-3s%-3s%-3s%-3s%-3s%-5s%-4s%s' " 19" " 17" " 15" " 0" " 0" "" "1/2" " 0 0 0 0 0 0" \
    " 14" " 0" " 0" " 0" " 0" "#" "1/4" " 0 0 0 0 0 0" \
    " 21" " 0" " 0" " 0" " 0" "" "" " 0 0 0 0 0 0" >"$1/lied.git"
}

start "$1" prepare
wait_for "Einstellungen" || fail "no menu bar"
send M-g
wait_for "Griff 1 von 3" 10 || fail "no score"
screen_has "Grafik :  das Lied als Noten" || fail "no screen title"
screen_has "1/4*" || fail "no note values"
send Right
wait_for "Griff 2 von 3 : Cis5" || fail "cursor did not move"
send Escape
wait_for "Einstellungen" 10 || fail "main program not back"
screen_has "lied.git" || fail "status row without the song"

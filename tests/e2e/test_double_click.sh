#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A quick double-click on a line of the archive list picks that song once:
# the detail screen opens and the second press does not remove the entry
# under it; a single click there later still does.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

ten_songs() {
  local k
  for k in 1 2 3 4 5 6 7 8 9 10; do printf '%-8s%-40s' "lied$k" "Text $k"; done >"$1/liedarch.gat"
}

# report ROW COL: the bytes of an SGR mouse report without its final byte.
report() {
  local hex
  for hex in 1b 5b $(printf '<0;%s;%s' "$2" "$1" | od -An -tx1); do printf '%s ' "$hex"; done
}

# double_click ROW COL: press, release, press, release, sent at once as a
# fast hand makes them.
double_click() {
  local r
  r=$(report "$1" "$2")
  # shellcheck disable=SC2086
  e2e_tmux send-keys -t "$e2e_session" -H $r 4d $r 6d $r 4d $r 6d
}

# two_clicks ROW COL ROW COL: a click, and at once another one elsewhere,
# made before the program could show what the first one opened.
two_clicks() {
  local a b
  a=$(report "$1" "$2")
  b=$(report "$3" "$4")
  # shellcheck disable=SC2086
  e2e_tmux send-keys -t "$e2e_session" -H $a 4d $a 6d $b 4d $b 6d
}

start "$1" ten_songs
wait_for "Einstellungen" || fail "no menu bar"
cp "$home/liedarch.gat" "$e2e_dir/before"
send M-d v
wait_for "Lied auswählen" || fail "no archive list"

# List line 9 is on row 14, where the detail screen has "aus Archiv entfernen".
double_click 14 30
wait_for "gewählte Datei" || fail "the double-click did not pick the line"
screen_has "lied9   .git" || fail "not song 9 on the detail screen"
sleep 0.5
cmp -s "$e2e_dir/before" "$home/liedarch.gat" || fail "the second press removed the song"
screen_has "gewählte Datei" || fail "the second press left the detail screen"

click 14 30
wait_gone "gewählte Datei" || fail "a later single click on the button did nothing"
wait_for "Einstellungen" || fail "menu not back after removing"
[ "$(head -c 393 "$home/liedarch.gat" | tail -c 9)" = "0        " ] ||
  fail "entry 9 not removed: $(od -c "$home/liedarch.gat" | head -40)"

# A click on line 1 and, before its detail screen is shown, one on row 18,
# where that screen has "Z U R Ü C K": the second one is not taken.
send M-d v
wait_for "Lied auswählen" || fail "no archive list the second time"
two_clicks 6 30 18 30
wait_for "gewählte Datei" || fail "the click did not pick line 1"
sleep 0.5
screen_has "gewählte Datei" || fail "a click made before the screen was shown acted on it"
exit 0

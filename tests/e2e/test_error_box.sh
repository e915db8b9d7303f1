#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A run-time error in a real terminal: the yellow-on-red box stays on the
# screen until a key is pressed, then the terminal is back and the same
# lines stand on standard error.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

current_song() { printf '%-8s%-40s' lied "Ein Lied" >"$1/aktlied.gat"; }

# A ziridavi with no companions beside it.
mkdir "$e2e_dir/alone"
cp "$1" "$e2e_dir/alone/ziridavi"
start "$e2e_dir/alone/ziridavi" current_song
wait_for "aktuelles Lied" || fail "no current song in the status row"
# Grafik without its module file, in the folder or beside the program: error 53.
send M-g
wait_for "Fehler aufgetreten" || fail "the error box never showed"
screen_has "Fehlercode :   53" || fail "the box does not show error 53"
sleep 1
screen_has "Fehler aufgetreten" || fail "the box went away without a key"
exited && fail "the program ended before a key was pressed"
send Space
wait_exit 10 || fail "a key did not end the program"
[ "$(exit_status)" = 1 ] || fail "exit status '$(exit_status)', expected 1"
wait_for "Fehlercode :   53" || fail "the lines are not on standard error"
screen_has "▒" && fail "the program's screen was left behind"
exit 0

#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A window one row short shows the size message and its way out: Ctrl-C
# ends the program there, the terminal restored and the song open in the
# editor saved, as on a hang-up.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

two_fingerings() {
  printf '%-8s%-40s' lied "Ein Lied" >"$1/aktlied.gat"
  printf '%s' " 7  0  0  0  0      1/4  1 0 0 0 0 3" " 9  0  0  0  0      1/8  1 0 0 0 0 4" \
    >"$1/lied.git"
}

start "$1" two_fingerings
wait_for "aktuelles Lied" || fail "no current song"
send M-e
wait_for "Griffauswahl" || fail "no editor"
# Fingering 1 deleted: the song in memory now begins with the second one.
send BSpace
send -l 1
send F6
wait_for "Griffauswahl" || fail "editor not back after deleting"

e2e_tmux resize-window -t "$e2e_session" -x 80 -y 24
wait_for "Fenster zu klein" || fail "no size message at 80x24"
screen_has "Strg-C beendet" || fail "the message does not say how to leave"
send Escape
sleep 0.3
exited && fail "Esc ended the program in the small window"
send C-c
wait_exit 10 || fail "Ctrl-C did not end the program"
[ -n "$(exit_status)" ] && [ "$(exit_status)" != 0 ] || fail "exit status '$(exit_status)'"
# (A dead pane does not keep the cursor's state reliably; the restore itself
# is the one every end runs, checked after the quit question.)
flags=$(e2e_tmux display-message -p -t "$e2e_session" '#{alternate_on} #{mouse_any_flag}')
[ "$flags" = "0 0" ] || fail "terminal not restored (alternate screen, mouse): $flags"
[ "$(head -c 36 "$home/lied.git")" = " 9  0  0  0  0      1/8  1 0 0 0 0 4" ] ||
  fail "the song was not saved: $(od -c "$home/lied.git" | head)"
exit 0

#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Inside GNU screen (in a tmux pane, as a user's terminal would hold it):
# screen holds a lone Esc back for as long as the program has mouse
# reporting on, so there the program starts without it, and Esc closes a
# box as everywhere else; --mouse switches the mouse on again. Alt+Backspace
# reaches the program through screen.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
command -v screen >/dev/null || { echo "SKIP: GNU screen is not installed"; exit 77; }

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x "$program" ] || fail "no program at $1"
# A private socket folder and a plain configuration; the session ends with
# its terminal instead of waiting detached.
screens=$e2e_dir/screens
mkdir -m 700 "$screens"
printf 'autodetach off\nstartup_message off\n' >"$e2e_dir/screenrc"
trap 'SCREENDIR=$screens screen -S zd-e2e -X quit >/dev/null 2>&1 || true; e2e_cleanup' EXIT

# in_screen [OPTION]: starts the program inside screen with the option.
in_screen() {
  cat >"$e2e_dir/in_screen.sh" <<EOF_WRAP
#!/bin/sh
SCREENDIR='$screens' exec screen -c '$e2e_dir/screenrc' -S zd-e2e '$program' $*
EOF_WRAP
  chmod +x "$e2e_dir/in_screen.sh"
  start "$e2e_dir/in_screen.sh"
  wait_for "Einstellungen" 10 || fail "no menu bar inside screen"
}
# mouse_flags: what mouse reporting screen asked the outer terminal for.
mouse_flags() { e2e_tmux display-message -p -t "$e2e_session" '#{mouse_any_flag}#{mouse_sgr_flag}'; }

in_screen
[ "$(mouse_flags)" = 00 ] || fail "mouse reporting on inside screen: $(mouse_flags)"
send M-i
wait_for " Ok " || fail "no info notice"
send Escape
wait_gone " Ok " 5 || fail "Esc held back: the info notice stays"
send Escape
wait_for "wirklich beenden" || fail "Esc on the menu did not ask to end"
send Enter
wait_exit 10 || fail "program did not end"
[ "$(exit_status)" = 0 ] || fail "exit status '$(exit_status)'"

# Asked for, the mouse is on inside screen too.
e2e_tmux kill-server
in_screen --mouse
[ "$(mouse_flags)" = 11 ] || fail "--mouse: mouse reporting not on: $(mouse_flags)"

# Alt+Backspace passes through screen as ESC DEL and takes back the
# deletion of a fingering (deleted with F6 in "Griffauswahl").
e2e_tmux kill-server
printf '%-8s%-40s' lied "" >"$home/aktlied.gat"
printf '%s' ' 19' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '     ' '1/4 ' ' 0' ' 0' ' 0' ' 0' ' 0' ' 3' >"$home/lied.git"
in_screen
send M-e
wait_for "Griffauswahl" || fail "no fingering dialog inside screen"
send F6
wait_for "Griff-Nr. 2" || fail "F6 did not delete fingering 1"
send M-BSpace
wait_for " Löschen von Griff 1 zurückgenommen " 5 || fail "Alt+Backspace did not reach the program"
# Out of the editor before the end, so that no save on hang-up races the
# removal of the folder.
send Enter
wait_for "Griff-Nr. 1" 5 || fail "the fingering brought back is not proposed"
send Escape
wait_gone "Griffauswahl" 5 || fail "Esc did not leave the editor"

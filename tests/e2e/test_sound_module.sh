#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The way to the sound module and back: with the module names linked in
# the home directory and a current song, Alt+S replaces the main program by
# the sound screen, and Esc brings the main menu back, in the same process
# both ways (exec, not a child). Grafik and Druckerparameter (left with Esc,
# so nothing is stored) go and come back the same way. The way back takes the ziridavi next to the module,
# never one found in PATH.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
suite=$(cd "$(dirname "$1")" && pwd)

# One song "lied" of two fingerings, chosen as the current song; the
# module names linked by the set-up.
prepare_suite() {
  printf '%-8s%-40s' lied "Ein Lied" >"$1/liedarch.gat"
  printf '%-8s%-40s' lied "Ein Lied" >"$1/aktlied.gat"
  printf '%s' ' 21' ' 16' ' 0 ' ' 0 ' ' 0 ' '     ' '1/4 ' ' 1' ' 1' ' 0' ' 0' ' 0' ' 3' >"$1/lied.git"
  printf '%s' ' 18' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '#    ' '1/8 ' ' 2' ' 0' ' 0' ' 0' ' 0' ' 4' >>"$1/lied.git"
  "$suite/ziridavi" --setup "$1" >/dev/null
}

# The program the pane's shell runs, as its process id and executable.
program_pid() { pgrep -P "$(e2e_tmux display-message -p -t "$e2e_session" '#{pane_pid}')" | head -1; }
program_name() { basename "$(readlink "/proc/$1/exe")"; }

# wait_program PID NAME: true as soon as process PID runs the program NAME.
wait_program() {
  local waited=0
  while [ "$waited" -lt 100 ]; do
    [ "$(program_name "$1" 2>/dev/null)" = "$2" ] && return 0
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

# A "ziridavi" first in PATH that must never be the way back.
mkdir "$e2e_dir/bin"
printf '#!/bin/sh\ntouch "%s/wrong-ziridavi"\n' "$e2e_dir" >"$e2e_dir/bin/ziridavi"
chmod +x "$e2e_dir/bin/ziridavi"
export PATH="$e2e_dir/bin:$PATH"

start "$1" prepare_suite
wait_for " aktuelles Lied :   lied.git * Ein Lied" || fail "current song not read at start-up"
wait_for "Einstellungen" || fail "no main menu"
pid=$(program_pid)
[ -n "$pid" ] && [ "$(program_name "$pid")" = ziridavi ] || fail "main program not found"

send M-s
wait_for "Sound :  das Lied anhören" 10 || fail "Alt+S did not show the sound screen"
wait_for "Griff 1 von 2" || fail "sound screen without the fingering playing"
wait_for "Noten   : A4 C4" || fail "notes of fingering 1 not named"
wait_program "$pid" ziridavi-sound || fail "the sound module does not run in the main program's process"
screen_has " aktuelles Lied :   lied.git * Ein Lied" || fail "status row without the song"
send Right
wait_for "Griff 2 von 2" || fail "Right did not move to fingering 2"
wait_for "Noten   : Fis4" || fail "notes of fingering 2 not named"

send Escape
wait_for "Übertragungsprogramm :  Noten auf Kordelagriffe" 10 || fail "Esc did not bring the main program back"
wait_for "Einstellungen" || fail "no main menu after the sound module"
wait_program "$pid" ziridavi || fail "the main program did not come back in the same process"
[ ! -e "$e2e_dir/wrong-ziridavi" ] || fail "the way back took the ziridavi in PATH"

send M-g
wait_for "Griff 1 von 2 : A4 C4" 10 || fail "Alt+G did not show the score"
wait_program "$pid" ziridavi-grafik || fail "graphics module not in the same process"
send Escape
wait_for "Übertragungsprogramm :  Noten auf Kordelagriffe" 10 || fail "no way back from the graphics module"

send M-n Enter
wait_for "PDF-Datei" 10 || fail "Druckerparameter did not reach the printer module"
send Escape
wait_for "Übertragungsprogramm :  Noten auf Kordelagriffe" 10 || fail "no way back from the printer module"
wait_program "$pid" ziridavi || fail "the main program did not come back in the same process"

send Escape
wait_for "wirklich beenden" || fail "no quit question"
send Enter
wait_exit 10 || fail "program did not end"
[ "$(exit_status)" = 0 ] || fail "exit status $(exit_status)"
# Nothing but the return file for the printer module was written.
files=$(cd "$home" && LC_ALL=C ls | tr '\n' ' ')
[ "$files" = "aktlied.gat kordela3.pbc kordela4.pbc lied.git liedarch.gat rueck.dat zivuvevu.pbc " ] ||
  fail "files in the home directory: $files"

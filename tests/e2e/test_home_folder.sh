#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Started with a song folder as its argument, the program keeps its files
# there and not where it was started; -m leaves the terminal's mouse
# reporting off, while a plain start switches it on.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x "$program" ] || fail "no program at $1"
songs=$e2e_dir/lieder
mkdir "$songs"

# run_with ARGS...: starts the program with the arguments from $home.
run_with() {
  printf '#!/bin/sh\nexec %q' "$program" >"$e2e_dir/with_args.sh"
  printf ' %q' "$@" >>"$e2e_dir/with_args.sh"
  chmod +x "$e2e_dir/with_args.sh"
  start "$e2e_dir/with_args.sh"
  wait_for "Einstellungen" || fail "no menu bar with arguments $*"
}
mouse_flags() { e2e_tmux display-message -p -t "$e2e_session" '#{mouse_any_flag}#{mouse_sgr_flag}'; }
quit() {
  send Escape
  wait_for "wirklich beenden" || fail "no quit question"
  send Enter
  wait_exit 10 || fail "program did not end"
  [ "$(exit_status)" = 0 ] || fail "exit status '$(exit_status)'"
}

run_with "$songs"
[ "$(mouse_flags)" = 11 ] || fail "mouse reporting not on by default: $(mouse_flags)"
quit
[ -f "$songs/aktlied.gat" ] || fail "no aktlied.gat in the song folder: $(ls -A "$songs")"
[ -z "$(ls -A "$home")" ] || fail "files made where the program was started: $(ls -A "$home")"

e2e_tmux kill-server
run_with -m "$songs"
[ "$(mouse_flags)" = 00 ] || fail "-m: mouse reporting on: $(mouse_flags)"
quit

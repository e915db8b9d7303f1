# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Helpers for end-to-end tests: the built program in a tmux pane of exactly
# 80 x 25, keys sent as a user types them, the screen read back as text.
#
# A test script gets the program's path as $1 and starts like this:
#
#   #!/usr/bin/env bash
#   source "$(dirname "$0")/lib.sh"
#   start "$1"                     # runs it in a fresh empty home directory
#   wait_for "Datei" || fail "no menu bar"
#   send M-d Down Enter            # tmux key names: Enter Escape F9 M-d C-y
#   send -l "Lied1"                # -l: the text typed literally
#   click 5 10                     # left click at row 5, column 10 (1-based)
#   screen_has "Lied1" || fail "song not listed"
#   wait_exit 10 && [ "$(exit_status)" = 0 ] || fail "wrong exit status"
#
# $home is the program's home directory (its current directory) and may be
# filled with fixture files before start with the prepare hook:
#   start "$1" prepare_files      # calls prepare_files "$home" first
# Everything (tmux server, directory) is removed when the script exits; a
# failing test prints the screen as it was.

set -euo pipefail
# Without tmux the tests cannot run: reported as skipped, not failed.
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }

# A server of our own (-L), so that no test ever touches the user's tmux.
e2e_socket="zd-e2e-$$-$RANDOM"
e2e_session="zd"
e2e_dir=$(mktemp -d "${TMPDIR:-/tmp}/zd-e2e.XXXXXX")
home=$e2e_dir/home
mkdir "$home"

e2e_term=tmux-256color
infocmp "$e2e_term" >/dev/null 2>&1 || e2e_term=screen-256color
# Set before the program starts: an early exit must leave the pane (and its
# exit status) behind, and Esc must reach the program at once.
cat >"$e2e_dir/tmux.conf" <<EOF_CONF
set -s escape-time 0
set -g remain-on-exit on
set -g default-terminal $e2e_term
set -g status off
set -g history-limit 0
EOF_CONF

e2e_tmux() { tmux -L "$e2e_socket" -f "$e2e_dir/tmux.conf" "$@"; }

e2e_cleanup() {
  e2e_tmux kill-server 2>/dev/null || true
  rm -rf "$e2e_dir"
}
trap e2e_cleanup EXIT

# fail MESSAGE: ends the test with the message and the screen.
fail() {
  echo "FAIL: $*" >&2
  echo "--- screen:" >&2
  screen >&2 2>/dev/null || true
  exit 1
}

# start PROGRAM [PREPARE]: runs PROGRAM in a detached 80 x 25 session (or
# $e2e_cols x $e2e_rows where set) with $home as its current directory;
# PREPARE, if given, is called with $home first. Settings "NAME=value" in
# the array e2e_env go into its environment.
e2e_env=()
start() {
  local program=$1
  [ -x "$program" ] || { echo "FAIL: no program at $program" >&2; exit 1; }
  program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
  if [ $# -ge 2 ]; then "$2" "$home"; fi
  local extra=()
  local setting
  for setting in "${e2e_env[@]}"; do extra+=(-e "$setting"); done
  e2e_tmux new-session -d -s "$e2e_session" -x "${e2e_cols:-80}" -y "${e2e_rows:-25}" -c "$home" \
    -e LANG=C.UTF-8 -e LC_ALL= -e HOME="$home" "${extra[@]}" \
    "cd '$home' && '$program'; echo \$? >'$e2e_dir/status'"
}

# send KEY...: tmux send-keys, with tmux's key names or -l for literal text.
send() {
  e2e_tmux send-keys -t "$e2e_session" "$@"
  sleep 0.1
}

# click ROW COL: a left press and release at the cell, as an SGR mouse
# report the program reads from the terminal.
click() {
  local row=$1 col=$2 bytes=() hex
  local text="<0;${col};${row}"
  for hex in 1b 5b $(printf '%s' "$text" | od -An -tx1); do bytes+=("$hex"); done
  e2e_tmux send-keys -t "$e2e_session" -H "${bytes[@]}" 4d
  e2e_tmux send-keys -t "$e2e_session" -H "${bytes[@]}" 6d
  sleep 0.1
}

# screen: the pane as UTF-8 text, one line per row.
screen() { e2e_tmux capture-pane -p -t "$e2e_session"; }

# screen_has TEXT: true when TEXT is on the screen now.
screen_has() {
  local now
  now=$(screen)
  [[ "$now" == *"$1"* ]]
}

# row N: line N (1-based) of the screen.
row() { screen | sed -n "${1}p"; }

# cells ROW COL LEN: LEN characters of screen row ROW from column COL.
cells() {
  local line
  line=$(row "$1")
  while [ "${#line}" -lt 80 ]; do line+=" "; done
  printf '%s' "${line:$(($2 - 1)):$3}"
}

# wait_cells ROW COL TEXT: true as soon as TEXT stands at ROW, COL.
wait_cells() {
  local waited=0
  while [ "$waited" -lt 50 ]; do
    [ "$(cells "$1" "$2" ${#3})" = "$3" ] && return 0
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

# find_text TEXT: "ROW COL" of the first place TEXT stands on the screen.
find_text() {
  local line r=0 before
  while IFS= read -r line; do
    r=$((r + 1))
    if [[ "$line" == *"$1"* ]]; then
      before=${line%%"$1"*}
      echo "$r $((${#before} + 1))"
      return 0
    fi
  done < <(screen)
  return 1
}

# click_text TEXT: a click on the first character of TEXT.
click_text() {
  local at
  at=$(find_text "$1") || fail "'$1' not on the screen"
  click "${at% *}" "${at#* }"
}

# screen_colours: the same with colours as SGR sequences.
screen_colours() { e2e_tmux capture-pane -e -p -t "$e2e_session"; }

# wait_for TEXT [SECONDS]: true as soon as TEXT shows on the screen; false
# after SECONDS (default 5).
wait_for() {
  local text=$1 timeout=${2:-5} waited=0
  while [ "$waited" -lt "$((timeout * 10))" ]; do
    if screen_has "$text"; then return 0; fi
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

# wait_gone TEXT [SECONDS]: true as soon as TEXT is no longer on the screen.
wait_gone() {
  local text=$1 timeout=${2:-5} waited=0
  while [ "$waited" -lt "$((timeout * 10))" ]; do
    if ! screen_has "$text"; then return 0; fi
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

# exited: true when the program has ended.
exited() { [ "$(e2e_tmux display-message -p -t "$e2e_session" '#{pane_dead}')" = 1 ]; }

# wait_exit [SECONDS]: true as soon as the program has ended.
wait_exit() {
  local timeout=${1:-5} waited=0
  while [ "$waited" -lt "$((timeout * 10))" ]; do
    if exited; then return 0; fi
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

# exit_status: the program's exit code once it has ended (empty before).
# tmux's own #{pane_dead_status} sometimes stays empty, so the shell around
# the program writes the code down.
exit_status() { cat "$e2e_dir/status" 2>/dev/null || true; }

# undo_song_folder DIR: one song "lied" of two fingerings (E4 and G4
# quarters), current and the only one in the archive, for the tests that
# delete a fingering or the song and take it back.
undo_song_folder() {
  printf '%-8s%-40s' lied "Zum Zurueckholen" >"$1/liedarch.gat"
  printf '%-8s%-40s' lied "Zum Zurueckholen" >"$1/aktlied.gat"
  printf '%s' ' 19' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '     ' '1/4 ' ' 0' ' 0' ' 0' ' 0' ' 0' ' 3' \
    ' 17' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '     ' '1/4 ' ' 0' ' 0' ' 0' ' 0' ' 0' ' 3' \
    ' 0 ' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '     ' '    ' ' 0' ' 0' ' 0' ' 0' ' 0' ' 0' >"$1/lied.git"
}

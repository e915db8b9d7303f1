#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A crash while LilyPond engraves, on the command line (--pdf) and on the
# screen (F2): every crash signal takes LilyPond and its folder in TMPDIR
# with it, the song folder is as it was, and the crash itself goes on.
source "$(dirname "$0")/lib.sh"
bin=$(cd "$(dirname "$1")" && pwd)
grafik=$bin/ziridavi-grafik
command -v lilypond >/dev/null || { echo "SKIP: no lilypond"; exit 77; }
export TMPDIR=$e2e_dir/tmp
mkdir "$TMPDIR"
ulimit -c 0

# fingering POSITION DURATION: one record of a song file.
fingering() { printf '%3s%3s%3s%3s%3s     %-4s 1 0 0 0 0 3' " $1" ' 0' ' 0' ' 0' ' 0' "$2"; }
song() {
  printf '%-8s%-40s' lied "Ein Lied" >"$1/aktlied.gat"
  local i
  for i in $(seq 1 200); do fingering $((15 + i % 7)) 1/8; done >"$1/lied.git"
}
song "$home"
before=$(ls -A "$home")

# engraving PID: true once LilyPond runs and has its score in the folder.
engraving() {
  [ -n "$(ps -o pid= --ppid "$1" 2>/dev/null)" ] && compgen -G "$TMPDIR/ziridavi-grafik-*/score.ly" >/dev/null
}

# left SIGNAL HOW LILYPOND: fails when anything is left behind.
left() {
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$2 after SIG$1 left in TMPDIR: $(ls -AR "$TMPDIR")"
  [ "$(ls -A "$home")" = "$before" ] || fail "$2 after SIG$1 left: $(ls -A "$home")"
  local tries=0
  while kill -0 "$3" 2>/dev/null; do
    ((++tries < 500)) || fail "$2 after SIG$1: LilyPond runs on"
    sleep 0.01
  done
}

for signal in SEGV ABRT BUS ILL FPE; do
  number=$(kill -l "$signal")
  # The command line.
  (cd "$home" && exec "$grafik" --pdf lied.pdf) </dev/null >"$e2e_dir/out" 2>&1 &
  pid=$!
  tries=0
  until engraving "$pid"; do
    kill -0 "$pid" 2>/dev/null || fail "--pdf ended before SIG$signal: $(cat "$e2e_dir/out")"
    ((++tries < 3000)) || fail "--pdf never began to engrave"
    sleep 0.01
  done
  lilypond=$(ps -o pid= --ppid "$pid" | head -1)
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" 2>/dev/null || status=$?
  [ "$status" = $((128 + number)) ] || fail "--pdf after SIG$signal: exit status $status"
  left "$signal" --pdf "$lilypond"

  # The screen: F2 writes the PDF.
  e2e_env=(TMPDIR="$TMPDIR")
  start "$grafik"
  wait_for "Griff 1 von 200" 10 || fail "no score"
  send F2
  pane=$(e2e_tmux display-message -p -t "$e2e_session" '#{pane_pid}')
  module=$(pgrep -P "$pane" | head -1)
  tries=0
  until engraving "$module"; do
    ((++tries < 3000)) || fail "F2 never began to engrave"
    sleep 0.01
  done
  lilypond=$(ps -o pid= --ppid "$module" | head -1)
  kill -s "$signal" "$module"
  wait_exit 5 || fail "F2: SIG$signal did not end the module"
  [ "$(exit_status)" = $((128 + number)) ] || fail "F2 after SIG$signal: exit status $(exit_status)"
  left "$signal" F2 "$lilypond"
  e2e_tmux kill-server
done
exit 0

#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A print server that redirects every request, and one whose answer never
# ends (tests/support/hostile_server.cpp): Druckerparameter and Grafik's F4
# say so in German and go on, the folder is free again afterwards, and a
# signal ends the module as it does anywhere else.
source "$(dirname "$0")/lib.sh"

modules=$(cd "$(dirname "$1")" && pwd)
hostile=$modules/tests/hostile_server
[ -x "$hostile" ] || fail "no $hostile (built with the tests)"
server_pid=
trap '[ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true; e2e_cleanup' EXIT
# serve MODE ARG...: a new server; $server is where it listens.
serve() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -f "$e2e_dir/port"
  "$hostile" "$@" >"$e2e_dir/port" &
  server_pid=$!
  for _ in $(seq 1 50); do [ -s "$e2e_dir/port" ] && break; sleep 0.1; done
  server=127.0.0.1:$(cat "$e2e_dir/port")
  e2e_env=(CUPS_SERVER="$server")
}

song() {
  printf '%-8s%-40s' lied "Ein Lied zum Drucken" >"$1/aktlied.gat"
  printf '%-3s%-3s%-3s%-3s%-3s%-5s%-4s%s' " 19" " 17" " 15" " 0" " 0" "" "1/2" " 0 0 0 0 0 0" >"$1/lied.git"
  printf '%-40s%-2s%-3s%-2s' Notenpdf " 1" " 1" " 2" >"$1/drucker.gat"
  printf '%-8s%-10s%-10s' ziridavi X KORDELA >"$1/rueck.dat"
}
module_pid() { pgrep -P "$(e2e_tmux display-message -p -t "$e2e_session" '#{pane_pid}')" | head -1; }

for code in 301 302 307; do
  serve redirect "$code" "$e2e_dir/requests"
  start "$modules/ziridavi-drucker" song
  wait_for "Keine IPP-Antwort von $server (HTTP $code)" 10 ||
    fail "Druckerparameter: a redirect ($code) is not reported"
  screen_has "Notenpdf (nicht am Server)" || fail "Druckerparameter: the stored printer is not kept"
  [ "$(cat "$e2e_dir/requests")" = 1 ] || fail "asked $(cat "$e2e_dir/requests") times"
  send Escape
  wait_for "Datei    Editor    Grafik" 5 || fail "Druckerparameter did not go back after a redirect"
  e2e_tmux kill-server
done

serve redirect 302 "$e2e_dir/requests"
start "$modules/ziridavi-grafik" song
wait_for "Griff 1 von 1" 10 || fail "no score"
send F4
wait_for "Keine IPP-Antwort von $server (HTTP 302)" 120 || fail "Grafik: a redirect is not reported"
screen_has "Nicht gedruckt, lied.pdf steht in" || fail "the box does not say where the PDF is"
[ "$(cat "$e2e_dir/requests")" = 1 ] || fail "the PDF went out $(cat "$e2e_dir/requests") times"
e2e_tmux kill-server

serve endless
start "$modules/ziridavi-drucker" song
wait_for "Antwort des Druckservers über 2 MB, abgebrochen" 10 ||
  fail "Druckerparameter: an answer without end is not cut off"
e2e_tmux kill-server

# A signal while the server is asked ends the module, and the folder is
# free for the next program.
serve endless
start "$modules/ziridavi-drucker" song
wait_for "Frage den Druckserver" 5 || fail "no word while the server is asked"
kill -TERM "$(module_pid)"
wait_exit 2 || fail "SIGTERM did not end Druckerparameter"
[ "$(exit_status)" = 143 ] || fail "exit status after SIGTERM: $(exit_status)"
e2e_tmux kill-server
start "$modules/ziridavi-drucker" song
wait_gone "läuft in diesem Ordner bereits" 1 || fail "the folder is still held"
exit 0

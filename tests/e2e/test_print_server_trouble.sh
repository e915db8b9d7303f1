#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A print server in trouble never holds the modules up, and what happened
# is said in German. A server that accepts and never answers (a stand-in
# the test starts, as a stopped cupsd behaves): F4 in Grafik says so after
# a few seconds and the PDF stays; Esc gives up at once; a hang-up ends the
# module meanwhile; Druckerparameter shows its dialog with the PDF only.
# Then a real cupsd: a printer that does not exist, and the server killed
# while it holds a job.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

modules=$(cd "$(dirname "$1")" && pwd)
silent=$modules/tests/silent_server
[ -x "$silent" ] || fail "no $silent (built with the tests)"
"$silent" >"$e2e_dir/port" &
silent_pid=$!
trap 'kill "$silent_pid" 2>/dev/null || true; e2e_cleanup' EXIT
for _ in $(seq 1 50); do [ -s "$e2e_dir/port" ] && break; sleep 0.1; done
silent_server=127.0.0.1:$(cat "$e2e_dir/port")

song() {
  printf '%-8s%-40s' lied "Ein Lied zum Drucken" >"$1/aktlied.gat"
  printf '%-3s%-3s%-3s%-3s%-3s%-5s%-4s%s' " 19" " 17" " 15" " 0" " 0" "" "1/2" " 0 0 0 0 0 0" >"$1/lied.git"
}
printer() { printf '%-40s%-2s%-3s%-2s' "$2" " 1" " 1" " 2" >"$1/drucker.gat"; }
prepare_silent() { song "$1"; printer "$1" Notenpdf; printf '%-8s%-10s%-10s' ziridavi X KORDELA >"$1/rueck.dat"; }
# The module's process, the child of the pane's shell.
module_pid() { pgrep -P "$(e2e_tmux display-message -p -t "$e2e_session" '#{pane_pid}')" | head -1; }

e2e_env=(CUPS_SERVER="$silent_server")
start "$modules/ziridavi-grafik" prepare_silent
wait_for "Griff 1 von 1" 10 || fail "no score"
send F4
wait_for "Sende an Notenpdf" 120 || fail "no box while the job goes out"
wait_for "Der Druckserver ($silent_server) antwortet nicht" 20 || fail "the silent server is not reported"
screen_has "Nicht gedruckt, lied.pdf steht in" || fail "the box does not say where the PDF is"
[ -s "$home/lied.pdf" ] || fail "the PDF did not stay"
send Enter
wait_gone "antwortet nicht" || fail "the box did not close"
send F4
wait_for "Sende an Notenpdf" 120 || fail "no box the second time"
send Escape
wait_for "Abgebrochen, bevor der Druckserver antwortete" 3 || fail "Esc did not give up at once"
send Enter
send F4
wait_for "Sende an Notenpdf" 120 || fail "no box the third time"
kill -HUP "$(module_pid)"
wait_exit 5 || fail "a hang-up while the server is waited for did not end the module"
[ "$(exit_status)" = 129 ] || fail "exit status after the hang-up: $(exit_status)"
e2e_tmux kill-server

start "$modules/ziridavi-drucker" prepare_silent
wait_for "Frage den Druckserver" 5 || fail "an empty screen while the server is asked"
wait_for "Der Druckserver ($silent_server) antwortet nicht" 20 || fail "Druckerparameter: no word of the silent server"
screen_has "Notenpdf (nicht am Server)" || fail "Druckerparameter: the stored printer is not kept"
send F2
wait_for "PDF-Datei (nur die Datei, kein Drucker)" || fail "Druckerparameter: no PDF-only choice"
e2e_tmux kill-server

# A real server: a printer that is not there, then cupsd killed while it
# holds the job (stopped first, so that the job is surely on its way).
kill "$silent_pid"
wait "$silent_pid" 2>/dev/null || true
start_cups
lpadmin -h "$server" -p Notenpdf -E -v keep:/ 2>/dev/null || skip "no printer could be added"
prepare_real() { song "$1"; printer "$1" Gibtsnicht; }
e2e_env=(CUPS_SERVER="$server")
start "$modules/ziridavi-grafik" prepare_real
wait_for "Griff 1 von 1" 10 || fail "no score"
send F4
wait_for "Den Drucker Gibtsnicht gibt es nicht" 120 || fail "a missing printer is not reported in German"
screen_has "No such file" && fail "an errno text instead of what happened"
send Enter
printer "$home" Notenpdf
kill -STOP "$cupsd_pid"
send F4
wait_for "Sende an Notenpdf" 120 || fail "no box for the job"
sleep 0.5
kill -9 "$cupsd_pid"
wait_for "Die Verbindung zum Druckserver ($server) brach ab" 10 ||
  fail "a server killed in the middle is not reported in German"
[ -s "$home/lied.pdf" ] || fail "the PDF did not stay"

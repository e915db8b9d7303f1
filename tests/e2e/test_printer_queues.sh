#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Druckerparameter against a real CUPS server with many queues: every one
# is in the list (scrolled through to the end), the server's default
# first, a name with umlauts shown with them, one longer than the record's
# field cut with a mark on screen and stored whole, a queue called
# "PDF-Datei" apart from the PDF only, a list stored on the PDF only opened
# full to its last line. Grafik then prints to the long one.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"
export LC_ALL=C.UTF-8

modules=$(cd "$(dirname "$1")" && pwd)
start_cups
long=Farblaser-im-zweiten-Stock-neben-der-Kaffeekueche-links
queues=("$long" "Büro-Drängler" PDF-Datei)
for k in $(seq -w 1 31); do queues+=("drucker$k"); done
for q in "${queues[@]}"; do
  lpadmin -h "$server" -p "$q" -E -v keep:/ 2>/dev/null || skip "no printer $q could be added"
done
lpadmin -h "$server" -d drucker30 2>/dev/null || skip "no default could be set"

prepare() {
  printf '%-8s%-10s%-10s' ziridavi X KORDELA >"$1/rueck.dat"
  printf '%-8s%-40s' lied "Ein Lied zum Drucken" >"$1/aktlied.gat"
  printf '%-3s%-3s%-3s%-3s%-3s%-5s%-4s%s' " 19" " 17" " 15" " 0" " 0" "" "1/2" " 0 0 0 0 0 0" >"$1/lied.git"
}
e2e_env=(CUPS_SERVER="$server")
start "$modules/ziridavi-drucker" prepare
wait_for "drucker30 (Standard)" 10 || fail "the default is not chosen"
send F2
wait_for "Drucker wählen" || fail "no list"
[[ "$(row 5)" == *"│drucker30 (Standard) "* ]] || fail "the default is not the first line"
# Down to the end, noting every line that comes into view.
seen=$(screen)
for _ in $(seq 1 ${#queues[@]}); do
  send Down
  seen+=$'\n'$(screen)
done
for q in drucker01 drucker31 "Büro-Drängler" "${long:0:39}»" "PDF-Datei (nur die Datei, kein Drucker)"; do
  [[ "$seen" == *"$q"* ]] || fail "'$q' never in the list"
done
[[ "$seen" == *"│PDF-Datei   "* ]] || fail "no queue PDF-Datei apart from the PDF only"
send Escape
# The long one: the server lists the queues by name, so after the default
# come Büro-Drängler and the 30 other druckerNN, then the long one.
send F2
for _ in $(seq 1 32); do send Down; done
send Enter
wait_for "${long:0:39}»" || fail "the long name is not the chosen one: $(row 8)"
send F8
wait_exit 10 || true
expected="$(printf '%-40s' "${long:0:40}") 1 1  2$long"
[ "$(cat "$home/drucker.gat")" = "$expected" ] || fail "drucker.gat: '$(cat "$home/drucker.gat")'"
e2e_tmux kill-server

# Stored on the PDF only, the list's last line: F2 opens the window full, the
# real queues above and the PDF only on its last row, and Down goes no further.
# (The long queue's settings come back for Grafik afterwards.)
cp "$home/drucker.gat" "$e2e_dir/stored.gat"
printf '%-40s 1 1  2' PDF-Datei >"$home/drucker.gat"
start "$modules/ziridavi-drucker" prepare
wait_for "PDF-Datei (nur die Datei, kein Drucker)" 10 || fail "the PDF only is not the chosen one"
send F2
wait_for "Drucker wählen" || fail "no list"
list_ok() {
  [[ "$(row 20)" == *"│PDF-Datei (nur die Datei, kein Drucker) "* ]] || return 1
  local r
  for r in $(seq 5 19); do
    [[ "$(row "$r")" =~ │[^\ ] ]] || return 1
  done
}
list_ok || fail "the list does not end on its last row with the PDF only"
send Down
sleep 0.3
list_ok || fail "Down scrolled the list past its end"
send Escape
send Escape
wait_exit 10 || true
e2e_tmux kill-server
cp "$e2e_dir/stored.gat" "$home/drucker.gat"

start "$modules/ziridavi-grafik"
wait_for "Griff 1 von 1" 10 || fail "no score"
send F4
wait_for "Auftrag" 120 || fail "not printed to the long name: $(screen | grep -v '▒▒▒▒' | head -12)"

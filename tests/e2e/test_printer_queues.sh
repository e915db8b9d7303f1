#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Druckerparameter against a real CUPS server with many queues: every one
# is in the list (scrolled through to the end), the server's default
# first, a name with umlauts shown with them, one longer than the record's
# field cut with a mark on screen and stored whole, a queue called
# "PDF-Datei" apart from the PDF only. Grafik then prints to the long one.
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

start "$modules/ziridavi-grafik"
wait_for "Griff 1 von 1" 10 || fail "no score"
send F4
wait_for "Auftrag" 120 || fail "not printed to the long name: $(screen | grep -v '▒▒▒▒' | head -12)"

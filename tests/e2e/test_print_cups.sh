#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# F4 in the graphics module prints through a CUPS server of the test's own
# (started here, on a free port, with every file in the test's folder): the
# job arrives as a PDF, with the copies and paper of drucker.gat. Where
# cupsd cannot be started the test says so and counts as skipped (77).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

modules=$(cd "$(dirname "$1")" && pwd)
start_cups
lpadmin -h "$server" -p Notenpdf -E -v keep:/ 2>/dev/null || skip "no printer could be added"

prepare() {
  printf '%-8s%-40s' lied "Ein Lied zum Drucken" >"$1/aktlied.gat"
  printf '%-3s%-3s%-3s%-3s%-3s%-5s%-4s%s' " 19" " 17" " 15" " 0" " 0" "" "1/2" " 0 0 0 0 0 0" \
    " 14" " 0" " 0" " 0" " 0" "#" "1/4" " 0 0 0 0 0 0" >"$1/lied.git"
  printf '%-40s%-2s%-3s%-2s' Notenpdf " 2" " 3" " 2" >"$1/drucker.gat"
}
e2e_env=(CUPS_SERVER="$server")
start "$modules/ziridavi-grafik" prepare
wait_for "Griff 1 von 2" 10 || fail "no score"
send F4
wait_for "Auftrag" 120 || fail "not printed"
screen_has "3 Exemplar(e), Letter" || fail "copies and paper not shown"

job=""
for _ in $(seq 1 300); do
  job=$(ls "$cups/out"/job-*.pdf 2>/dev/null | head -1)
  [ -n "$job" ] && break
  sleep 0.1
done
[ -n "$job" ] || fail "no job arrived at the printer"
pages=$(pdfinfo "$job" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -ge 1 ] || fail "the job is no PDF: $(pdfinfo "$job" 2>&1 | head -2)"
pdfinfo "$job" | grep -qi "letter" || fail "not on Letter paper: $(pdfinfo "$job" | grep 'Page size')"
options=$(cat "${job%.pdf}.options")
case "$options" in copies=3\ *media=Letter*) ;; *) fail "job options: $options" ;; esac
[ -f "$home/lied.pdf" ] || fail "no lied.pdf next to the song"

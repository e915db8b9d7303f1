#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# F4 in the graphics module prints through a CUPS server of the test's own
# (started here, on a free port, with every file in the test's folder): the
# job arrives as a PDF, with the copies and paper of drucker.gat. Where
# cupsd cannot be started the test says so and counts as skipped (77).
source "$(dirname "$0")/lib.sh"

modules=$(cd "$(dirname "$1")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
command -v pdfinfo >/dev/null || skip "pdfinfo (poppler-utils) missing"
[ -x /usr/sbin/cupsd ] || skip "no cupsd (cups)"
[ -d /usr/lib/cups/filter ] || skip "no CUPS filters"

cups=$e2e_dir/cups
mkdir -p "$cups"/{etc,spool,tmp,cache,state,log,out,lib/backend}
chmod 755 "$e2e_dir" "$cups"
chmod 1777 "$cups/tmp"
chmod 777 "$cups/out"
# The scheduler's own programs, and a printer backend that keeps each job's
# document with the copies and options it was sent with.
for part in filter daemon notifier cgi-bin monitor driver; do
  [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$cups/lib/$part"
done
cat >"$cups/lib/backend/keep" <<EOF_BACKEND
#!/bin/sh
[ \$# -eq 0 ] && { echo 'direct keep "Unknown" "Keep"'; exit 0; }
if [ -n "\$6" ]; then cp "\$6" "$cups/out/job-\$1.part"; else cat >"$cups/out/job-\$1.part"; fi
printf 'copies=%s %s\n' "\$4" "\$5" >"$cups/out/job-\$1.options"
mv "$cups/out/job-\$1.part" "$cups/out/job-\$1.pdf"
EOF_BACKEND
chmod 700 "$cups/lib/backend/keep"

port=$((20000 + RANDOM % 20000))
cat >"$cups/etc/cupsd.conf" <<EOF_CONF
Listen 127.0.0.1:$port
ServerName 127.0.0.1
LogLevel warn
Browsing Off
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF_CONF
cat >"$cups/etc/cups-files.conf" <<EOF_FILES
ServerRoot $cups/etc
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
ServerBin $cups/lib
DataDir /usr/share/cups
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
Printcap $cups/printcap
EOF_FILES

/usr/sbin/cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" 2>"$cups/log/start" &
cupsd_pid=$!
trap 'kill "$cupsd_pid" 2>/dev/null || true; wait "$cupsd_pid" 2>/dev/null || true; e2e_cleanup' EXIT
server=127.0.0.1:$port
running=0
for _ in $(seq 1 100); do
  if lpstat -h "$server" -r 2>/dev/null | grep -q "is running"; then running=1; break; fi
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.1
done
[ "$running" = 1 ] || skip "cupsd did not start: $(head -c 300 "$cups/log/start")"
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

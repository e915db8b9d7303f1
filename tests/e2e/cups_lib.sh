# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A CUPS server of the test's own for the print tests: started on a free
# port with every file in the test's folder, and a printer backend "keep"
# that keeps each job's document with the copies and options it was sent
# with. Sourced after lib.sh; start_cups sets $server and $cupsd_pid, or
# ends the test as skipped (77) where cupsd cannot be started.
skip() { echo "SKIPPED: $*"; exit 77; }

start_cups() {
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
  trap 'kill -CONT "$cupsd_pid" 2>/dev/null && kill "$cupsd_pid" 2>/dev/null || true; wait "$cupsd_pid" 2>/dev/null || true; e2e_cleanup' EXIT
  server=127.0.0.1:$port
  running=0
  for _ in $(seq 1 100); do
    if lpstat -h "$server" -r 2>/dev/null | grep -q "is running"; then running=1; break; fi
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ "$running" = 1 ] || skip "cupsd did not start: $(head -c 300 "$cups/log/start")"
}

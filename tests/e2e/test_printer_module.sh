#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Druckerparameter from the main menu: the printer module comes up with the
# title from rueck.dat, Letter is chosen, F8 stores drucker.gat and the
# main program is back.
source "$(dirname "$0")/lib.sh"

modules=$(cd "$(dirname "$1")" && pwd)
# No CUPS server answers here: the list holds only PDF-Datei.
e2e_env=(CUPS_SERVER=127.0.0.1:9)
link_module() { ln -s "$modules/ziridavi-drucker" "$1/zivuvevu.pbc"; }

start "$1" link_module
wait_for "Einstellungen" || fail "no menu bar"
send M-n
wait_for "Druckerparameter" || fail "no settings menu"
send d
wait_for "PDF-Datei" 10 || fail "no printer dialog"
screen_has "Kein CUPS-Server erreichbar" || fail "no line saying why"
[ "$(cells 1 4 10)" = " XKORDELA " ] || fail "title row: '$(cells 1 4 10)'"
# The paper comes first: Down and Enter choose Letter; F8 stores.
send Down Enter
wait_for "(•) Letter" || fail "Letter not chosen"
send F8
wait_for "Einstellungen" 10 || fail "main program not back"
[ -f "$home/drucker.gat" ] || fail "no drucker.gat"
expected="$(printf '%-40s' PDF-Datei) 2 1  2"
[ "$(cat "$home/drucker.gat")" = "$expected" ] || fail "drucker.gat: '$(cat "$home/drucker.gat")'"

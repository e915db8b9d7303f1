#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Grafik's writing keys inside GNU screen (in a tmux pane): frets and the
# string cursor, Einfg, Ctrl+K with a chord name, Alt+Backspace and Ctrl+Y,
# the additions' . ~ p Ctrl+T < > and m, Shift+Left for a range, F8, Ctrl+V
# and the save question.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
command -v screen >/dev/null || { echo "SKIP: GNU screen is not installed"; exit 77; }

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
modules=$(cd "$(dirname "$1")" && pwd)
screens=$e2e_dir/screens
mkdir -m 700 "$screens"
printf 'autodetach off\nstartup_message off\n' >"$e2e_dir/screenrc"
trap 'SCREENDIR=$screens screen -S zd-e2e -X quit >/dev/null 2>&1 || true; e2e_cleanup' EXIT
cat >"$e2e_dir/in_screen.sh" <<EOF_WRAP
#!/bin/sh
SCREENDIR='$screens' exec screen -c '$e2e_dir/screenrc' -S zd-e2e '$program'
EOF_WRAP
chmod +x "$e2e_dir/in_screen.sh"
prepare() {
  ln -s "$modules/ziridavi-grafik" "$1/kordela3.pbc"
  printf '%-8s%-40s' lied "Neues Lied" >"$1/liedarch.gat"
  printf '%-8s%-40s' lied "Neues Lied" >"$1/aktlied.gat"
  : >"$1/lied.git"
}
bytes() { e2e_tmux send-keys -t "$e2e_session" -H "$@"; sleep 0.2; }

start "$e2e_dir/in_screen.sh" prepare
wait_for "Einstellungen" 10 || fail "no menu bar inside screen"
send M-g
wait_for "Griff 1 von 1" 10 || fail "no score inside screen"
send T
bytes 30
bytes 1b 5b 42              # Down
bytes 31
wait_for "Griff 1 von 1 : E5 C5" || fail "frets on two strings did not arrive"
bytes 1b 5b 32 7e           # Einfg
bytes 0b                    # Ctrl+K
send -l G
bytes 0d
wait_for "Griff 2 von 2 : H4 G4 D4 H3 G3" || fail "the chord by name did not arrive"
bytes 1b 7f                 # Alt+Backspace
wait_for "Griff 2 von 2 :   Dauer" || fail "Alt+Backspace did not arrive"
bytes 19                    # Ctrl+Y
wait_for "Griff 2 von 2 : H4" || fail "Ctrl+Y did not arrive"
# The additions' keys on fingering 2: dotted, tie, rest, triplet, and the
# note on string 2 moved down, up and down again (so string 3 only if all
# three arrived); m opens its dialog.
for b in 2e 7e 70 14 3c 3e 3c; do bytes $b; done
bytes 6d
wait_for "Takt, Vorzeichen, Auftakt" || fail "m did not open its dialog"
send Escape
wait_for "Griff 2 von 2 : H4" || fail "the dialog did not close"
bytes 1b 5b 31 3b 32 44     # Shift+Left
wait_for "Bereich 1-2" || fail "Shift+Left did not arrive"
bytes 1b 5b 31 39 7e        # F8
bytes 16                    # Ctrl+V
wait_for "Griff 3 von 4" || fail "the range was not pasted"
send Escape
wait_for "Änderungen speichern ?" || fail "no save question"
send Enter
wait_for "Einstellungen" 10 || fail "main program not back inside screen"
[ "$(wc -c <"$home/lied.git")" = $((5 * 36)) ] || fail "four fingerings not saved"
# Fingering 2 was pasted behind its copy: both hold its additions, the B
# on string 3 where <, > and < left it.
for line in "griff 4 punktiert" "griff 4 triole" "griff 4 bindung" "griff 4 pause 1/4"; do
  grep -qx "$line" "$home/lied.zus" || fail "no '$line' in the additions file"
done
grep -q "^griff 4 saiten 3 " "$home/lied.zus" || fail "< > < did not leave the B on string 3"
grep -qx "lied $(sha256sum <"$home/lied.git" | cut -c1-64)" "$home/lied.zus" ||
  fail "the additions file is not for the song's bytes"
send Escape
wait_for "wirklich beenden" || fail "Esc on the menu did not ask to end"
send Enter
wait_exit 10 || fail "program did not end"

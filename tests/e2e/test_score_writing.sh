#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Writing a song in Grafik with the bytes a terminal sends: a C chord by its
# frets on the tablature, an A minor by name (Ctrl+K, 0x0b), a melody note
# by letter, a change taken back with Alt+Backspace (ESC DEL) and brought
# again with Ctrl+Y (0x19), the additions' < . p ~ Ctrl+T (0x14) and m, a range marked with Shift+Right (ESC [ 1 ; 2 C)
# and copied; Esc asks to save, Enter takes Ja, and the main program opens
# the song in the fingering editor.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

modules=$(cd "$(dirname "$1")" && pwd)
prepare() {
  ln -s "$modules/ziridavi-grafik" "$1/kordela3.pbc"
  printf '%-8s%-40s' lied "Neues Lied" >"$1/liedarch.gat"
  printf '%-8s%-40s' lied "Neues Lied" >"$1/aktlied.gat"
  : >"$1/lied.git"
}
bytes() { e2e_tmux send-keys -t "$e2e_session" -H "$@"; sleep 0.15; }

start "$1" prepare
wait_for "Einstellungen" || fail "no menu bar"
send M-g
wait_for "Griff 1 von 1" 10 || fail "an empty song is not opened for writing"
send T
wait_for "Saite" || fail "no key line of the tablature"
# x32010 from string 1 down: 0 Down 1 Down 0 Down 2 Down 3.
for key in 30 "1b 5b 42" 31 "1b 5b 42" 30 "1b 5b 42" 32 "1b 5b 42" 33; do
  # shellcheck disable=SC2086
  bytes $key
done
wait_for "Griff 1 von 1 : E5 C5 G4 E4 C4" || fail "the C chord typed by fret is not there"
bytes 3c                    # <: the C on string 5 to the low E
bytes 1b 5b 32 7e           # Einfg
bytes 0b                    # Ctrl+K
wait_for "Akkord : _" || fail "no chord field"
send -l Am
bytes 0d
wait_for "Griff 2 von 2 : E5 C5 A4 E4 A3" || fail "Am by name is not x02210"
send T
bytes 1b 5b 32 7e
send -l g
wait_for "Griff 3 von 3 : G5" || fail "the letter g is not G5 after the chord"
bytes 1b 7f                 # Alt+Backspace
wait_for "Griff 3 von 3 :   Dauer" || fail "Alt+Backspace did not take the note back"
bytes 19                    # Ctrl+Y
wait_for "Griff 3 von 3 : G5" || fail "Ctrl+Y did not bring it again"
# The additions' keys on the G: dotted, a rest after it, held into the next,
# a triplet; m opens its dialog and Esc closes it.
for b in 2e 70 7e 14; do bytes $b; done
bytes 6d
wait_for "Takt, Vorzeichen, Auftakt" || fail "m did not open its dialog"
send Escape
wait_for "Griff 3 von 3 : G5" || fail "the dialog did not close"
bytes 1b 5b 48              # Pos1
bytes 1b 5b 31 3b 32 43     # Shift+Right
wait_for "Bereich 1-2" || fail "Shift+Right marked no range"
bytes 1b 5b 31 39 7e        # F8
wait_for "2 Griff(e) kopiert" || fail "F8 did not copy the range"
send Escape
wait_for "Änderungen speichern ?" || fail "Esc with changes does not ask"
send Enter
wait_for "Einstellungen" 10 || fail "main program not back after saving"
[ "$(wc -c <"$home/lied.git")" = $((4 * 36)) ] ||
  fail "the song file does not hold three fingerings and the end entry"
grep -q "^griff 1 saiten 1 2 3 4 6$" "$home/lied.zus" ||
  fail "the strings typed and the one moved with < are not kept"
for line in "griff 3 punktiert" "griff 3 pause 1/4" "griff 3 bindung" "griff 3 triole"; do
  grep -qx "$line" "$home/lied.zus" || fail "no '$line' in the additions file"
done
send M-e
wait_for "Griffauswahl" || fail "no fingering dialog"
send -l 3
send F8
wait_for " Griff-Nr. 3 (1/4 )" || fail "the editor does not open the fingering written in Grafik"
screen_has "g                      ◄►" || fail "the melody note G5 is not on its line in the editor"
send Escape
wait_for "Griffauswahl" || fail "Esc in the list did not return to the dialog"
send Escape
wait_for "Einstellungen" || fail "menu not back after leaving the editor"
send Escape
wait_for " wirklich beenden ? " || fail "no quit question"
send Enter
wait_exit 10 || fail "program did not end"

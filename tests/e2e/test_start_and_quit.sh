#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Start-up screen, the quit question (declined, then accepted) and the state
# of the terminal once the program has ended: exit status 0, the shell's
# screen back, mouse reporting off, cursor on, tty in canonical mode with echo.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

# The program runs under a small shell that, once it has ended, records its
# exit status, prints the tty modes and reads a typed line: what a user's
# shell would see after the program.
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x "$program" ] || fail "no program at $1"
cat >"$e2e_dir/after.sh" <<EOF_WRAP
#!/bin/sh
'$program'
rc=\$?
echo "\$rc" >'$e2e_dir/rc'
echo "AFTER \$rc"
echo "TTY: \$(stty -a | tr -s ' ;' '\n\n' | grep -x -E -e '-?(icanon|echo|isig|icrnl|opost)' | tr '\n' ' ')"
IFS= read -r typed
echo "GOT \$typed"
exit "\$rc"
EOF_WRAP
chmod +x "$e2e_dir/after.sh"

start "$e2e_dir/after.sh"
wait_for "Einstellungen" || fail "no menu bar"

# Title row: name box from column 4, screen title from column 15.
[ "$(cells 1 4 10)" = " XKORDELA " ] || fail "name box: '$(cells 1 4 10)'"
title=" Übertragungsprogramm :  Noten auf Kordelagriffe "
[ "$(cells 1 15 ${#title})" = "$title" ] || fail "screen title: '$(cells 1 15 ${#title})'"

# Menu bar labels at their columns, nothing else on row 3.
for entry in "5 [-]" "12 Datei" "21 Editor" "31 Grafik" "41 Sound" \
  "50 Einstellungen" "67 Info"; do
  col=${entry%% *} label=${entry#* }
  [ "$(cells 3 "$col" ${#label})" = "$label" ] ||
    fail "label $label not at column $col: '$(cells 3 "$col" ${#label})'"
done
bar="    [-]    Datei    Editor    Grafik    Sound    Einstellungen    Info"
[ "$(row 3)" = "$bar" ] || fail "menu bar row: '$(row 3)'"
# No current song in an empty home: the status row is a plain bar.
[ -z "$(row 25)" ] || fail "status row not empty: '$(row 25)'"
# No text field is being edited: the cursor is hidden from the start.
[ "$(e2e_tmux display-message -p -t "$e2e_session" '#{cursor_flag}')" = 0 ] ||
  fail "text cursor visible at the menu"

# Keypad Enter is Enter (tmux sends it as a line feed): it closes the Info box.
send M-i
wait_for "Ok" || fail "no Info box"
send KPEnter
wait_gone "Ok" || fail "keypad Enter did not close the Info box"
wait_for "Einstellungen" || fail "menu not back after the Info box"

# Esc on the bare menu asks; Esc in the question answers Abbruch: back to the menu.
send Escape
wait_for " wirklich beenden ? " || fail "no quit question"
screen_has "Programmende" || fail "quit question without its title"
screen_has " 'XKORDELA' " || fail "quit question without the program name"
send Escape
wait_gone "wirklich beenden" || fail "quit question stays after Esc"
wait_for "Einstellungen" || fail "menu not back after declining"
[ ! -e "$e2e_dir/rc" ] || fail "program ended although the question was declined"

# F12 means nothing on the bar: it ends the run there, on "[-]", which asks.
send F12
wait_for " wirklich beenden ? " || fail "F12 on the bare menu did not ask"
send Escape
wait_gone "wirklich beenden" || fail "quit question stays after Esc"

# Asked again, Enter answers Ja.
send Escape
wait_for " wirklich beenden ? " || fail "no quit question the second time"
send Enter
wait_for "AFTER" 10 || fail "program did not end on Ja"
[ "$(cat "$e2e_dir/rc")" = 0 ] || fail "exit status $(cat "$e2e_dir/rc"), not 0"
screen_has "AFTER 0" || fail "exit status not shown"

# The shell's own screen is back, not the program's picture.
screen_has "Einstellungen" && fail "menu bar still on screen after the end"
screen_has "XKORDELA" && fail "title row still on screen after the end"
flags=$(e2e_tmux display-message -p -t "$e2e_session" \
  '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}')
[ "$flags" = "0 0 0 0 1" ] ||
  fail "terminal modes after the end (alternate, any/button/sgr mouse, cursor): $flags"

# The tty is back in cooked mode.
tty_line=$(screen | grep '^TTY:') || fail "no tty modes printed"
for mode in icanon echo isig icrnl opost; do
  [[ " ${tty_line#TTY:} " == *" $mode "* ]] || fail "tty mode $mode off: $tty_line"
done

# Typing works like in any shell: echoed as typed, read as a line.
send -l "hallo"
wait_for "hallo" || fail "typed text not echoed"
send Enter
wait_for "GOT hallo" || fail "typed line not read"
wait_exit 5 || fail "shell after the program did not end"

#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The keys as a real xterm sends them: the program runs in an xterm
# (TERM=xterm, 80 x 25) on a virtual X server, and xdotool presses the keys
# on the X keyboard, so the bytes are the ones xterm itself makes of them
# (its Backspace, its Alt, its cursor and function keys in the modes the
# program switches on). Checked on the screen xterm prints on request and in
# the files the program writes: Alt+Backspace in the fingering editor and
# the archive browser; in Grafik the frets, < >, Einfg, Entf, Ctrl+K, the
# additions' . Ctrl+T ~ p m, Alt+Backspace and Ctrl+Y, Shift+Right and Left,
# F1 to F9, Ctrl+X, Ctrl+V, Ctrl+U and a digit on the numeric keypad.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
for tool in xterm Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x "$program" ] || fail "no program at $1"
modules=$(dirname "$program")

# A display of our own: Xvfb picks a free number and tells it.
: >"$e2e_dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$e2e_dir/display" \
  >"$e2e_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
xterm_pid=
x_cleanup() {
  if [ -n "$xterm_pid" ]; then kill "$xterm_pid" 2>/dev/null || true; fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  e2e_cleanup
}
trap x_cleanup EXIT
for _ in $(seq 50); do
  [ -s "$e2e_dir/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$e2e_dir/display" ] || { echo "SKIP: the X server did not start"; exit 77; }
export DISPLAY=:$(head -1 "$e2e_dir/display")
unset TMUX STY

# The screen is read the way xterm prints it: Ctrl+Shift+F12 (taken by
# xterm, never passed on) writes the screen as plain text into a file.
shots=$e2e_dir/shots
xterm_window=

# start: the program in a fresh xterm in $home.
start() {
  rm -f "$e2e_dir/status"
  mkdir -p "$shots"
  (cd "$home" && HOME=$home CUPS_SERVER=$e2e_dir/no-print-server exec xterm -tn xterm -geometry 80x25 \
    -xrm 'XTerm*printFileImmediate: '"$shots"'/screen' \
    -xrm 'XTerm*printAttributes: 0' \
    -xrm 'XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print-immediate()' \
    -e sh -c "'$program'; echo \$? >'$e2e_dir/status'") >"$e2e_dir/xterm.log" 2>&1 &
  xterm_pid=$!
  xterm_window=
  for _ in $(seq 100); do
    xterm_window=$(xdotool search --pid "$xterm_pid" 2>/dev/null | head -1) || true
    [ -n "$xterm_window" ] && break
    sleep 0.1
  done
  [ -n "$xterm_window" ] || fail "no xterm window"
  xdotool windowfocus --sync "$xterm_window" 2>/dev/null || fail "xterm not focused"
}

# key NAME...: X key presses (xdotool's names: alt+BackSpace, ctrl+k, F9).
key() {
  xdotool key --clearmodifiers "$@"
  sleep 0.1
}
# type TEXT: the text typed on the keyboard.
type_text() {
  xdotool type --clearmodifiers "$1"
  sleep 0.1
}

screen() {
  local file
  rm -f "$shots"/screen*
  xdotool key ctrl+shift+F12
  for _ in $(seq 50); do
    file=$(ls "$shots"/screen* 2>/dev/null | head -1) || true
    if [ -n "$file" ] && [ "$(wc -l <"$file")" -ge 25 ]; then
      cat "$file"
      return 0
    fi
    sleep 0.05
  done
  return 1
}
exited() { [ -e "$e2e_dir/status" ]; }
exit_status() { cat "$e2e_dir/status" 2>/dev/null || true; }


# --- Alt+Backspace in the fingering editor and the archive browser.
undo_song_folder "$home"
cp "$home/lied.git" "$e2e_dir/song-before.git"
cp "$home/liedarch.gat" "$e2e_dir/archive-before.gat"
start
wait_for "Einstellungen" 10 || fail "no menu bar in xterm"
key alt+e
wait_for "Griffauswahl" || fail "Alt+E did not open the fingering dialog"
key F6
wait_for "Griff-Nr. 2" || fail "F6 did not delete fingering 1"
key alt+BackSpace
wait_for " Löschen von Griff 1 zurückgenommen " || fail "Alt+Backspace did not reach the editor"
key Return
wait_for "Griff-Nr. 1" || fail "the fingering brought back is not proposed"
key Escape
wait_for "Einstellungen" || fail "Esc did not leave the editor"
cmp "$e2e_dir/song-before.git" "$home/lied.git" ||
  fail "the song file does not hold the fingering brought back: $(od -c "$home/lied.git")"
# The song removed from the archive comes back from the browser's notice.
key alt+d v
wait_for " Lied auswählen " || fail "no archive list"
key Return
wait_for "gewählte Datei ..." || fail "no detail screen"
key F8
wait_gone "gewählte Datei ..." || fail "F8 did not remove the song"
key alt+d v
wait_for "Es sind keine Lieder" || fail "no notice of an empty archive"
key alt+BackSpace
wait_for " Entfernen von lied zurückgenommen " || fail "Alt+Backspace did not reach the browser"
key Return
wait_for "lied     * Zum Zurueckholen" || fail "the song is not listed again"
cmp "$e2e_dir/archive-before.gat" "$home/liedarch.gat" ||
  fail "archive not as before: $(od -c "$home/liedarch.gat")"
key Escape
wait_for "Einstellungen" || fail "menu not back"
key Escape
wait_for " wirklich beenden ? " || fail "no quit question"
key Return
wait_for_exit() {
  local waited=0
  while [ "$waited" -lt 100 ]; do
    exited && return 0
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}
wait_for_exit || fail "program did not end"
[ "$(exit_status)" = 0 ] || fail "exit status '$(exit_status)'"
wait "$xterm_pid" 2>/dev/null || true
xterm_pid=

# --- Grafik's writing keys, in a fresh folder with an empty song.
rm -rf "$home"
mkdir "$home"
ln -s "$modules/ziridavi-grafik" "$home/kordela3.pbc"
printf '%-8s%-40s' lied "Neues Lied" >"$home/liedarch.gat"
printf '%-8s%-40s' lied "Neues Lied" >"$home/aktlied.gat"
: >"$home/lied.git"
start
wait_for "Einstellungen" 10 || fail "no menu bar in xterm"
key alt+g
wait_for "Griff 1 von 1" 10 || fail "an empty song is not opened for writing"
type_text T
wait_for "Saite" || fail "T did not show the tablature"
# x32010 by its frets from string 1 down.
for k in 0 Down 1 Down 0 Down 2 Down 3; do key "$k"; done
wait_for "Griff 1 von 1 : E5 C5 G4 E4 C4" || fail "the C chord typed by fret is not there"
key Insert
wait_for "Griff 2 von 2 :   Dauer" || fail "Einfg made no new fingering"
key ctrl+k
wait_for "Akkord : _" || fail "Ctrl+K opened no chord field"
type_text Am
key Return
wait_for "Griff 2 von 2 : E5 C5 A4 E4 A3" || fail "Am by name is not x02210"
# A melody note: fret 5 on string 6 is the A that string 5 sounds open; >
# moves it there.
key Insert
wait_for "Griff 3 von 3 :   Dauer" || fail "Einfg made no third fingering"
# Typed on the numeric keypad, which the program's keypad mode turns into
# ESC O u in xterm.
key Down
key KP_5
wait_for "Griff 3 von 3 : A3 " || fail "fret 5 on string 6 is not A3"
wait_for "E───────────────5───╨" || fail "the A3 is not at fret 5 on string 6"
key greater
wait_for "A─────3────0────0───╫" || fail "> did not move the A3 to string 5, open"
# (the cursor went along to string 5)
# Entf removes it, Alt+Backspace brings it back, Ctrl+Y removes it again,
# and Alt+Backspace once more brings it back.
key Delete
wait_for "Griff 3 von 3 :   Dauer" || fail "Entf did not remove the note on string 5"
key alt+BackSpace
wait_for "Griff 3 von 3 : A3 " || fail "Alt+Backspace did not take the removal back"
key ctrl+y
wait_for "Griff 3 von 3 :   Dauer" || fail "Ctrl+Y did not remove the note again"
key alt+BackSpace
wait_for "Griff 3 von 3 : A3 " || fail "Alt+Backspace did not bring the note back again"
# The additions' keys: dotted, a rest after it, held into the next, a
# triplet; two steps taken back (triplet and tie) and one done again (the
# tie). m opens its dialog, Esc closes it.
key period p asciitilde ctrl+t alt+BackSpace alt+BackSpace ctrl+y
key m
wait_for "Takt, Vorzeichen, Auftakt" || fail "m did not open its dialog"
key Escape
wait_gone "Takt, Vorzeichen, Auftakt" || fail "Esc did not close the metre dialog"
key F1
wait_for "Esc schließt die Hilfe" || fail "F1 showed no help"
key Escape
wait_gone "Esc schließt die Hilfe" || fail "Esc did not close the help"
key F5
wait_for "Sprung zu Griff : _" || fail "F5 asked for no number"
type_text 1
key Return
wait_for "Griff 1 von 3 : E5 C5 G4 E4 C4" || fail "F5 1 Enter did not jump to fingering 1"
key F7
wait_for "Bereich 1-1" || fail "F7 started no range"
key shift+Right
wait_for "Bereich 1-2" || fail "Shift+Right did not widen the range"
key shift+Left
wait_for "Bereich 1-1" || fail "Shift+Left did not narrow the range"
key shift+Right
wait_for "Bereich 1-2" || fail "Shift+Right did not widen the range again"
key F8
wait_for "2 Griff(e) kopiert" || fail "F8 did not copy the range"
key End
wait_for "Griff 3 von 3 : A3 " || fail "Ende did not go to the last fingering"
key ctrl+v
wait_for "Griff 5 von 5 : E5 C5 A4 E4 A3" || fail "Ctrl+V did not paste the two fingerings after the cursor"
key ctrl+x
wait_for "Griff 4 von 4 : E5 C5 G4 E4 C4" || fail "Ctrl+X did not cut the fingering"
key F9
wait_for "Griff 5 von 5 : E5 C5 G4 E4 C4" || fail "F9 made no copy"
key F6
wait_for "Griff 4 von 4 : E5 C5 G4 E4 C4" || fail "F6 did not delete the copy"
key Home ctrl+u
wait_for "Lied transponieren, Halbtöne : _" || fail "Ctrl+U asked for no semitones"
type_text +2
key Return
wait_for "Griff 1 von 4 : Fis5 D5 A4 Fis4 D4" || fail "Ctrl+U +2 did not make the C a D"
key F3
wait_for "lied.musicxml" 30 || fail "F3 wrote no MusicXML"
key Return
wait_gone "lied.musicxml" || fail "the MusicXML notice stays"
key F2
wait_for "lied.pdf" 120 || fail "F2 wrote no PDF and said nothing"
key Return
wait_gone "lied.pdf" || fail "the PDF notice stays"
key F4
# No printer here: the job is made and the box says where the PDF stands.
wait_for "lied.pdf steht in" 120 || fail "F4 did not print"
key Return
wait_gone "lied.pdf steht in" || fail "the printing notice stays"
key Escape
wait_for "Änderungen speichern ?" || fail "Esc with changes does not ask"
key Return
wait_for "Einstellungen" 10 || fail "main program not back after saving"
[ "$(wc -c <"$home/lied.git")" = $((5 * 36)) ] ||
  fail "the song file does not hold four fingerings and the end entry"
for line in "griff 3 punktiert" "griff 3 pause 1/4" "griff 3 bindung"; do
  grep -qx "$line" "$home/lied.zus" || fail "no '$line' in the additions file: $(cat "$home/lied.zus")"
done
grep -q "triole" "$home/lied.zus" && fail "the triplet taken back is in the additions file"
grep -q "<step>F</step>" "$home/lied.musicxml" || fail "the MusicXML does not hold the song transposed"
key Escape
wait_for " wirklich beenden ? " || fail "no quit question"
key Return
wait_for_exit || fail "program did not end"
[ "$(exit_status)" = 0 ] || fail "exit status '$(exit_status)'"

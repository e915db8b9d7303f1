#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The built program's command line as a shell sees it: what goes to which
# stream, the exit codes, and that nothing is made where nothing should be.
# Usage: test_command_line.sh PROGRAM
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/zd-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
mkdir "$work/home"
cd "$work/home"

# run ARGS...: runs the program with stdin from /dev/null; sets $out, $err, $rc.
run() {
  rc=0
  "$program" "$@" </dev/null >"$work/out" 2>"$work/err" || rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
# nothing_made: the current folder is still empty.
nothing_made() { [ -z "$(ls -A "$work/home")" ] || fail "$1 made files: $(ls -A "$work/home")"; }

run --help
[ "$rc" = 0 ] || fail "--help exit $rc"
[[ "$out" == "Aufruf: ziridavi "* ]] || fail "--help output: $out"
[ -z "$err" ] || fail "--help wrote to stderr: $err"
nothing_made --help

# German letters as they are under a UTF-8 locale, spelled in ASCII under
# the C locale (where the terminal could not show them); the same for the
# modules beside the program.
for prog in "$program" "$(dirname "$program")/ziridavi-grafik" "$(dirname "$program")/ziridavi-drucker"; do
  utf8=$(LC_ALL=C.UTF-8 "$prog" --help </dev/null)
  ascii=$(LC_ALL=C "$prog" --help </dev/null)
  grep -q 'für' <<<"$utf8" || fail "$(basename "$prog") --help under C.UTF-8 without ü: $utf8"
  grep -q 'fuer' <<<"$ascii" || fail "$(basename "$prog") --help under C without fuer: $ascii"
  ! LC_ALL=C grep -q '[^ -~]' <<<"$ascii" || fail "$(basename "$prog") --help under C is not ASCII: $ascii"
  [ "$(LC_ALL=C.UTF-8 "$prog" --version </dev/null | grep Freie -i)" = \
    "Dies ist freie Software: Sie dürfen sie verändern und weitergeben." ] ||
    fail "$(basename "$prog") --version under C.UTF-8"
done

run -h
[ "$rc" = 0 ] && [[ "$out" == "Aufruf: "* ]] || fail "-h: exit $rc, $out"

run --version
[ "$rc" = 0 ] || fail "--version exit $rc"
[[ "$(head -n 1 <<<"$out")" =~ ^ziridavi\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version output: '$out'"
grep -qx 'Copyright (C) 2026 The ziridavi developers' <<<"$out" || fail "--version without the copyright: '$out'"
grep -q 'GNU GPL Version 3 oder neuer (GPL-3.0-or-later)' <<<"$out" || fail "--version without the licence: '$out'"
[ -z "$err" ] || fail "--version wrote to stderr: $err"
nothing_made --version

for bad in --bogus -x "--mouse --maus"; do
  # shellcheck disable=SC2086
  run $bad
  [ "$rc" = 2 ] || fail "$bad: exit $rc, not 2"
  [ -z "$out" ] || fail "$bad wrote to stdout: $out"
  [[ "$err" == "ziridavi: unbekannte Option: "*$'\n'"Aufruf: ziridavi "* ]] || fail "$bad: stderr $err"
  nothing_made "$bad"
done

run "$work/fehlt"
[ "$rc" = 2 ] || fail "missing DIR: exit $rc, not 2"
[ "$err" = "ziridavi: $work/fehlt: Verzeichnis gibt es nicht" ] || fail "missing DIR: '$err'"
[ ! -e "$work/fehlt" ] || fail "missing DIR was made"
nothing_made "a missing DIR"

echo x >"$work/datei"
run "$work/datei"
[ "$rc" = 2 ] || fail "DIR that is a file: exit $rc, not 2"
[ "$err" = "ziridavi: $work/datei: ist kein Verzeichnis" ] || fail "DIR that is a file: '$err'"
[ "$(cat "$work/datei")" = x ] || fail "the file named as DIR changed"

# Not a terminal: refused before any file is made, even with a good DIR.
mkdir "$work/lieder"
run "$work/lieder"
[ "$rc" = 1 ] || fail "no terminal: exit $rc, not 1"
[ "$(LC_ALL=C.UTF-8 "$program" "$work/lieder" </dev/null 2>&1)" = "ziridavi: Ein- und Ausgabe müssen ein Terminal sein" ] ||
  fail "no terminal under C.UTF-8: $(LC_ALL=C.UTF-8 "$program" "$work/lieder" </dev/null 2>&1)"
[ "$(LC_ALL=C "$program" "$work/lieder" </dev/null 2>&1)" = "ziridavi: Ein- und Ausgabe muessen ein Terminal sein" ] ||
  fail "no terminal under C: $(LC_ALL=C "$program" "$work/lieder" </dev/null 2>&1)"
[ -z "$(ls -A "$work/lieder")" ] || fail "files made without a terminal: $(ls -A "$work/lieder")"

# A terminal that cannot place the cursor is refused like an unknown one.
# script(1) gives the program a pseudo-terminal.
for term in dumb no-such-terminal; do
  rc=0
  TERM=$term timeout 30 script -qec "'$program' '$work/lieder'" /dev/null >"$work/out" 2>&1 </dev/null || rc=$?
  [ "$rc" = 1 ] || fail "TERM=$term: exit $rc, not 1: $(cat "$work/out")"
  grep -q "ziridavi: .*$term" "$work/out" || fail "TERM=$term: message $(cat "$work/out")"
  [ -z "$(ls -A "$work/lieder")" ] || fail "TERM=$term made files: $(ls -A "$work/lieder")"
done
grep -q "kann den Cursor nicht setzen" <(TERM=dumb timeout 30 script -qec "'$program'" /dev/null </dev/null) ||
  fail "TERM=dumb: no reason given"

# --setup makes the folder and links the modules next to the program.
run --setup "$work/neu/lieder"
[ "$rc" = 0 ] || fail "--setup exit $rc: $err"
for pair in kordela3.pbc:ziridavi-grafik kordela4.pbc:ziridavi-sound zivuvevu.pbc:ziridavi-drucker; do
  link=$work/neu/lieder/${pair%%:*}
  [ "$(readlink "$link")" = "$(dirname "$program")/${pair#*:}" ] ||
    fail "$link points to '$(readlink "$link")'"
  [[ "$out" == *"$link -> "* ]] || fail "--setup did not say it made $link: $out"
done
nothing_made --setup

# --import: a wrong call is status 2, a file that cannot be read 1, and
# neither writes anything.
for bad in "--import" "--part 1" "--import x.mid --staff 0" "--import x.mid a b c"; do
  # shellcheck disable=SC2086
  run $bad
  [ "$rc" = 2 ] || fail "$bad: exit $rc, not 2: $err"
  nothing_made "$bad"
done
run --import fehlt.mid
[ "$rc" = 1 ] && [[ "$err" == "ziridavi: fehlt.mid: Datei gibt es nicht" ]] || fail "missing import file: $rc $err"
nothing_made "a missing import file"

# A song written as MIDI by the sound module comes back with the same
# notes and values: written, then brought into another folder.
mkdir "$work/midi" "$work/zurueck"
# record POSITION SIGN DURATION KIND DURATIONKIND: one note as the editor
# writes it. MIDI has no spelling: the notes are naturals and sharps, as an
# import of MIDI spells them in C.
record() { printf '%3s 0  0  0  0 %-5s%-4s%2s 0 0 0 0%2s' " $1" "$2" "$3" " $4" " $5"; }
{ record 20 '' 1/4 1 3; record 18 '#' 1/8 2 4; record 17 '' 1/8 1 4; record 15 '' 1/2 1 2; record 21 '' 1/1 1 1; } >"$work/midi/lied.git"
printf '%-8s%-40s' lied "Ein Lied" >"$work/midi/aktlied.gat"
(cd "$work/midi" && "$(dirname "$program")/ziridavi-sound" --midi lied.mid </dev/null) || fail "no MIDI to import"
# The file's path is taken from where the command was given, not from -C.
cd "$work/midi"
run -C "$work/zurueck" --import lied.mid zurueck "Zurück"
cd "$work/home"
[ "$rc" = 0 ] || fail "--import of our own MIDI: exit $rc: $err"
[ "$(head -c 180 "$work/zurueck/zurueck.git")" = "$(head -c 180 "$work/midi/lied.git")" ] ||
  fail "the MIDI came back as $(head -c 180 "$work/zurueck/zurueck.git" | od -c | head -5)"
[[ "$out" == *"Lied zurueck (\"Zurück\") mit 5 Griffen aufgenommen"* ]] || fail "--import said: $out"
[ "$(head -c 8 "$work/zurueck/liedarch.gat")" = "zurueck " ] || fail "no archive entry"
# A name that has a song is refused.
run -C "$work/zurueck" --import "$work/midi/lied.mid" zurueck
[ "$rc" = 1 ] && [[ "$err" == *"gibt es schon"* ]] || fail "a second import of the name: $rc $err"


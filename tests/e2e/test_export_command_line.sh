#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The modules' exports without a terminal: ziridavi-grafik --musicxml,
# --pdf and --ly; --help and --version of all three modules; a target that
# is a song file or a FIFO refused with one line; and every signal that
# ends an export (Ctrl-C, SIGTERM, a hang-up, a file size limit) answered
# with one line, the exit status 128 + the signal, and nothing left behind.
source "$(dirname "$0")/lib.sh"
bin=$(cd "$(dirname "$1")" && pwd)
sound=$bin/ziridavi-sound
grafik=$bin/ziridavi-grafik
drucker=$bin/ziridavi-drucker
out=$e2e_dir/out
export TMPDIR=$e2e_dir/tmp
mkdir "$TMPDIR"

# fingering POSITION DURATION: one record of a song file.
fingering() { printf '%3s%3s%3s%3s%3s     %-4s 1 0 0 0 0 3' " $1" ' 0' ' 0' ' 0' ' 0' "$2"; }

cd "$home"
printf '%-8s%-40s' lied "Ein Lied" >aktlied.gat
{ fingering 21 1/4; fingering 18 1/8; fingering 16 1/2; } >lied.git
song=$(cat lied.git)

# --help and --version: exit 0 on standard output, no terminal needed.
for module in "$sound" "$grafik" "$drucker"; do
  name=$(basename "$module")
  for option in --help -h; do
    TERM=dumb "$module" "$option" </dev/null >"$out" 2>&1 || fail "$name $option failed: $(cat "$out")"
    head -1 "$out" | grep -q "^Aufruf: $name" || fail "$name $option: $(cat "$out")"
  done
  for option in --version -V; do
    TERM=dumb "$module" "$option" </dev/null >"$out" 2>&1 || fail "$name $option failed: $(cat "$out")"
    grep -Eq "^$name [0-9]" "$out" || fail "$name $option: $(cat "$out")"
  done
done
grep -q -- "--musicxml DATEI" <("$grafik" --help) || fail "grafik --help lacks its exports"

# The three exports of the graphics module.
"$grafik" --musicxml lied.musicxml </dev/null >"$out" 2>&1 || fail "--musicxml failed: $(cat "$out")"
grep -q "<score-partwise" lied.musicxml || fail "no MusicXML written"
"$grafik" --ly lied.ly </dev/null >"$out" 2>&1 || fail "--ly failed: $(cat "$out")"
grep -q '\\version' lied.ly || fail "no LilyPond source written"
# The tablature in the tuning the graphics module keeps: Drop D, capo 2.
printf ' 2  2' >stimmung.gat
"$grafik" --ly lied.ly </dev/null >"$out" 2>&1 || fail "--ly with a tuning failed: $(cat "$out")"
grep -q "stringTuning <e, b, e a cis' fis'>" lied.ly || fail "the tablature ignores the tuning kept"
"$grafik" --musicxml lied.musicxml </dev/null >"$out" 2>&1 || fail "--musicxml with a tuning failed"
grep -q "<capo>2</capo>" lied.musicxml || fail "MusicXML without the capo kept"
rm stimmung.gat
if command -v lilypond >/dev/null; then
  "$grafik" --pdf "$e2e_dir/lied.pdf" </dev/null >"$out" 2>&1 || fail "--pdf failed: $(cat "$out")"
  [ "$(head -c 5 "$e2e_dir/lied.pdf")" = "%PDF-" ] || fail "no PDF written"
  if command -v pdfinfo >/dev/null; then
    pdfinfo "$e2e_dir/lied.pdf" | grep -q "^Pages: *1" || fail "PDF not readable"
  fi
  [ -z "$(ls -A "$TMPDIR")" ] || fail "LilyPond's folder left: $(ls -A "$TMPDIR")"
fi

# expect_refusal STATUS TEXT COMMAND...: one line with TEXT, that status,
# and the folder as it was.
expect_refusal() {
  local want=$1 text=$2 status=0 before
  shift 2
  before=$(ls -la --time-style=+ "$home" | md5sum)
  "$@" </dev/null >"$out" 2>&1 || status=$?
  [ "$status" = "$want" ] || fail "$*: exit status $status: $(cat "$out")"
  [ "$(wc -l <"$out")" = 1 ] || fail "$*: not one line: $(cat "$out")"
  grep -q "$text" "$out" || fail "$*: $(cat "$out")"
  [ "$(ls -la --time-style=+ "$home" | md5sum)" = "$before" ] || fail "$*: the folder changed: $(ls -la "$home")"
}
mkfifo rohr.mid
expect_refusal 1 "lied.git nicht geschrieben: Datei des Liederarchivs" "$sound" --midi lied.git
expect_refusal 1 "lied.git nicht geschrieben: Datei des Liederarchivs" "$grafik" --musicxml lied.git
expect_refusal 1 "rohr.mid nicht geschrieben: keine gewöhnliche Datei" "$sound" --midi rohr.mid
expect_refusal 1 "rohr.mid nicht geschrieben: keine gewöhnliche Datei" "$grafik" --pdf rohr.mid
expect_refusal 1 "Aufruf: ziridavi-grafik" "$grafik" --mp3 lied.mp3
expect_refusal 1 "unbekannte Option: --mouse" "$drucker" --mouse
[ "$(cat lied.git)" = "$song" ] || fail "the song file changed"
rm rohr.mid lied.musicxml lied.ly

# A gap: the song ends at the empty fingering, the export is written and
# says so on one line; the fingerings behind it are not in the file.
{ fingering 21 1/4; fingering 0 "    "; fingering 18 1/8; fingering 16 1/2; } >lied.git
for export in "$sound --midi lied.mid" "$grafik --musicxml lied.musicxml"; do
  # shellcheck disable=SC2086
  $export </dev/null >"$out" 2>&1 || fail "$export with a gap failed: $(cat "$out")"
  [ "$(wc -l <"$out")" = 1 ] || fail "$export: not one line: $(cat "$out")"
  grep -q "Griff 2 ist leer: 2 Griffe danach gehören nicht zum Lied" "$out" || fail "$export: $(cat "$out")"
done
# Once in the notes' part, once on the tablature.
[ "$(grep -c "<pitch>" lied.musicxml)" = 2 ] || fail "the MusicXML holds more than the song: $(grep -c "<pitch>" lied.musicxml)"
printf '%s' "$song" >lied.git
rm lied.mid lied.musicxml

# A long song, so that the export is still at work when the signal comes.
for _ in $(seq 400); do fingering 21 1/1; done >lang.git
printf '%-8s%-40s' lang "Ein langes Lied" >aktlied.gat

# writing PID: true once the process holds a file of the folder open for
# writing (the export has begun).
writing() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    case $(readlink "$fd" 2>/dev/null) in "$home"/*) ;; *) continue ;; esac
    local flags
    flags=$(awk '/^flags:/ { print $2 }' /proc/"$1"/fdinfo/"${fd##*/}" 2>/dev/null) || continue
    [ -n "$flags" ] && (((8#$flags & 3) != 0)) && return 0
  done
  return 1
}

# child_of PID: true once the process has started a child (LilyPond).
child_of() { [ -n "$(ps -o pid= --ppid "$1" 2>/dev/null)" ]; }

# interrupt SIGNAL READY COMMAND...: starts the export, sends the signal as
# soon as READY says it is at work, and checks how it ended.
interrupt() {
  local signal=$1 ready=$2 status=0 pid tries=0 before
  shift 2
  before=$(ls -A "$home")
  "$@" </dev/null >"$out" 2>&1 &
  pid=$!
  until "$ready" "$pid"; do
    kill -0 "$pid" 2>/dev/null || fail "$*: ended before the signal: $(cat "$out")"
    ((++tries < 3000)) || fail "$*: never began to write"
    sleep 0.01
  done
  kill -s "$signal" "$pid"
  wait "$pid" || status=$?
  local number
  number=$(kill -l "$signal")
  [ "$status" = $((128 + number)) ] || fail "$* after SIG$signal: exit status $status: $(cat "$out")"
  [ "$(wc -l <"$out")" = 1 ] || fail "$* after SIG$signal: not one line: $(cat "$out")"
  grep -q "beendet durch Signal $number" "$out" || fail "$* after SIG$signal: $(cat "$out")"
  [ "$(ls -A "$home")" = "$before" ] || fail "$* after SIG$signal left: $(ls -A "$home")"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$* after SIG$signal left in TMPDIR: $(ls -A "$TMPDIR")"
}
for signal in INT TERM HUP; do
  interrupt "$signal" writing "$sound" --wav lang.wav
done
if command -v lilypond >/dev/null; then
  interrupt TERM child_of "$grafik" --pdf lang.pdf
fi

# A file size limit: SIGXFSZ, then the same.
status=0
before=$(ls -A "$home")
(ulimit -f 100 && exec "$sound" --wav lang.wav) </dev/null >"$out" 2>&1 || status=$?
[ "$status" = $((128 + $(kill -l XFSZ))) ] || fail "ulimit -f: exit status $status: $(cat "$out")"
[ "$(wc -l <"$out")" = 1 ] && grep -q "beendet durch Signal $(kill -l XFSZ)" "$out" ||
  fail "ulimit -f: $(cat "$out")"
[ "$(ls -A "$home")" = "$before" ] || fail "ulimit -f left: $(ls -A "$home")"
exit 0

#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# One journey through the main screens (the menu, a pull-down, the song
# list, the song's screen, the editor's staff, Grafik, Sound, the question
# at the end) in tmux under several terminal types and inside GNU screen:
# after every key the pane must read exactly as the headless machine's
# screen after the same keys. A terminal that drops or repeats what it
# should not (a repeat of a character it cannot repeat, a line-drawing
# sequence it lacks) shows up as a row that differs.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

build=$(cd "$(dirname "$1")" && pwd)
program=$build/$(basename "$1")
headless=$build/headless_screens
[ -x "$headless" ] || fail "no headless_screens next to the program"

keys=(M-d v Enter F9 M-e F8 Escape Escape M-g Escape M-s Escape Escape Enter)

# The song folder: the modules linked in as the main program starts them,
# one song of three fingerings in the archive.
prepare() {
  ln -s "$build/ziridavi-grafik" "$1/kordela3.pbc"
  ln -s "$build/ziridavi-sound" "$1/kordela4.pbc"
  printf '%-8s%-40s' lied "Ein Lied" >"$1/liedarch.gat"
  printf '%-3s%-3s%-3s%-3s%-3s%-5s%-4s%s' " 19" " 17" " 15" " 0" " 0" "" "1/2" " 0 0 0 0 0 0" \
    " 14" " 0" " 0" " 0" " 0" "#" "1/4" " 0 0 0 0 0 0" \
    " 21" " 0" " 0" " 0" " 0" "" "" " 0 0 0 0 0 0" >"$1/lied.git"
}

# expect LOCALE: the screens the headless machine shows in the locale:
# expected/0 at the start, then one after each key (the last key ends the
# program and has none); all of them in the file screens.
expect() {
  rm -rf "$e2e_dir/headless-home" "$e2e_dir/expected"
  mkdir "$e2e_dir/headless-home" "$e2e_dir/expected"
  prepare "$e2e_dir/headless-home"
  LC_ALL=$1 "$headless" "$e2e_dir/headless-home" "${keys[@]}" >"$e2e_dir/screens" ||
    fail "headless run failed"
  awk -v dir="$e2e_dir/expected" '/^== /{file = dir "/" n++; next} {print > file}' \
    "$e2e_dir/screens"
  local screens
  screens=$(ls "$e2e_dir/expected" | wc -l)
  [ "$screens" = "${#keys[@]}" ] || fail "headless run made $screens screens for ${#keys[@]} keys"
}
expect C.UTF-8
# The journey must really pass the screens it is meant to test.
for text in "Datei ..." "Lied auswählen" "gewählte Datei" "Griffauswahl" "Griff-Nr. 1 (" \
  "Grafik :  das Lied als Noten" "Sound :  das Lied anhören" "wirklich beenden"; do
  grep -qF "$text" "$e2e_dir/screens" || fail "the journey never shows '$text'"
done

# wait_screen N: true as soon as the pane reads as expected screen N.
wait_screen() {
  local waited=0
  while [ "$waited" -lt 100 ]; do
    if screen | sed 's/ *$//' | cmp -s - "$e2e_dir/expected/$1"; then return 0; fi
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

# journey WHERE: the keys one by one, each screen compared; then the end.
journey() {
  local i
  wait_screen 0 || mismatch "$1" 0 "the start"
  for ((i = 0; i < ${#keys[@]}; i++)); do
    send "${keys[$i]}"
    [ "$i" -lt "$((${#keys[@]} - 1))" ] || break
    wait_screen "$((i + 1))" || mismatch "$1" "$((i + 1))" "${keys[$i]}"
  done
  wait_exit 10 || fail "$1: the program did not end"
  [ "$(exit_status)" = 0 ] || fail "$1: exit status '$(exit_status)'"
}

mismatch() {
  echo "--- $1: screen $2 (after $3) differs from the headless one:" >&2
  screen | sed 's/ *$//' | diff "$e2e_dir/expected/$2" - >&2 || true
  fail "$1: screen after $3"
}

# run_under TERM [LOCALE]: a fresh song folder and the program under TERM
# (and the locale, C.UTF-8 unless named), in a new tmux server.
run_under() {
  local term=$1 locale=${2:-C.UTF-8}
  e2e_tmux kill-server 2>/dev/null || true
  rm -rf "$home"
  mkdir "$home"
  prepare "$home"
  printf '#!/bin/sh\nLC_ALL=%s TERM=%s exec "%s"\n' "$locale" "$term" "$program" >"$e2e_dir/under.sh"
  chmod +x "$e2e_dir/under.sh"
  start "$e2e_dir/under.sh"
  journey "TERM=$term LC_ALL=$locale"
}

tested=()
for term in xterm-256color xterm tmux-256color screen-256color vt100 linux; do
  if ! infocmp "$term" >/dev/null 2>&1; then
    echo "no terminfo entry for $term here: left out"
    continue
  fi
  run_under "$term"
  tested+=("$term")
done

if command -v screen >/dev/null; then
  screens_dir=$e2e_dir/screens.d
  mkdir -m 700 "$screens_dir"
  printf 'autodetach off\nstartup_message off\n' >"$e2e_dir/screenrc"
  trap 'SCREENDIR=$screens_dir screen -S zd-journey -X quit >/dev/null 2>&1 || true; e2e_cleanup' EXIT
  e2e_tmux kill-server 2>/dev/null || true
  rm -rf "$home"
  mkdir "$home"
  prepare "$home"
  cat >"$e2e_dir/in_screen.sh" <<EOF_WRAP
#!/bin/sh
SCREENDIR='$screens_dir' exec screen -c '$e2e_dir/screenrc' -S zd-journey '$program'
EOF_WRAP
  chmod +x "$e2e_dir/in_screen.sh"
  start "$e2e_dir/in_screen.sh"
  journey "GNU screen"
  tested+=("GNU screen")
else
  echo "GNU screen is not installed: left out"
fi

# In the C locale frames come from the line-drawing set (tmux reads them
# back as its letters); the score's and the staff's note heads are plain
# ASCII: a star on a line, an o in the space under it, <> on the staff.
expect C
grep -q 'q\*q' "$e2e_dir/screens" || fail "C locale: no * head on a score line"
grep -q '#oq' "$e2e_dir/screens" || fail "C locale: no o head in a score space"
grep -q -- '<>--' "$e2e_dir/screens" || fail "C locale: no <> head on the staff"
run_under xterm-256color C
tested+=("xterm-256color in the C locale")
echo "same screens as headless under: ${tested[*]}"

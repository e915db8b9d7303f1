#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The installed program finds its companions: installed into a fresh
# prefix and started from PATH in an empty song folder, with no set-up,
# Grafik, Sound and Druckerparameter start the modules installed beside it
# and come back; the folder gets no module links. Where the installed
# module is missing the menu entry ends with error 53; a module of the
# menu's name in the song folder runs only when the user asks for it.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
build=$(cd "$(dirname "$1")" && pwd)
command -v cmake >/dev/null || { echo "SKIP: cmake is not installed"; exit 77; }

prefix=$e2e_dir/prefix
cmake --install "$build" --prefix "$prefix" >"$e2e_dir/install.log" 2>&1 ||
  { cat "$e2e_dir/install.log" >&2; fail "cmake --install into a temporary prefix failed"; }
for program in ziridavi ziridavi-grafik ziridavi-sound ziridavi-drucker; do
  [ -x "$prefix/bin/$program" ] || fail "not installed: bin/$program"
done
# Started as a user starts it: by its name, found in PATH.
printf '#!/bin/sh\nPATH=%q:"$PATH" exec ziridavi\n' "$prefix/bin" >"$e2e_dir/from_path.sh"
chmod +x "$e2e_dir/from_path.sh"
# No print server answers: the printer module offers only the PDF file.
e2e_env=(CUPS_SERVER=127.0.0.1:9)

# A current song of one fingering; nothing else in the folder.
current_song() {
  printf '%-8s%-40s' lied "Ein Lied" >"$1/aktlied.gat"
  printf '%s' ' 21' ' 0 ' ' 0 ' ' 0 ' ' 0 ' '     ' '1/4 ' ' 1' ' 0' ' 0' ' 0' ' 0' ' 3' >"$1/lied.git"
}
main_menu="Noten auf Kordelagriffe"

start "$e2e_dir/from_path.sh" current_song
wait_for "$main_menu" || fail "no main menu"
send M-g
wait_for "das Lied als Noten" 10 || fail "Grafik did not start from the installed companion"
send Escape
wait_for "$main_menu" 10 || fail "main program not back from Grafik"
send M-s
wait_for "das Lied anhören" 10 || fail "Sound did not start from the installed companion"
send Escape
wait_for "$main_menu" 10 || fail "main program not back from Sound"
send M-n
wait_for "Druckerparameter" || fail "no settings menu"
send d
wait_for "PDF-Datei" 10 || fail "Druckerparameter did not start from the installed companion"
send Escape
wait_for "$main_menu" 10 || fail "main program not back from Druckerparameter"
links=$(find "$home" -name '*.pbc')
[ -z "$links" ] || fail "module files were made in the song folder: $links"

# Without the installed sound module: error 53.
rm "$prefix/bin/ziridavi-sound"
send M-s
wait_for "Fehlercode :   53" 10 || fail "no error 53 without any sound module"
wait_exit 10 || fail "program did not end after the error box"
[ "$(exit_status)" = 1 ] || fail "exit status after error 53: '$(exit_status)'"

# A module of the menu's name in the song folder (sent along with songs)
# does not run by itself: the installed Grafik does. Asked for by the
# setting, it runs; one that is no Linux program (a DOS program, with the x
# bit or without, a folder of that name) gets a notice, then the installed
# Grafik runs.
e2e_tmux kill-server 2>/dev/null || true
printf '#!/bin/sh\necho eigenes >"$PWD/eigenes-modul"\n' >"$home/kordela3.pbc"
chmod +x "$home/kordela3.pbc"
start "$e2e_dir/from_path.sh"
wait_for "$main_menu" || fail "no main menu the second time"
send M-g
wait_for "das Lied als Noten" 10 || fail "the installed Grafik did not run beside a foreign module"
[ ! -e "$home/eigenes-modul" ] || fail "the folder's module ran without being asked for"
e2e_tmux kill-server 2>/dev/null || true

e2e_env=(CUPS_SERVER=127.0.0.1:9 ZIRIDAVI_FOLDER_MODULES=1)
start "$e2e_dir/from_path.sh"
wait_for "$main_menu" || fail "no main menu with the folder's modules asked for"
send M-g
wait_exit 10 || fail "the folder's own module did not run when asked for"
[ "$(cat "$home/eigenes-modul" 2>/dev/null)" = eigenes ] || fail "the installed Grafik ran, not the folder's own"
e2e_tmux kill-server 2>/dev/null || true

# dos_program MODE: a DOS executable of the module's name.
dos_program() { rm -rf "$home/kordela3.pbc"; printf 'MZ\x90\x00\x03\x00' >"$home/kordela3.pbc"; chmod "$1" "$home/kordela3.pbc"; }
folder() { rm -rf "$home/kordela3.pbc"; mkdir "$home/kordela3.pbc"; }
for make in "dos_program 755" "dos_program 644" folder; do
  $make
  start "$e2e_dir/from_path.sh"
  wait_for "$main_menu" || fail "$make: no main menu"
  send M-g
  wait_for "kordela3.pbc im Liedordner ist nicht startbar," 10 || fail "$make: no notice"
  screen_has "es startet ziridavi-grafik" || fail "$make: the notice does not name the companion"
  send Enter
  wait_for "das Lied als Noten" 10 || fail "$make: the installed Grafik did not run after the notice"
  e2e_tmux kill-server 2>/dev/null || true
done

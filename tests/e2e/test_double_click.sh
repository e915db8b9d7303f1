#!/usr/bin/env bash
# A quick double-click on a line of the archive list picks that song once:
# the detail screen opens and the second press does not remove the entry
# under it; a single click there later still does.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

ten_songs() {
  local k
  for k in 1 2 3 4 5 6 7 8 9 10; do printf '%-8s%-40s' "lied$k" "Text $k"; done >"$1/liedarch.gat"
}

# double_click ROW COL: press, release, press, release, sent at once as a
# fast hand makes them.
double_click() {
  local bytes=() hex report=()
  for hex in 1b 5b $(printf '<0;%s;%s' "$2" "$1" | od -An -tx1); do report+=("$hex"); done
  bytes=("${report[@]}" 4d "${report[@]}" 6d "${report[@]}" 4d "${report[@]}" 6d)
  e2e_tmux send-keys -t "$e2e_session" -H "${bytes[@]}"
}

start "$1" ten_songs
wait_for "Einstellungen" || fail "no menu bar"
cp "$home/liedarch.gat" "$e2e_dir/before"
send M-d v
wait_for "Lied auswählen" || fail "no archive list"

# List line 9 is on row 14, where the detail screen has "aus Archiv entfernen".
double_click 14 30
wait_for "gewählte Datei" || fail "the double-click did not pick the line"
screen_has "lied9   .git" || fail "not song 9 on the detail screen"
sleep 0.5
cmp -s "$e2e_dir/before" "$home/liedarch.gat" || fail "the second press removed the song"
screen_has "gewählte Datei" || fail "the second press left the detail screen"

click 14 30
wait_gone "gewählte Datei" || fail "a later single click on the button did nothing"
wait_for "Einstellungen" || fail "menu not back after removing"
[ "$(head -c 393 "$home/liedarch.gat" | tail -c 9)" = "0        " ] ||
  fail "entry 9 not removed: $(od -c "$home/liedarch.gat" | head -40)"
exit 0

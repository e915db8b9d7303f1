#!/usr/bin/env bash
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The sound server dies while a song plays: a PulseAudio daemon of the
# test's own (a null sink, in a runtime folder of its own) is killed with
# SIGKILL in the middle of the song. The sound module says that its output
# is lost and what still works; once a server is there again, Space plays
# on from where the song stood.
source "$(dirname "$0")/lib.sh"

modules=$(cd "$(dirname "$1")" && pwd)
command -v pulseaudio >/dev/null && command -v pactl >/dev/null ||
  fail "pulseaudio and pactl missing (packages pulseaudio, pulseaudio-utils)"

runtime=$e2e_dir/runtime
mkdir -m 700 "$runtime"
pulse_pid=""
start_pulse() {
  XDG_RUNTIME_DIR=$runtime HOME=$home pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --disallow-exit --disable-shm --log-target=file:"$e2e_dir/pulse.log" \
    --load="module-null-sink sink_name=nul" \
    --load="module-native-protocol-unix auth-anonymous=1" 2>>"$e2e_dir/pulse.log" &
  pulse_pid=$!
  for _ in $(seq 1 100); do
    XDG_RUNTIME_DIR=$runtime pactl list short sinks 2>/dev/null | grep -q nul && return 0
    sleep 0.1
  done
  fail "PulseAudio did not start: $(tail -3 "$e2e_dir/pulse.log")"
}
trap 'kill -9 "$pulse_pid" 2>/dev/null || true; e2e_cleanup' EXIT
# true while something plays into the server
playing() { XDG_RUNTIME_DIR=$runtime pactl list short sink-inputs 2>/dev/null | grep -q .; }

# A song of twenty whole notes: a minute at speed 100.
prepare() {
  printf '%-8s%-40s' lied "Ein langes Lied" >"$1/aktlied.gat"
  local k
  for k in $(seq 1 20); do
    printf '%-3s%-3s%-3s%-3s%-3s%-5s%-4s%s' " 21" " 0" " 0" " 0" " 0" "" "1/1" " 0 0 0 0 0 0" >>"$1/lied.git"
  done
  printf '%-5s' 100 >"$1/speed.gat"
}

start_pulse
e2e_env=(XDG_RUNTIME_DIR="$runtime")
start "$modules/ziridavi-sound" prepare
wait_for "Zustand : spielt" 10 || fail "the song does not play"
for _ in $(seq 1 50); do playing && break; sleep 0.1; done
playing || fail "nothing plays into PulseAudio"
wait_for "Griff 2 von 20" 10 || fail "the song does not go on"

kill -9 "$pulse_pid"
wait "$pulse_pid" 2>/dev/null || true
wait_for "Tonausgabe verloren" 15 || fail "the lost output is not noticed"
screen_has "Leertaste versucht es neu, F2 und F3 gehen." || fail "no word of what still works"
screen_has "Zustand : Tonausgabe verloren" || fail "the state still claims to play"
stood=$(screen | sed -n 's/.*Griff \([0-9]*\) von 20.*/\1/p')

start_pulse
send Space
wait_for "Zustand : spielt" 10 || fail "Space did not bring the sound back"
screen_has "Tonausgabe verloren" && fail "the notice stayed"
for _ in $(seq 1 50); do playing && break; sleep 0.1; done
playing || fail "nothing plays into the new server"
now=$(screen | sed -n 's/.*Griff \([0-9]*\) von 20.*/\1/p')
[ "$now" -ge "$stood" ] && [ "$stood" -ge 2 ] || fail "the song did not go on where it stood: $stood, now $now"

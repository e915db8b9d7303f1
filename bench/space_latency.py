#!/usr/bin/env python3
# Copyright (C) 2026 The ziridavi developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""How soon the sound module sounds again after Space, heard at a real sound
server: a PulseAudio daemon with a null sink (its own runtime folder), whose
monitor is recorded while ziridavi-sound plays the current song of SONG_FOLDER
in tmux; Space pauses it, and after a pause Space again resumes it. For each
resume it prints the time from the key (the moment tmux is told to send it)
to the first sample that sounds in the recording. The recording's clock is
tied to the machine's, near each key, by the chunk that arrived soonest after
it was recorded, so the figures hold to a few milliseconds.

    bench/space_latency.py BUILD_DIR SONG_FOLDER   (a song of some seconds)

Needs pulseaudio, pulseaudio-utils (parec, pactl) and tmux.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

RATE = 44100


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program = os.path.join(os.path.abspath(sys.argv[1]), "ziridavi-sound")
    folder = os.path.abspath(sys.argv[2])
    runtime = tempfile.mkdtemp(prefix="zd-latency-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    subprocess.run(["pulseaudio", "-D", "-n", "--exit-idle-time=-1", "--disallow-exit",
                    "--load=module-null-sink sink_name=nul",
                    "--load=module-native-protocol-unix"], env=env, check=True,
                   stderr=subprocess.DEVNULL)
    time.sleep(1)
    record = subprocess.Popen(["parec", "-d", "nul.monitor", "--format=s16le",
                               "--rate=%d" % RATE, "--channels=2", "--latency-msec=2"],
                              stdout=subprocess.PIPE, env=env)
    data, arrivals, done = bytearray(), [], threading.Event()

    def read():
        while not done.is_set():
            chunk = record.stdout.read1(4096)
            if not chunk:
                break
            data.extend(chunk)
            arrivals.append((len(data) // 4, time.monotonic()))

    reader = threading.Thread(target=read)
    reader.start()
    tmux = ["tmux", "-L", "zd-latency"]
    subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "25", "-e",
                           "XDG_RUNTIME_DIR=" + runtime, program + "; sleep 5"], cwd=folder)
    time.sleep(2.5)  # the sound is up and the song plays
    presses = []
    for _ in range(6):
        subprocess.run(tmux + ["send-keys", "Space"])  # pause
        time.sleep(0.6)
        presses.append(time.monotonic())
        subprocess.run(tmux + ["send-keys", "Space"])  # on again
        time.sleep(0.5)
    subprocess.run(tmux + ["kill-server"])
    done.set()
    record.terminate()
    reader.join(timeout=2)
    subprocess.run(["pulseaudio", "--kill"], env=env)
    shutil.rmtree(runtime, ignore_errors=True)

    frames = len(data) // 4
    samples = struct.unpack("<%dh" % (frames * 2), bytes(data[:frames * 4]))

    def sounds(i):
        return abs(samples[2 * i]) > 30 or abs(samples[2 * i + 1]) > 30

    for pressed in presses:
        # The two clocks drift a little apart: tied again near each key.
        start = min(t - k / RATE for k, t in arrivals if abs(t - pressed) < 1)
        i = int((pressed - start) * RATE)
        j = max(0, i - RATE // 20)
        while j < frames and sounds(j):
            j += 1
        while j < frames and not sounds(j):
            j += 1
        print("Space to sound: %.1f ms" % ((j - i) * 1000 / RATE))


if __name__ == "__main__":
    main()

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Offline rendering of a song of 1000 fingerings (single notes and chords
// of up to five notes, mixed note values) with FluidSynth and the nylon
// guitar: how many seconds of song one second of work renders.
#include <benchmark/benchmark.h>

#include "modules/sound/export.h"
#include "modules/sound/player.h"
#include "modules/sound/synthesizer.h"
#include "music/song_music.h"

namespace {

zd::music::Music ThousandFingerings() {
  std::vector<zd::FingeringEntry> table(1002);
  const char* durations[] = {"1/4 ", "1/8 ", "1/2 ", "1/16", "1/4 ", "    "};
  for (int k = 1; k <= 1000; ++k) {
    zd::FingeringEntry& e = table[static_cast<std::size_t>(k)];
    const int notes = 1 + k % 5;
    for (int i = 0; i < notes; ++i) {
      e.position[static_cast<std::size_t>(i)] = 8 + (k * 3 + i * 4) % 20;
      e.sign[static_cast<std::size_t>(i)] = (k + i) % 7 == 0 ? "#" : " ";
    }
    e.durationText = durations[k % 6];
  }
  return zd::music::MusicOf(table, 1000);
}

std::unique_ptr<zd::sound::Synthesizer> Synth() {
  std::string why;
  auto synth = zd::sound::OpenFluidSynth(zd::sound::FindSoundFont(), &why);
  if (!synth) std::fprintf(stderr, "no synthesizer: %s\n", why.c_str());
  return synth;
}

void RenderThousandFingerings(benchmark::State& state) {
  const zd::music::Music song = ThousandFingerings();
  auto synth = Synth();
  if (!synth) {
    state.SkipWithError("no synthesizer");
    return;
  }
  double songSeconds = 0;
  for (auto _ : state) {
    zd::sound::SongRendering rendering(*synth, song, 100);
    songSeconds = static_cast<double>(rendering.TotalFrames()) / zd::sound::kSampleRate;
    while (!rendering.Next().empty()) {
    }
  }
  state.counters["song_seconds"] = songSeconds;
  // Seconds of song per second of work: the times real time.
  state.counters["x_real_time"] = benchmark::Counter(
      songSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RenderThousandFingerings)->Unit(benchmark::kMillisecond)->UseRealTime();

void MidiThousandFingerings(benchmark::State& state) {
  const zd::music::Music song = ThousandFingerings();
  for (auto _ : state) benchmark::DoNotOptimize(zd::sound::MidiBytes("voll", song, 100));
}
BENCHMARK(MidiThousandFingerings)->Unit(benchmark::kMicrosecond);

}  // namespace

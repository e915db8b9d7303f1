// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading and saving a song of 1000 fingerings, the largest a song can be.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/headless.h"
#include "program/app.h"
#include "screenkit/kit.h"
#include "store/fingering_table.h"

namespace {

// The member order matters: kit and app are built from machine's platform, so machine comes first
// and is destroyed last.
struct FullSong {
  FullSong() : machine(MakeHome()), kit(machine.platform), app(machine.platform, kit) {
    app.homeDirectory = machine.dos.home;
    app.currentSongName = "voll";
    std::ofstream out(machine.dos.home + "/voll.git", std::ios::binary);
    // Each record is 36 characters with no separator after it, so the file holds 36000 bytes.
    for (int k = 1; k <= 1000; ++k) out << " 11 15 19 0  0 #  b 1/8  2 1 3 0 0 4";
    out.close();
    zd::EnsureFingeringTable(app);
  }
  ~FullSong() { std::filesystem::remove_all(machine.dos.home); }
  // Static because it runs before any member exists. mkdtemp fills in the X's in place, which
  // needs a writable array.
  static std::string MakeHome() {
    char pattern[] = "/tmp/song_bench.XXXXXX";
    return mkdtemp(pattern);
  }
  zd::headless::HeadlessMachine machine;
  zd::Kit kit;
  zd::App app;
};

void LoadSong(benchmark::State& state) {
  FullSong song;
  for (auto _ : state) {
    zd::LoadSongNotes(song.app);
    // Fingerings count from 1, so index 1000 is the last one.
    benchmark::DoNotOptimize(song.app.fingeringTable[1000].position[0]);
  }
}
BENCHMARK(LoadSong)->Unit(benchmark::kMicrosecond);

void SaveSong(benchmark::State& state) {
  FullSong song;
  // Loaded once outside the timing, while the loop times counting and saving together.
  zd::LoadSongNotes(song.app);
  for (auto _ : state) {
    zd::CountFingerings(song.app);
    zd::SaveSongNotes(song.app);
  }
}
BENCHMARK(SaveSong)->Unit(benchmark::kMicrosecond);

}  // namespace

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The graphics module on a song of 1000 fingerings, the largest a song can
// be: one screen of the score, its MusicXML, and LilyPond engraving it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "modules/score/lilypond.h"
#include "modules/score/musicxml.h"
#include "modules/score/score_layout.h"
#include "modules/score/tablature.h"
#include "platform/headless/headless.h"
#include "screenkit/kit.h"

namespace {

// Chords of one to three notes over the whole staff, ledger lines and
// signs included, every note value.
zd::modules::ModuleSong FullSong() {
  std::vector<zd::FingeringEntry> table(1002);
  const char* values[] = {"1/1", "1/2", "1/4", "1/8", "1/16", "1/32", ""};
  for (int k = 1; k <= 1000; ++k) {
    zd::FingeringEntry& e = table[static_cast<std::size_t>(k)];
    for (int i = 0; i < 1 + k % 3; ++i) {
      e.position[static_cast<std::size_t>(i)] = 1 + (k * 7 + i * 5) % 28;
      e.sign[static_cast<std::size_t>(i)] = (k + i) % 4 == 0 ? "#" : (k + i) % 4 == 1 ? "b" : " ";
    }
    e.durationText = values[k % 7];
  }
  zd::modules::ModuleSong song;
  song.name = "voll";
  song.text = "Ein Lied mit tausend Griffen";
  song.music = zd::music::MusicOf(table, 1000);
  return song;
}

std::string Home() {
  std::string pattern = (std::filesystem::temp_directory_path() / "score_bench.XXXXXX").string();
  return mkdtemp(pattern.data());
}

// What the screen does on a key: lay the song out and draw the screen with
// the cursor, here on the last fingering.
void ScoreScreen(benchmark::State& state) {
  const zd::modules::ModuleSong song = FullSong();
  const std::string home = Home();
  zd::headless::HeadlessMachine machine(home);
  zd::Kit kit(machine.platform);
  for (auto _ : state) {
    const zd::score::ScoreLayout layout = zd::score::LayOut(song.music);
    benchmark::DoNotOptimize(zd::score::DrawScore(kit, layout, song.music, 999));
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(ScoreScreen)->Unit(benchmark::kMicrosecond);

// Drawing alone, with the layout made once as the screen keeps it.
void ScoreScreenDrawOnly(benchmark::State& state) {
  const zd::modules::ModuleSong song = FullSong();
  const std::string home = Home();
  zd::headless::HeadlessMachine machine(home);
  zd::Kit kit(machine.platform);
  const zd::score::ScoreLayout layout = zd::score::LayOut(song.music);
  for (auto _ : state) benchmark::DoNotOptimize(zd::score::DrawScore(kit, layout, song.music, 999));
  std::filesystem::remove_all(home);
}
BENCHMARK(ScoreScreenDrawOnly)->Unit(benchmark::kMicrosecond);

void MusicXml(benchmark::State& state) {
  const zd::modules::ModuleSong song = FullSong();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = zd::score::MusicXml(song).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(MusicXml)->Unit(benchmark::kMicrosecond);

// A guitar song of 1000 fingerings as players write them: full chords of
// four and five notes (the open and barre shapes, each in several voicings),
// picked bass and melody, and single notes, every one with several strings
// to choose from.
zd::music::Music GuitarSong() {
  // Written staff positions (an octave above the sound) from the highest.
  const std::vector<std::vector<int>> shapes = {
      {12, 14, 17, 19, 21},  // C
      {12, 14, 16, 19, 23},  // Am
      {11, 17, 20, 22, 24},  // G7
      {15, 17, 19, 22, 26},  // E (with G sharp)
      {11, 13, 16, 20},      // D (with F sharp)
      {14, 16, 18, 21, 25},  // F barre
      {10, 15, 17, 22, 24},  // G
      {19, 12},              // bass and melody
      {13},                  // a melody note
      {9, 11, 14, 16},       // high up
  };
  std::vector<zd::FingeringEntry> table(1002);
  const char* values[] = {"1/4", "1/8", "1/8", "1/2"};
  for (int k = 1; k <= 1000; ++k) {
    zd::FingeringEntry& e = table[static_cast<std::size_t>(k)];
    const std::vector<int>& shape = shapes[static_cast<std::size_t>(k * 7 % 10)];
    for (std::size_t i = 0; i < shape.size(); ++i) {
      e.position[i] = shape[i];
      e.sign[i] = (k % 10 == 3 && i == 1) || (k % 10 == 4 && i == 0) ? "#" : " ";
    }
    e.durationText = values[k % 4];
  }
  return zd::music::MusicOf(table, 1000);
}

// Strings, frets and chord names for the whole guitar song, as the
// tablature screen, the page and MusicXML work them out.
void Tablature(benchmark::State& state) {
  const zd::music::Music music = GuitarSong();
  for (auto _ : state) benchmark::DoNotOptimize(zd::score::TabOf(music, {}));
}
BENCHMARK(Tablature)->Unit(benchmark::kMillisecond);

// The whole F2: source, lilypond in its temporary folder, the PDF written.
void LilyPond(benchmark::State& state) {
  const zd::modules::ModuleSong song = FullSong();
  const std::string home = Home();
  for (auto _ : state) {
    const zd::score::Engraving result = zd::score::Engrave(zd::score::LilyPondSource(song, {}),
                                                           home + "/voll.pdf", [] { return true; });
    if (!result.ok) state.SkipWithError(result.errorLine.c_str());
  }
  state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(home + "/voll.pdf"));
  std::filesystem::remove_all(home);
}
BENCHMARK(LilyPond)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a song of 1000 fingerings in the graphics module: what one key
// costs (the edit, its place in the undo history, the song laid out again
// as staff and tablature, the tablature screen drawn), for a fret typed,
// a paste of 500 fingerings, a transposition of the whole song and the
// undo of each; and the memory the undo history holds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "modules/score/score_edit_screen.h"
#include "modules/score/score_layout.h"
#include "modules/score/tab_view.h"
#include "modules/score/tablature.h"
#include "music/edit_history.h"
#include "music/song_writing.h"
#include "platform/headless/headless.h"
#include "screenkit/kit.h"

namespace {

const zd::tab::TuningChoice kStandard{};

// Chords of one to three notes typed by fret over the strings and the neck.
zd::edit::Song FullSong(int count) {
  zd::edit::Song song;
  for (int k = 1; k <= count; ++k) {
    for (int i = 0; i < 1 + k % 3; ++i) {
      song =
          zd::edit::SetFret(song, k, 1 + (k + 2 * i) % 6, (k * 7 + i * 3) % 13, kStandard, {}).song;
    }
  }
  return song;
}

std::string Home() {
  std::string pattern = (std::filesystem::temp_directory_path() / "writing_bench.XXXXXX").string();
  return mkdtemp(pattern.data());
}

// What the screen does after an editing key: the song as music, both
// layouts, the tablature with the strings kept, the screen drawn.
struct Screen {
  Screen() : home(Home()), machine(home), kit(machine.platform) {}
  ~Screen() { std::filesystem::remove_all(home); }
  void Show(const zd::edit::Song& song, int cursor) {
    // The strings kept with the notes come in with the additions.
    const zd::music::Music music = zd::music::MusicOf(
        song.table, song.Count(), zd::edit::AdditionsOf(song, zd::SongAdditions{}));
    const zd::score::ScoreLayout staff = zd::score::LayOut(music);
    const zd::score::SongTab tab = zd::score::TabOf(music, kStandard);
    const zd::score::ScoreLayout layout = zd::score::LayOutTab(music, tab);
    benchmark::DoNotOptimize(staff.slots.data());
    benchmark::DoNotOptimize(zd::score::DrawTab(kit, layout, music, tab, cursor));
  }
  std::string home;
  zd::headless::HeadlessMachine machine;
  zd::Kit kit;
};

// A fret typed on the 500th fingering, and its undo.
void FretTyped(benchmark::State& state) {
  const zd::edit::Song song = FullSong(1000);
  Screen screen;
  zd::edit::History history(song);
  for (auto _ : state) {
    const zd::edit::Edit edit = zd::edit::SetFret(history.Current(), 500, 2, 7, kStandard, {});
    history.Record(edit.song);
    screen.Show(history.Current(), 499);
    history.Undo();
    screen.Show(history.Current(), 499);
  }
}
BENCHMARK(FretTyped)->Unit(benchmark::kMillisecond);

// The screen after a key that changes nothing: the cost of the relayout
// alone, for comparison.
void ScreenAlone(benchmark::State& state) {
  const zd::edit::Song song = FullSong(1000);
  Screen screen;
  for (auto _ : state) screen.Show(song, 499);
}
BENCHMARK(ScreenAlone)->Unit(benchmark::kMillisecond);

// 500 fingerings pasted into a song of 500, and the undo.
void Paste500(benchmark::State& state) {
  const zd::edit::Song song = FullSong(500);
  const zd::edit::Song clip = zd::edit::CopyRange(song, 1, 500);
  Screen screen;
  zd::edit::History history(song);
  for (auto _ : state) {
    history.Record(zd::edit::PasteAfter(history.Current(), 250, clip).song);
    screen.Show(history.Current(), 749);
    history.Undo();
    screen.Show(history.Current(), 249);
  }
}
BENCHMARK(Paste500)->Unit(benchmark::kMillisecond);

// The whole song up a whole tone, and the undo.
void TransposeAll(benchmark::State& state) {
  const zd::edit::Song song = FullSong(1000);
  Screen screen;
  zd::edit::History history(song);
  for (auto _ : state) {
    history.Record(zd::edit::Transpose(history.Current(), 1, 1000, 2).song);
    screen.Show(history.Current(), 0);
    history.Undo();
    screen.Show(history.Current(), 0);
  }
}
BENCHMARK(TransposeAll)->Unit(benchmark::kMillisecond);

// The history's memory after the three changes, and after a thousand frets
// typed one by one (a song written from its first fingering).
void HistoryMemory(benchmark::State& state) {
  const zd::edit::Song song = FullSong(1000);
  for (auto _ : state) {
    zd::edit::History history(song);
    history.Record(zd::edit::SetFret(history.Current(), 500, 2, 7, kStandard, {}).song);
    history.Record(zd::edit::PasteAfter(zd::edit::CutRange(history.Current(), 501, 1000).song, 250,
                                        zd::edit::CopyRange(song, 1, 500))
                       .song);
    history.Record(zd::edit::Transpose(history.Current(), 1, 1000, 2).song);
    state.counters["three_changes_kB"] = static_cast<double>(history.Bytes()) / 1024;
    zd::edit::History written(zd::edit::Song{});
    for (int k = 1; k <= 1000; ++k)
      written.Record(
          zd::edit::SetFret(written.Current(), k, 1 + k % 6, k % 12, kStandard, {}).song);
    state.counters["thousand_frets_kB"] = static_cast<double>(written.Bytes()) / 1024;
  }
}
BENCHMARK(HistoryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

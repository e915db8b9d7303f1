// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The additions laid over the chords, and the checks against the song.
#include "music/additions_music.h"

#include <algorithm>
#include <string>

namespace zd::music {
namespace {

void Report(Music& music, int line, std::string reason) {
  if (line > 0) music.problems.push_back({line, std::move(reason)});
}

int Sum(const std::vector<int>& units) {
  int sum = 0;
  for (int u : units) sum += u;
  return sum;
}

// Rests longer than a bar are left out.
std::vector<int> Rests(Music& music, const FingeringAdditions& f) {
  std::vector<int> rests;
  for (const WrittenLength& rest : f.restsAfter) rests.push_back(UnitsOf(rest));
  if (Sum(rests) > music.BarUnits()) {
    Report(music, f.lines.rest, "Pause länger als ein Takt");
    return {};
  }
  return rests;
}

// A triplet stands in a group of three chords of one value, one after the
// other without a rest between them; what is left over is no triplet.
void GroupTriplets(Music& music, const SongAdditions& additions) {
  std::vector<Chord>& chords = music.chords;
  const auto isGroup = [&](std::size_t i) {
    if (i + 2 >= chords.size()) return false;
    const Chord& a = chords[i];
    const Chord& b = chords[i + 1];
    const Chord& c = chords[i + 2];
    return a.triplet && b.triplet && c.triplet && a.value.denominator == b.value.denominator &&
           b.value.denominator == c.value.denominator && a.restsAfter.empty() &&
           b.restsAfter.empty();
  };
  std::size_t i = 0;
  while (i < chords.size()) {
    if (!chords[i].triplet) {
      ++i;
    } else if (isGroup(i)) {
      i += 3;
    } else {
      Report(music, additions.Of(chords[i].number).lines.triplet, "Triole ohne ihre Gruppe");
      chords[i].triplet = false;
      ++i;
    }
  }
}

// A triplet group reaching over a bar line cannot be written: it is left
// out. Counted from the start with the upbeat and the rests.
void KeepTripletsInTheirBars(Music& music, const SongAdditions& additions) {
  const int bar = music.BarUnits();
  auto barOf = [&](int at) {
    return music.upbeat > 0 ? (at - music.upbeat + bar) / bar : at / bar;
  };
  int at = Sum(music.restsBefore);
  std::vector<Chord>& chords = music.chords;
  for (std::size_t i = 0; i < chords.size(); ++i) {
    if (chords[i].triplet && i + 2 < chords.size()) {
      const int length = 3 * UnitsOf(chords[i]);
      if (barOf(at) != barOf(at + length - 1)) {
        for (std::size_t j = i; j < i + 3; ++j) {
          Report(music, additions.Of(chords[j].number).lines.triplet, "Triole über den Taktstrich");
          chords[j].triplet = false;
        }
      }
      for (std::size_t j = i; j < i + 3; ++j) at += UnitsOf(chords[j]) + Sum(chords[j].restsAfter);
      i += 2;
      continue;
    }
    at += UnitsOf(chords[i]) + Sum(chords[i].restsAfter);
  }
}

}  // namespace

int BeatUnits(const Metre& metre) {
  const int unit = kWholeUnits / metre.beatUnit;
  const bool compound = metre.beats % 3 == 0 && metre.beats > 3 && metre.beatUnit >= 8;
  return compound ? 3 * unit : unit;
}

void TakeAdditions(Music& music, const SongAdditions& additions) {
  music.metre = additions.metre;
  music.keyFifths = additions.keyFifths;
  int upbeat = 0;
  for (const WrittenLength& part : additions.upbeat) upbeat += UnitsOf(part);
  if (upbeat >= music.BarUnits()) {
    Report(music, additions.upbeatLine, "Auftakt nicht kürzer als ein Takt");
    upbeat = 0;
  }
  music.upbeat = upbeat;
  music.restsBefore = Rests(music, additions.Of(0));
  for (Chord& chord : music.chords) {
    const FingeringAdditions& f = additions.Of(chord.number);
    chord.dotted = f.dotted;
    if (f.dotted && chord.value.denominator == 32) {
      Report(music, f.lines.dotted, "punktierte 1/32 gibt es nicht");
      chord.dotted = false;
    }
    chord.triplet = f.triplet;
    if (f.triplet && chord.dotted) {
      Report(music, f.lines.triplet, "punktiert und Triole zugleich");
      chord.triplet = false;
    }
    chord.tiedToNext = f.tie;
    chord.restsAfter = Rests(music, f);
  }
  // A tie holds a chord into the next one: nothing may come between.
  for (Chord& chord : music.chords) {
    if (chord.tiedToNext && !chord.restsAfter.empty()) {
      Report(music, additions.Of(chord.number).lines.tie, "Bindung über eine Pause");
      chord.tiedToNext = false;
    }
  }
  // A tie needs a chord to go on in.
  if (!music.chords.empty() && music.chords.back().tiedToNext) {
    Report(music, additions.Of(music.chords.back().number).lines.tie, "Bindung ohne Folgegriff");
    music.chords.back().tiedToNext = false;
  }
  GroupTriplets(music, additions);
  KeepTripletsInTheirBars(music, additions);
  std::stable_sort(
      music.problems.begin(), music.problems.end(),
      [](const AdditionsProblem& a, const AdditionsProblem& b) { return a.line < b.line; });
}

}  // namespace zd::music

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Strings and frets for a song's notes: every way to play each fingering,
// then one pass over the song that weighs them against the hand's moves.
#include "music/fretboard.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "music/chosen_strings.h"

namespace zd::tab {
namespace {

// What makes a way of playing dearer, in one unit. Each finger put down
// costs more than an open string, and more the higher up it is, so that open
// strings are taken where they fit and low positions before high ones;
// moving the hand costs about as much as a finger, so that a passage stays
// in one position where it can.
constexpr int kFinger = 10;
constexpr int kStretch = 6;        // stopped notes five frets apart
constexpr int kBarre = 5;          // the first finger across several strings
constexpr int kSkippedString = 4;  // a string left out between played ones
constexpr int kShift = 10;         // the hand moves to another position ...
constexpr int kShiftPerFret = 2;   // ... and this for each fret it goes
constexpr int kFingers = 4;
constexpr int kReach = 3;           // frets beyond the first finger's, unstretched
constexpr int kStretchedReach = 4;  // with a stretch
constexpr int kUnreachable = INT_MAX / 4;

int Capo(const TuningChoice& choice) {
  return choice.capo < 0 || choice.capo > kHighestCapo ? 0 : choice.capo;
}

int OpenKey(const TuningChoice& choice, int string) {
  return music::KeyOf(OpenStrings(choice.tuning)[static_cast<std::size_t>(string - 1)]) +
         Capo(choice);
}

// One way to play a fingering and the hand positions (the first finger's
// fret) it can be played from.
struct Way {
  ChordPlaces places;
  int cost = 0;
  int lowestPosition = 1;
  int highestPosition = 1;
};

// The ways one hand can hold the placed notes, added to `ways`: with a
// finger for each stopped note, and where the first finger can lie across
// the lowest fret, with a barre (which holds the hand at that fret).
void AddWays(const ChordPlaces& places, int highestPosition, std::vector<Way>& ways) {
  int lowest = INT_MAX, highest = 0, stopped = 0, frets = 0;
  int lowestString = kStrings + 1, highestString = 0;
  for (const Place& p : places) {
    if (p.mark != Mark::Placed) continue;
    lowestString = std::min(lowestString, p.string);
    highestString = std::max(highestString, p.string);
    if (p.fret == 0) continue;
    ++stopped;
    frets += p.fret;
    lowest = std::min(lowest, p.fret);
    highest = std::max(highest, p.fret);
  }
  int skipped = 0;
  for (int s = lowestString + 1; s < highestString; ++s) {
    const bool played = std::any_of(places.begin(), places.end(), [&](const Place& p) {
      return p.mark == Mark::Placed && p.string == s;
    });
    if (!played) skipped += kSkippedString;
  }
  if (stopped == 0) {
    // Open strings only: the hand may stay wherever it is.
    ways.push_back({places, skipped, 1, highestPosition});
    return;
  }
  const int span = highest - lowest;
  if (span > kStretchedReach) return;
  const int stretch = span == kStretchedReach ? kStretch : 0;
  if (stopped <= kFingers) {
    const int from = span == kStretchedReach ? lowest : std::max(1, highest - kReach);
    ways.push_back({places, kFinger * stopped + frets + stretch + skipped, from, lowest});
  }
  // The first finger lies across the strings stopped at the lowest fret and
  // every string between them, so none of those may sound open.
  int barred = 0, first = kStrings + 1, last = 0;
  for (const Place& p : places) {
    if (p.mark == Mark::Placed && p.fret == lowest) {
      ++barred;
      first = std::min(first, p.string);
      last = std::max(last, p.string);
    }
  }
  const int fingers = 1 + stopped - barred;
  if (barred < 2 || fingers > kFingers) return;
  for (const Place& p : places) {
    if (p.mark == Mark::Placed && p.fret == 0 && p.string > first && p.string < last) return;
  }
  const int fingerFrets = frets - (barred - 1) * lowest;
  ways.push_back(
      {places, kFinger * fingers + fingerFrets + kBarre + stretch + skipped, lowest, lowest});
}

// Every way to play the chord that keeps as many of its notes as possible.
std::vector<Way> WaysToPlay(const music::Chord& chord, const TuningChoice& choice) {
  const std::size_t n = chord.notes.size();
  const int highestFret = HighestFret(choice);
  int lowestKey = INT_MAX, highestKey = 0;
  for (int s = 1; s <= kStrings; ++s) {
    lowestKey = std::min(lowestKey, OpenKey(choice, s));
    highestKey = std::max(highestKey, OpenKey(choice, s) + highestFret);
  }
  ChordPlaces places(n);
  // For each note, the strings that can sound it.
  std::vector<std::vector<Place>> options(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int key = chord.notes[i].soundingKey;
    if (key < lowestKey) {
      places[i].mark = Mark::BelowRange;
    } else if (key > highestKey) {
      places[i].mark = Mark::AboveRange;
    } else {
      places[i].mark = Mark::NoRoom;
      for (int s = 1; s <= kStrings; ++s) {
        const int fret = key - OpenKey(choice, s);
        if (fret >= 0 && fret <= highestFret) options[i].push_back({s, fret, Mark::Placed});
      }
      // A string chosen by hand is the only one the note may take.
      KeepChosenString(chord.notes[i], choice, options[i]);
    }
  }

  std::vector<Way> ways;
  int mostPlaced = -1;
  // Depth first over the notes; a note may also stay unplaced, which counts
  // only where no way keeps more notes.
  auto visit = [&](auto&& self, std::size_t i, unsigned usedStrings, int placed) -> void {
    if (i == n) {
      if (placed < mostPlaced) return;
      std::vector<Way> found;
      AddWays(places, highestFret, found);
      if (found.empty()) return;
      if (placed > mostPlaced) {
        mostPlaced = placed;
        ways.clear();
      }
      ways.insert(ways.end(), found.begin(), found.end());
      return;
    }
    // Not enough notes left to reach the best count found so far.
    if (placed + static_cast<int>(n - i) < mostPlaced) return;
    const Place unplaced = places[i];
    for (const Place& option : options[i]) {
      if (usedStrings & (1u << option.string)) continue;
      places[i] = option;
      self(self, i + 1, usedStrings | (1u << option.string), placed + 1);
    }
    places[i] = unplaced;
    self(self, i + 1, usedStrings, placed);
  };
  visit(visit, 0, 0, 0);
  return ways;
}

int ShiftCost(int from, int to) {
  return from == to ? 0 : kShift + kShiftPerFret * std::abs(to - from);
}

}  // namespace

std::string_view TuningName(Tuning tuning) {
  switch (tuning) {
    case Tuning::DropD:
      return "Drop D";
    case Tuning::Dadgad:
      return "DADGAD";
    case Tuning::OpenG:
      return "Open G";
    case Tuning::OpenD:
      return "Open D";
    case Tuning::Standard:
      break;
  }
  return "Standard";
}

std::array<music::WrittenPitch, kStrings> OpenStrings(Tuning tuning) {
  using P = music::WrittenPitch;
  switch (tuning) {
    case Tuning::DropD:
      return {P{'E', 0, 4}, P{'B', 0, 3}, P{'G', 0, 3}, P{'D', 0, 3}, P{'A', 0, 2}, P{'D', 0, 2}};
    case Tuning::Dadgad:
      return {P{'D', 0, 4}, P{'A', 0, 3}, P{'G', 0, 3}, P{'D', 0, 3}, P{'A', 0, 2}, P{'D', 0, 2}};
    case Tuning::OpenG:
      return {P{'D', 0, 4}, P{'B', 0, 3}, P{'G', 0, 3}, P{'D', 0, 3}, P{'G', 0, 2}, P{'D', 0, 2}};
    case Tuning::OpenD:
      return {P{'D', 0, 4}, P{'A', 0, 3}, P{'F', 1, 3}, P{'D', 0, 3}, P{'A', 0, 2}, P{'D', 0, 2}};
    case Tuning::Standard:
      break;
  }
  return {P{'E', 0, 4}, P{'B', 0, 3}, P{'G', 0, 3}, P{'D', 0, 3}, P{'A', 0, 2}, P{'E', 0, 2}};
}

std::string StringNames(Tuning tuning) {
  const auto strings = OpenStrings(tuning);
  std::string names;
  for (int s = kStrings; s >= 1; --s) {
    std::string name = music::NoteName(strings[static_cast<std::size_t>(s - 1)]);
    name.pop_back();  // the octave, one digit for every open string
    if (!names.empty()) names += ' ';
    names += name;
  }
  return names;
}

int SoundingKeyAt(const TuningChoice& choice, int string, int fret) {
  return OpenKey(choice, string) + fret;
}

int HighestFret(const TuningChoice& choice) {
  return kLastFret - Capo(choice);
}

std::vector<ChordPlaces> PlaceSong(const std::vector<music::Chord>& chords,
                                   const TuningChoice& choice) {
  const int positions = HighestFret(choice);  // the first finger's frets 1..positions
  const std::size_t count = chords.size();
  std::vector<std::vector<Way>> ways(count);
  // For each chord and hand position: the cheapest way from there, the
  // cheapest sum up to here, and the position the hand came from.
  std::vector<std::vector<int>> wayAt(count, std::vector<int>(positions + 1, -1));
  std::vector<std::vector<int>> from(count, std::vector<int>(positions + 1, 0));
  std::vector<int> total(positions + 1, 0);
  for (std::size_t i = 0; i < count; ++i) {
    ways[i] = WaysToPlay(chords[i], choice);
    std::vector<int> own(positions + 1, kUnreachable);
    for (std::size_t w = 0; w < ways[i].size(); ++w) {
      const Way& way = ways[i][w];
      for (int h = way.lowestPosition; h <= way.highestPosition; ++h) {
        if (way.cost < own[h]) {
          own[h] = way.cost;
          wayAt[i][h] = static_cast<int>(w);
        }
      }
    }
    std::vector<int> next(positions + 1, kUnreachable);
    for (int h = 1; h <= positions; ++h) {
      if (own[h] == kUnreachable) continue;
      if (i == 0) {
        next[h] = own[h];
        continue;
      }
      for (int g = 1; g <= positions; ++g) {
        if (total[g] == kUnreachable) continue;
        const int sum = total[g] + ShiftCost(g, h) + own[h];
        if (sum < next[h]) {
          next[h] = sum;
          from[i][h] = g;
        }
      }
    }
    total = std::move(next);
  }

  std::vector<ChordPlaces> result(count);
  if (count == 0) return result;
  int h = 1;
  for (int g = 2; g <= positions; ++g) {
    if (total[g] < total[h]) h = g;
  }
  for (std::size_t i = count; i-- > 0;) {
    result[i] = ways[i][static_cast<std::size_t>(wayAt[i][h])].places;
    h = from[i][h];
  }
  return result;
}

}  // namespace zd::tab

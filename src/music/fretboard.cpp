// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Strings and frets for a song's notes: every way to play each fingering,
// then one pass over the song that weighs them against the hand's moves.
#include "music/fretboard.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace zd::tab {
namespace {

// What makes a way of playing dearer, in one unit. Each finger put down
// costs more than an open string, and more the higher up it is, so that open
// strings are taken where they fit and low positions before high ones;
// moving the hand costs about as much as a finger, so that a passage stays
// in one position where it can.
constexpr int kFinger = 10;
constexpr int kStretch = 6;         // stopped notes four frets apart
constexpr int kBarre = 5;           // the first finger across several strings
constexpr int kFlatFinger = 4;      // any other finger across adjacent strings
constexpr int kHandHeight = 4;      // each fret a chord's shape lies up the neck
constexpr int kSkippedString = 8;   // a string left out inside a strummed chord
constexpr int kThumbOnTreble = 60;  // a thumb bass on one of the three high strings
constexpr int kShift = 10;          // the hand moves to another position ...
constexpr int kShiftPerFret = 2;    // ... and this for each fret it goes
constexpr int kFingers = 4;
constexpr int kReach = 3;           // frets beyond the first finger's, unstretched
constexpr int kStretchedReach = 4;  // with a stretch
constexpr int kUnreachable = INT_MAX / 4;
// A bass this many semitones or more below the fingering's next note is
// the thumb's (fingerpicking: the thumb keeps to the strings 4 to 6).
constexpr int kThumbGap = 12;
// A note left out (where not all can be held): one of its pitch the
// chord holds twice costs nothing, any other this, the bass more.
constexpr int kLostNote = 20;
constexpr int kLostBass = 40;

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

// What a chord asks of every way to play it, apart from the strings.
struct Demands {
  std::size_t thumb = SIZE_MAX;  // the note the thumb plays, if any
  bool strummed = false;         // three notes or more: no string left out inside
  std::vector<int> loss;         // what leaving out each note costs
};

Demands DemandsOf(const music::Chord& chord) {
  Demands demands;
  const std::size_t n = chord.notes.size();
  demands.strummed = n >= 3;
  if (n < 2) return demands;
  std::size_t lowest = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (chord.notes[i].soundingKey < chord.notes[lowest].soundingKey) lowest = i;
  }
  // Where a note must be left out, it is one the chord has twice (in
  // another octave) before any other, and never the bass that carries it.
  demands.loss.assign(n, kLostNote);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (j != i && (chord.notes[j].soundingKey - chord.notes[i].soundingKey) % 12 == 0) {
        demands.loss[i] = 0;
      }
    }
  }
  demands.loss[lowest] += kLostBass;
  int next = INT_MAX;
  for (std::size_t i = 0; i < chord.notes.size(); ++i) {
    if (i != lowest) next = std::min(next, chord.notes[i].soundingKey);
  }
  if (next - chord.notes[lowest].soundingKey >= kThumbGap) demands.thumb = lowest;
  return demands;
}

// The fret on each string, 0 open, -1 not played.
using Frets = std::array<int, kStrings + 1>;

// The fingers that hold the stopped notes at frets above `above` (and all
// of them for 0): one for each run of adjacent strings stopped at the same
// fret, since one finger laid flat holds such a run. Adds each run's fret
// to `frets` and the flat fingers' extra to `flat`.
int Fingers(const Frets& fret, int above, int& frets, int& flat) {
  int fingers = 0;
  for (int s = 1; s <= kStrings; ++s) {
    if (fret[s] <= above) continue;
    if (s > 1 && fret[s - 1] == fret[s]) {
      if (fret[s - 2] != fret[s]) flat += kFlatFinger;  // once per run
      continue;
    }
    ++fingers;
    frets += fret[s];
  }
  return fingers;
}

// The ways one hand can hold the placed notes, added to `ways`: a finger
// for each stopped note or run of adjacent strings at one fret, and where
// the first finger can lie across the lowest fret, with a barre (which holds
// the hand at that fret).
void AddWays(const ChordPlaces& places, const Demands& demands, int highestPosition,
             std::vector<Way>& ways) {
  Frets fret;
  fret.fill(-1);
  int lowest = INT_MAX, highest = 0, stopped = 0, open = 0;
  int lowestString = kStrings + 1, highestString = 0;
  for (const Place& p : places) {
    if (p.mark != Mark::Placed) continue;
    fret[p.string] = p.fret;
    lowestString = std::min(lowestString, p.string);
    highestString = std::max(highestString, p.string);
    if (p.fret == 0) {
      ++open;
      continue;
    }
    ++stopped;
    lowest = std::min(lowest, p.fret);
    highest = std::max(highest, p.fret);
  }
  int extra = 0;
  if (demands.strummed) {
    for (int s = lowestString + 1; s < highestString; ++s) {
      if (fret[s] < 0) extra += kSkippedString;
    }
  }
  for (std::size_t i = 0; i < places.size() && i < demands.loss.size(); ++i) {
    if (places[i].mark == Mark::NoRoom) extra += demands.loss[i];
  }
  if (demands.thumb != SIZE_MAX) {
    const Place& thumb = places[demands.thumb];
    if (thumb.mark == Mark::Placed && thumb.string <= 3) extra += kThumbOnTreble;
  }
  if (stopped == 0) {
    // Open strings only: the hand may stay wherever it is.
    ways.push_back({places, extra, 1, highestPosition});
    return;
  }
  const int span = highest - lowest;
  if (span > kStretchedReach) return;
  if (span == kStretchedReach) extra += kStretch;
  // Of two shapes for one chord the lower is the one a chart gives; single
  // notes and the dyads of picking go where the hand already is.
  const int height = demands.strummed ? kHandHeight * lowest : 0;
  int frets = 0, flat = 0;
  const int fingers = Fingers(fret, 0, frets, flat);
  if (fingers <= kFingers) {
    const int cost = kFinger * fingers + frets + flat + height + extra;
    const int from = span == kStretchedReach ? lowest : std::max(1, highest - kReach);
    ways.push_back({places, cost, from, lowest});
    // Holding a shape, the hand may also stay a fret lower and stretch its
    // little finger up, as from a chord to a melody note above it; a single
    // note moves the hand instead.
    const int stretched = highest - kStretchedReach;
    if (span < kStretchedReach && stretched >= 1 && stopped + open >= 2) {
      ways.push_back({places, cost + kStretch, stretched, stretched});
    }
  }
  // The first finger lies across the strings stopped at the lowest fret and
  // every string between them, so each of those must be played and stopped
  // (a string under the barre would sound its fret, wanted or not).
  int barred = 0, first = kStrings + 1, last = 0;
  for (int s = 1; s <= kStrings; ++s) {
    if (fret[s] != lowest) continue;
    ++barred;
    first = std::min(first, s);
    last = std::max(last, s);
  }
  if (barred < 2) return;
  for (int s = first; s <= last; ++s) {
    if (fret[s] <= 0) return;
  }
  int upperFrets = 0, upperFlat = 0;
  const int barreFingers = 1 + Fingers(fret, lowest, upperFrets, upperFlat);
  if (barreFingers > kFingers || barreFingers >= fingers) return;
  ways.push_back(
      {places, kFinger * barreFingers + lowest + upperFrets + upperFlat + kBarre + height + extra,
       lowest, lowest});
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
    }
  }

  const Demands demands = DemandsOf(chord);
  std::vector<Way> ways;
  int mostPlaced = -1;
  // Depth first over the notes; a note may also stay unplaced, which counts
  // only where no way keeps more notes.
  auto visit = [&](auto&& self, std::size_t i, unsigned usedStrings, int placed) -> void {
    if (i == n) {
      if (placed < mostPlaced) return;
      std::vector<Way> found;
      AddWays(places, demands, highestFret, found);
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

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures, ties, spelled values, accidentals and beam groups of a song.
#include "music/measures.h"

#include <algorithm>
#include <map>
#include <utility>

namespace zd::music {
namespace {

// What holds for a note in an octave within the measure.
struct Held {
  int alter = 0;
  bool tiedOver = false;
};

Shown SignFor(int alter) {
  return alter > 0 ? Shown::kSharp : alter < 0 ? Shown::kFlat : Shown::kNatural;
}

void MarkAccidentals(const Music& music, Measure& measure) {
  std::map<std::pair<char, int>, Held> held;
  for (Piece& piece : measure.pieces) {
    if (piece.chord < 0) continue;
    const music::Chord& chord = music.chords[static_cast<std::size_t>(piece.chord)];
    for (const music::Note& note : chord.notes) {
      const auto key = std::make_pair(note.pitch.step, note.pitch.octave);
      const int alter = note.pitch.alter;
      if (piece.tiedIn) {
        piece.accidentals.push_back(Shown::kNone);
        held[key] = {alter, true};
        continue;
      }
      const auto before = held.find(key);
      bool needed = alter != 0;
      if (before != held.end()) {
        // After a note tied over the bar line its sign is written again,
        // since the measure itself has not shown it yet.
        needed = before->second.tiedOver ? alter != 0 || alter != before->second.alter
                                         : alter != before->second.alter;
      }
      piece.accidentals.push_back(needed ? SignFor(alter) : Shown::kNone);
      held[key] = {alter, false};
    }
  }
}

}  // namespace

int Units(const NoteValue& value) {
  return kBarUnits / value.denominator;
}

std::vector<WrittenValue> Spelled(int units) {
  std::vector<WrittenValue> values;
  while (units > 0) {
    for (int denominator = 1; denominator <= 32; denominator *= 2) {
      const WrittenValue dotted{denominator, true};
      const WrittenValue plain{denominator, false};
      if (denominator < 32 && dotted.Length() <= units) {
        values.push_back(dotted);
        break;
      }
      if (plain.Length() <= units) {
        values.push_back(plain);
        break;
      }
    }
    units -= values.back().Length();
  }
  return values;
}

int Piece::Length() const {
  int units = 0;
  for (const WrittenValue& value : values) units += value.Length();
  return units;
}

std::vector<Measure> MeasuresOf(const Music& music) {
  std::vector<Measure> measures;
  const auto add = [&](int measure, Piece piece) {
    if (static_cast<int>(measures.size()) <= measure)
      measures.resize(static_cast<std::size_t>(measure) + 1);
    measures[static_cast<std::size_t>(measure)].pieces.push_back(std::move(piece));
  };
  int at = 0;
  for (std::size_t i = 0; i < music.chords.size(); ++i) {
    const int chord = static_cast<int>(i);
    const int length = Units(music.chords[i].value);
    const int measure = at / kBarUnits;
    const int start = at % kBarUnits;
    if (start + length > kBarUnits) {
      // The part before the bar line ends on it: its short values first,
      // so that the long ones fall on the beats.
      std::vector<WrittenValue> before = Spelled(kBarUnits - start);
      std::reverse(before.begin(), before.end());
      add(measure, {chord, start, before, false, true, {}});
      add(measure + 1, {chord, 0, Spelled(start + length - kBarUnits), true, false, {}});
    } else {
      add(measure, {chord, start, Spelled(length), false, false, {}});
    }
    at += length;
  }
  if (at % kBarUnits != 0) {
    std::vector<WrittenValue> rest = Spelled(kBarUnits - at % kBarUnits);
    std::reverse(rest.begin(), rest.end());
    add(at / kBarUnits, {-1, at % kBarUnits, rest, false, false, {}});
  }
  for (Measure& measure : measures) MarkAccidentals(music, measure);
  return measures;
}

std::vector<int> BeamGroups(const Measure& measure) {
  std::vector<int> groups;
  int group = 0;
  int lastBeat = -1;
  for (const Piece& piece : measure.pieces) {
    int at = piece.start;
    for (const WrittenValue& value : piece.values) {
      const int length = value.Length();
      const int beat = at / kBeatUnits;
      const bool beamable =
          piece.chord >= 0 && length < kBeatUnits && (at + length - 1) / kBeatUnits == beat;
      if (!beamable) {
        groups.push_back(0);
        lastBeat = -1;
      } else {
        if (beat != lastBeat) ++group;
        groups.push_back(group);
        lastBeat = beat;
      }
      at += length;
    }
  }
  // A group of one is a single note with its flag.
  for (int& g : groups) {
    if (g != 0 && std::count(groups.begin(), groups.end(), g) < 2) g = 0;
  }
  return groups;
}

}  // namespace zd::music

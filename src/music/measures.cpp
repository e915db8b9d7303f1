// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures, ties, spelled values, accidentals and beam groups of a song.
#include "music/measures.h"

#include <algorithm>
#include <map>
#include <utility>

#include "music/additions_music.h"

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

// The alteration the key signature gives a step: sharps on F C G D A E B,
// flats on B E A D G C F, as many as the key has.
int KeyAlter(int fifths, char step) {
  static constexpr char kSharps[] = "FCGDAEB";
  static constexpr char kFlats[] = "BEADGCF";
  for (int i = 0; i < (fifths > 0 ? fifths : -fifths); ++i) {
    if ((fifths > 0 ? kSharps : kFlats)[i] == step) return fifths > 0 ? 1 : -1;
  }
  return 0;
}

void MarkAccidentals(const Music& music, Measure& measure) {
  std::map<std::pair<char, int>, Held> held;
  bool firstChord = true;
  for (Piece& piece : measure.pieces) {
    if (piece.chord < 0) continue;
    const music::Chord& chord = music.chords[static_cast<std::size_t>(piece.chord)];
    // A chord held into this one from the measure before: its tied notes
    // go on as they were, as a part tied over the bar line does.
    const bool heldOver = piece.tieFromPrevious && firstChord;
    firstChord = false;
    for (std::size_t n = 0; n < chord.notes.size(); ++n) {
      const music::Note& note = chord.notes[n];
      const auto key = std::make_pair(note.pitch.step, note.pitch.octave);
      const int alter = note.pitch.alter;
      const int inKey = KeyAlter(music.keyFifths, note.pitch.step);
      if (piece.tiedIn || (heldOver && TiedFromPrevious(music, piece.chord, static_cast<int>(n)))) {
        piece.accidentals.push_back(Shown::kNone);
        held[key] = {alter, true};
        continue;
      }
      const auto before = held.find(key);
      bool needed = alter != inKey;
      if (before != held.end()) {
        // After a note tied over the bar line its sign is written again,
        // since the measure itself has not shown it yet.
        needed = before->second.tiedOver ? alter != inKey || alter != before->second.alter
                                         : alter != before->second.alter;
      }
      piece.accidentals.push_back(needed ? SignFor(alter) : Shown::kNone);
      held[key] = {alter, false};
    }
  }
}

// One thing in the song's time: a chord (index) or a rest (-1).
struct Event {
  int chord = -1;
  int length = 0;
};

std::vector<Event> EventsOf(const Music& music) {
  std::vector<Event> events;
  for (int rest : music.restsBefore) events.push_back({-1, rest});
  for (std::size_t i = 0; i < music.chords.size(); ++i) {
    events.push_back({static_cast<int>(i), UnitsOf(music.chords[i])});
    for (int rest : music.chords[i].restsAfter) events.push_back({-1, rest});
  }
  return events;
}

}  // namespace

std::vector<WrittenValue> Spelled(int units) {
  std::vector<WrittenValue> values;
  // A length off the grid of 32nds is made of triplet values: counted
  // half as long again, spelled, and marked.
  const bool triplet = units % 3 != 0;
  int left = triplet ? units * 3 / 2 : units;
  while (left >= kWholeUnits / 32) {
    for (int denominator = 1; denominator <= 32; denominator *= 2) {
      const WrittenValue dotted{denominator, true, false};
      const WrittenValue plain{denominator, false, false};
      if (denominator < 32 && dotted.Length() <= left) {
        values.push_back(dotted);
        break;
      }
      if (plain.Length() <= left) {
        values.push_back(plain);
        break;
      }
    }
    left -= values.back().Length();
  }
  if (triplet) {
    for (WrittenValue& value : values) value.triplet = true;
  }
  return values;
}

int Piece::Length() const {
  int units = 0;
  for (const WrittenValue& value : values) units += value.Length();
  return units;
}

std::vector<Measure> MeasuresOf(const Music& music) {
  const int bar = music.BarUnits();
  // The bar lines: after the upbeat, then a full bar apart.
  const int offset = music.upbeat > 0 ? bar - music.upbeat : 0;
  const auto measureOf = [&](int at) { return (at + offset) / bar; };
  const auto startOf = [&](int m) { return m == 0 ? 0 : m * bar - offset; };
  std::vector<Measure> measures;
  const auto add = [&](int m, Piece piece) {
    while (static_cast<int>(measures.size()) <= m) {
      Measure measure;
      const int index = static_cast<int>(measures.size());
      measure.length = index == 0 && offset > 0 ? music.upbeat : bar;
      measure.offset = index == 0 ? offset : 0;
      measure.beat = BeatUnits(music.metre);
      measures.push_back(std::move(measure));
    }
    piece.start -= startOf(m);
    measures[static_cast<std::size_t>(m)].pieces.push_back(std::move(piece));
  };
  int at = 0;
  int tripletPlace = 0;
  for (const Event& event : EventsOf(music)) {
    const bool sounds = event.chord >= 0;
    const Chord* chord = sounds ? &music.chords[static_cast<std::size_t>(event.chord)] : nullptr;
    Tuplet tuplet = Tuplet::kNone;
    if (chord != nullptr && chord->triplet) {
      tuplet = tripletPlace == 0   ? Tuplet::kStart
               : tripletPlace == 1 ? Tuplet::kInside
                                   : Tuplet::kStop;
      tripletPlace = (tripletPlace + 1) % 3;
    } else if (sounds) {
      tripletPlace = 0;
    }
    const bool tieFromPrevious = sounds && event.chord > 0 &&
                                 music.chords[static_cast<std::size_t>(event.chord) - 1].tiedToNext;
    // Split at every bar line the event reaches over.
    int left = event.length;
    bool first = true;
    while (left > 0) {
      const int m = measureOf(at);
      const int end = startOf(m + 1);
      const int part = std::min(left, end - at);
      const bool last = part == left;
      std::vector<WrittenValue> values = Spelled(part);
      // A part that ends on the bar line and goes on: its short values
      // first, so that the long ones fall on the beats.
      if (!last) std::reverse(values.begin(), values.end());
      Piece piece;
      piece.chord = event.chord;
      piece.start = at;
      piece.values = std::move(values);
      piece.tiedIn = sounds && !first;
      piece.tiedOut = sounds && !last;
      piece.tieToNext = last && chord != nullptr && chord->tiedToNext;
      piece.tieFromPrevious = first && tieFromPrevious;
      piece.tuplet = tuplet;
      add(m, std::move(piece));
      at += part;
      left -= part;
      first = false;
    }
  }
  const int m = measureOf(at);
  if (at != startOf(m)) {
    Piece rest;
    rest.start = at;
    rest.values = Spelled(startOf(m + 1) - at);
    std::reverse(rest.values.begin(), rest.values.end());
    add(m, std::move(rest));
  }
  for (Measure& measure : measures) MarkAccidentals(music, measure);
  return measures;
}

std::vector<int> BeamGroups(const Measure& measure) {
  std::vector<int> groups;
  int group = 0;
  int lastBeat = -1;
  for (const Piece& piece : measure.pieces) {
    int at = piece.start + measure.offset;
    for (const WrittenValue& value : piece.values) {
      const int length = value.Length();
      const int beat = at / measure.beat;
      const bool beamable =
          piece.chord >= 0 && value.denominator >= 8 && (at + length - 1) / measure.beat == beat;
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

int DivisionsPerQuarter(const std::vector<Measure>& measures) {
  for (const Measure& measure : measures) {
    for (const Piece& piece : measure.pieces) {
      for (const WrittenValue& value : piece.values) {
        if (value.Length() % 3 != 0) return kWholeUnits / 4;
      }
    }
  }
  return kWholeUnits / 4 / 3;
}

int Divisions(const WrittenValue& value, int perQuarter) {
  return value.Length() * perQuarter / (kWholeUnits / 4);
}

bool TiedFromPrevious(const Music& music, int chord, int note) {
  if (chord <= 0 || chord >= static_cast<int>(music.chords.size())) return false;
  const Chord& before = music.chords[static_cast<std::size_t>(chord) - 1];
  if (!before.tiedToNext) return false;
  const int key = music.chords[static_cast<std::size_t>(chord)]
                      .notes[static_cast<std::size_t>(note)]
                      .soundingKey;
  return std::any_of(before.notes.begin(), before.notes.end(),
                     [&](const Note& n) { return n.soundingKey == key; });
}

}  // namespace zd::music

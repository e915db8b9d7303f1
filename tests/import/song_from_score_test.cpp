// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// From the notes of a score to fingerings and additions: one fingering per
// onset, the values a song can hold, rests, notes held over, and what had
// to change, said in a line.
#include "import/song_from_score.h"

#include <gtest/gtest.h>

#include <string>

namespace zd::import {
namespace {

// A whole note is 192 ticks, so a quarter is 48, an eighth 24 and a triplet eighth 16, all without
// remainder.
constexpr long long kQuarter = kTicksPerWhole / 4;

// The octave comes before the alteration here, but the written pitch takes step, alteration,
// octave. A string of 0 means that none was given.
ImportedNote N(long long start, long long length, char step, int octave, int alter = 0,
               int string = 0) {
  ImportedNote note;
  note.start = start;
  note.length = length;
  note.written = {step, alter, octave};
  note.string = string;
  return note;
}

// For songs that must succeed; the refused one calls SongOf itself. Key and upbeat keep the
// defaults of ImportedScore.
ImportedSong Song(std::vector<ImportedNote> notes, int beats = 4, int beatType = 4) {
  ImportedScore score;
  score.beats = beats;
  score.beatType = beatType;
  score.notes = std::move(notes);
  ImportedSong song = SongOf(score, {});
  EXPECT_TRUE(song.ok) << song.error;
  return song;
}

// One statement a line, so a test compares content and order at once, and an empty text means that
// no additions were needed.
std::string Statements(const ImportedSong& song) {
  std::string text;
  for (const std::string& s : song.statements) text += s + "\n";
  return text;
}

std::string Changes(const ImportedSong& song) {
  std::string text;
  for (const std::string& s : song.changes) text += s + "\n";
  return text;
}

// The notes are given out of order on purpose. Positions count staff steps downwards, so the
// lowest note has the largest number: C4 is 21 and C5, seven steps higher, 14. Unused places stay
// 0.
TEST(SongFromScore, EachOnsetIsAFingeringWithItsNotesFromTheLowestUp) {
  // C major over a low C (written C4 E4 G4 C5 on the staff), then a melody
  // note with a sharp.
  const ImportedSong song =
      Song({N(0, kQuarter, 'G', 4), N(0, kQuarter, 'C', 4), N(0, kQuarter, 'E', 4),
            N(0, kQuarter, 'C', 5), N(kQuarter, kQuarter, 'F', 5, 1)});
  ASSERT_EQ(song.fingerings.size(), 2u);
  const FingeringEntry& chord = song.fingerings[0];
  EXPECT_EQ(chord.position, (std::array<int, 5>{21, 19, 17, 14, 0}));
  EXPECT_EQ(chord.kind, (std::array<int, 5>{1, 1, 1, 1, 0}));
  EXPECT_EQ(chord.durationText, "1/4");
  EXPECT_EQ(chord.durationKind, 3);
  // F5 is three steps above C5, so 14 - 3 = 11. The sharp does not change the position; it shows
  // only in sign and kind.
  EXPECT_EQ(song.fingerings[1].position[0], 11);
  EXPECT_EQ(song.fingerings[1].sign[0], "#");
  EXPECT_EQ(song.fingerings[1].kind[0], 2);
  EXPECT_EQ(Statements(song), "");
}

// Fingerings in the statements count from 1, and "griff 0" stands for the time before the first.
// In the rest case the first note ends at 96 and the next starts at 168: the gap of 72 ticks is a
// dotted quarter, "1/4.".
TEST(SongFromScore, ValuesRestsTiesAndTripletsBecomeStatements) {
  const long long eighth = kQuarter / 2, tripletEighth = kQuarter / 3;
  const struct {
    const char* what;
    std::vector<ImportedNote> notes;
    std::size_t fingerings;
    std::string statements;
  } cases[] = {
      {"a dotted quarter and an eighth",
       {N(0, 3 * eighth, 'C', 5), N(3 * eighth, eighth, 'D', 5)},
       2,
       "griff 1 punktiert\n"},
      {"three triplet eighths",
       {N(0, tripletEighth, 'C', 5), N(tripletEighth, tripletEighth, 'D', 5),
        N(2 * tripletEighth, tripletEighth, 'E', 5)},
       3,
       "griff 1 triole\ngriff 2 triole\ngriff 3 triole\n"},
      {"a rest between two notes and one before the first",
       {N(kQuarter, kQuarter, 'C', 5), N(3 * kQuarter + eighth, eighth, 'D', 5)},
       2,
       "griff 0 pause 1/4\ngriff 1 pause 1/4.\n"},
      {"a note held while the next comes in",
       {N(0, 2 * kQuarter, 'C', 4), N(kQuarter, kQuarter, 'G', 4)},
       2,
       "griff 1 bindung\n"},
      {"a length no single value has: tied fingerings",
       {N(0, 5 * eighth, 'C', 5)},
       2,
       "griff 1 bindung\n"},
      {"a string given with the note", {N(0, kQuarter, 'E', 3, 0, 6)}, 1, "griff 1 saiten 6\n"},
  };
  for (const auto& c : cases) {
    const ImportedSong song = Song(c.notes);
    EXPECT_EQ(song.fingerings.size(), c.fingerings) << c.what;
    // The text is compared whole, so an extra statement fails too. Five eighths, 120 ticks, fit no
    // single value and become two fingerings with one tie.
    EXPECT_EQ(Statements(song), c.statements) << c.what;
  }
}

TEST(SongFromScore, HeldNotesSoundOnInTheNextFingering) {
  // A bass held for a half under two melody quarters.
  const ImportedSong song =
      Song({N(0, 2 * kQuarter, 'E', 3), N(0, kQuarter, 'E', 5), N(kQuarter, kQuarter, 'G', 5)});
  ASSERT_EQ(song.fingerings.size(), 2u);
  // The second onset falls inside the bass note, so E3 (26) is repeated there below G5 (10). E5
  // ended at that onset and is not carried on.
  EXPECT_EQ(song.fingerings[1].position, (std::array<int, 5>{26, 10, 0, 0, 0}));
  EXPECT_EQ(Statements(song), "griff 1 bindung\n");
}

// These songs still succeed, as Song expects; each adjustment is reported in `changes`. The lone
// triplet eighth lasts 16 ticks and is followed by a plain quarter, so no group of three forms.
TEST(SongFromScore, WhatCannotBeHeldIsChangedAndSaid) {
  const long long tripletEighth = kQuarter / 3;
  const struct {
    const char* what;
    std::vector<ImportedNote> notes;
    std::string said;
  } cases[] = {
      {"six notes in one fingering",
       {N(0, kQuarter, 'E', 3), N(0, kQuarter, 'B', 3), N(0, kQuarter, 'E', 4),
        N(0, kQuarter, 'G', 4, 1), N(0, kQuarter, 'B', 4), N(0, kQuarter, 'E', 5)},
       "mehr als fünf Töne"},
      {"a note below the staff", {N(0, kQuarter, 'A', 2)}, "um Oktaven versetzt"},
      {"a triplet alone",
       {N(0, tripletEighth, 'C', 5), N(tripletEighth, kQuarter, 'D', 5)},
       "Triole ohne ihre Gruppe"},
      {"a double sharp", {N(0, kQuarter, 'F', 4, 2)}, "Doppelvorzeichen"},
      {"a string that cannot sound the note", {N(0, kQuarter, 'E', 5, 0, 6)}, "Saite passt nicht"},
  };
  for (const auto& c : cases) {
    const ImportedSong song = Song(c.notes);
    EXPECT_NE(Changes(song).find(c.said), std::string::npos) << c.what << ": " << Changes(song);
  }
  // Six notes: the octave doubling in the middle goes, lowest and highest stay.
  const ImportedSong six = Song(cases[0].notes);
  // The notes stand at 26, 22, 19, 17, 15 and 12. The one dropped is 19, E4, whose step also
  // sounds in E3 and E5.
  EXPECT_EQ(six.fingerings[0].position, (std::array<int, 5>{26, 22, 17, 15, 12}));
}

TEST(SongFromScore, MetreKeyAndUpbeatGoIntoTheAdditions) {
  ImportedScore score;
  score.beats = 3;
  score.beatType = 4;
  score.fifths = -2;
  score.upbeat = kQuarter;
  score.notes = {N(0, kQuarter, 'D', 5), N(kQuarter, 3 * kQuarter, 'G', 5)};
  const ImportedSong song = SongOf(score, {});
  // Statements about the whole song come before those for a fingering. The last note lasts 144
  // ticks, a dotted half. The 4/4 songs above get no "takt" line.
  EXPECT_EQ(Statements(song), "takt 3/4\nvorzeichen 2b\nauftakt 1/4\ngriff 2 punktiert\n");
  // A song longer than a song can be is refused as a whole.
  ImportedScore tooLong;
  // The loop runs up to and including the capacity, so there is exactly one fingering too many.
  // The quarters follow without gaps, so only their number can be the reason for the refusal.
  for (int k = 0; k <= kFingeringCapacity; ++k)
    tooLong.notes.push_back(N(k * kQuarter, kQuarter, 'C', 5));
  const ImportedSong refused = SongOf(tooLong, {});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("mehr als 1000 Griffe"), std::string::npos) << refused.error;
}

}  // namespace
}  // namespace zd::import

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song as music: pitches of staff positions and signs, note values,
// lengths at a speed, and a song's fingerings as chords.
#include "music/song_music.h"

#include <gtest/gtest.h>

namespace zd::music {
namespace {

// Names are German, so H is the natural and B the flat. The octave in the name belongs to the
// staff position, not to the resulting key: "His4" keeps its 4 although its key, 72, is that of
// C5. The sounding key is 12 lower in each case.
TEST(Pitch, EveryKindOfPositionAndSign) {
  struct Case {
    int position;
    std::string sign;
    std::string name;
    int writtenKey;
  };
  const Case cases[] = {
      {1, " ", "H6", 95},   // top ledger line
      {7, " ", "C6", 84},   //
      {11, " ", "F5", 77},  // top staff line
      {15, "", "H4", 71},   // middle line, natural set in the editor
      {15, "b", "B4", 70},  // the German B is the B flat
      {15, "#", "His4", 72}, {18, "#", "Fis4", 66}, {12, "b", "Es5", 75}, {16, "b", "As4", 68},
      {20, "b", "Des4", 61}, {21, " ", "C4", 60},  // middle C on the first ledger line below
      {28, " ", "C3", 48},                         // the lowest position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const WrittenPitch pitch = PitchOf(c.position, c.sign);
    EXPECT_EQ(NoteName(pitch), c.name);
    EXPECT_EQ(KeyOf(pitch), c.writtenKey);
    EXPECT_EQ(SoundingKey(c.position, c.sign), c.writtenKey - 12);
  }
}

// Neighbouring strings are three positions and 5 keys apart, except 17 to 15, which is two
// positions and 4 keys. The expected keys therefore also check the uneven steps of the scale:
// position 26 is written as key 52 and sounds as 40.
TEST(Pitch, GuitarStringsSoundAnOctaveBelowTheirWrittenNotes) {
  // The open strings E A d g h e' are written E3 .. E5 and sound E2 .. E4.
  EXPECT_EQ(SoundingKey(26, " "), 40);
  EXPECT_EQ(SoundingKey(23, " "), 45);
  EXPECT_EQ(SoundingKey(20, " "), 50);
  EXPECT_EQ(SoundingKey(17, " "), 55);
  EXPECT_EQ(SoundingKey(15, " "), 59);
  EXPECT_EQ(SoundingKey(12, " "), 64);
}

// The second member tells whether the text gave the value: blank, empty or zero-filled texts count
// as a quarter with false. Padding is accepted behind a value but not before it, so " 1/4" has no
// value at all, as with a denominator outside the six known ones.
TEST(NoteValues, DurationTextsAsStoredAndWhatCannotBePlayed) {
  struct Case {
    std::string text;
    std::optional<NoteValue> value;
  };
  // The zero byte needs the string constructor with a length; from the plain literal the string
  // would end before it.
  const Case cases[] = {
      {"1/1 ", NoteValue{1, true}},
      {"1/2 ", NoteValue{2, true}},
      {"1/4 ", NoteValue{4, true}},
      {"1/8", NoteValue{8, true}},
      {"1/16", NoteValue{16, true}},
      {"1/32", NoteValue{32, true}},
      {std::string("1/4\0", 4), NoteValue{4, true}},
      {"    ", NoteValue{4, false}},
      {"", NoteValue{4, false}},
      {std::string(4, '\0'), NoteValue{4, false}},
      {"1/3 ", std::nullopt},
      {"1/64", std::nullopt},
      {" 1/4", std::nullopt},
      {"abc ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(NoteValueOf(c.text), c.value);
  }
}

// The speed counts quarters per minute, so the length is 60 / speed * 4 / denominator: a half at
// 1.5 gives 40 * 2 = 80 seconds. Whether the value was given or assumed makes no difference to the
// length.
TEST(NoteValues, LengthFollowsNoteValueAndSpeed) {
  EXPECT_DOUBLE_EQ(Seconds({4, true}, 100), 0.6);
  EXPECT_DOUBLE_EQ(Seconds({4, false}, 60), 1.0);
  EXPECT_DOUBLE_EQ(Seconds({4, true}, 120), 0.5);
  EXPECT_DOUBLE_EQ(Seconds({1, true}, 120), 2.0);
  EXPECT_DOUBLE_EQ(Seconds({8, true}, 60), 0.5);
  EXPECT_DOUBLE_EQ(Seconds({32, true}, 1000), 0.0075);
  EXPECT_DOUBLE_EQ(Seconds({2, true}, 1.5), 80.0);
}

// The number at the start counts and what follows it is ignored, so "12a" is 12. The range from 1
// to 1000 includes both ends; a value outside it becomes 100 and is not moved to the nearest end,
// so 1001 gives 100 and not 1000.
TEST(Speed, LeadingValueOrOneHundredOutsideTheRange) {
  const std::pair<std::string, double> cases[] = {
      {"60   ", 60},
      {"1000 ", 1000},
      {"1    ", 1},
      {"12a  ", 12},
      {"1.5  ", 1.5},
      {"     ", 100},
      {"0    ", 100},
      {"0.5  ", 100},
      {"1001 ", 100},
      {"abc  ", 100},
      {std::string(5, '\0'), 100},
      {"-5   ", 100},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE("'" + text + "'");
    EXPECT_DOUBLE_EQ(SpeedValue(text), value);
  }
}

// Fills all five note slots, for chords and for faults in a chosen slot. Position 0 leaves a slot
// empty, whatever its sign.
FingeringEntry Entry(std::array<int, 5> positions, std::array<std::string, 5> signs,
                     std::string duration) {
  FingeringEntry e;
  e.position = positions;
  e.sign = signs;
  e.durationText = std::move(duration);
  return e;
}

TEST(Chords, NotesFromHighToLowEachOnceWithTheirValue) {
  std::vector<FingeringEntry> table(5);
  table[1] = Entry({21, 0, 15, 0, 0}, {" ", " ", " ", " ", " "}, "1/2 ");
  // The same note twice and a note in the fifth slot only.
  table[2] = Entry({0, 18, 18, 0, 11}, {" ", "#", "#", " ", "b"}, "    ");
  table[3] = Entry({28, 0, 0, 0, 0}, {" ", " ", " ", " ", " "}, "1/32");
  // The count is passed apart from the table, which is longer: entry 0 and the empty entry 4 must
  // not become chords.
  const Music music = MusicOf(table, 3);
  // 0 stands for no damaged fingering, which works because fingerings count from 1. Both checks
  // are ASSERTs since the chords are indexed below.
  ASSERT_EQ(music.damagedFingering, 0);
  ASSERT_EQ(music.chords.size(), 3u);

  EXPECT_EQ(music.chords[0].number, 1);
  // Slots 1 and 3 hold C4 and H4, the lower one first; the chord has H4 (71 - 12 = 59) before C4
  // (60 - 12 = 48).
  ASSERT_EQ(music.chords[0].notes.size(), 2u);
  EXPECT_EQ(music.chords[0].notes[0].soundingKey, 59);
  EXPECT_EQ(music.chords[0].notes[1].soundingKey, 48);
  EXPECT_EQ(music.chords[0].value, (NoteValue{2, true}));

  // Three filled slots give two notes: F sharp on position 18 stands there twice and is kept once.
  // The fifth slot's note is the highest and so comes first.
  ASSERT_EQ(music.chords[1].notes.size(), 2u);
  EXPECT_EQ(NoteName(music.chords[1].notes[0].pitch), "Fes5");
  EXPECT_EQ(NoteName(music.chords[1].notes[1].pitch), "Fis4");
  EXPECT_EQ(music.chords[1].value, (NoteValue{4, false}));

  EXPECT_EQ(music.chords[2].notes[0].soundingKey, 36);
  EXPECT_EQ(music.chords[2].value, (NoteValue{32, true}));
}

// The bad fingering stands between two good ones. The music has to name number 2 and end before
// it: the first chord is kept, and the third is missing although nothing is wrong with it.
TEST(Chords, TheFirstFingeringThatCannotBePlayedIsNamed) {
  struct Case {
    FingeringEntry bad;
    const char* why;
  };
  // The faults cover position, sign and duration, and the 100 in the fifth slot shows that later
  // slots are checked as well. A sign of one zero byte is a string of length 1, not an empty sign,
  // and counts as unknown.
  const Case cases[] = {
      {Entry({29, 0, 0, 0, 0}, {" ", " ", " ", " ", " "}, "1/4 "), "position below the staff"},
      {Entry({5, 0, 0, 0, 100}, {" ", " ", " ", " ", " "}, "1/4 "), "position far off"},
      {Entry({5, 0, 0, 0, 0}, {"x", " ", " ", " ", " "}, "1/4 "), "unknown sign"},
      {Entry({5, 0, 0, 0, 0}, {std::string(1, '\0'), " ", " ", " ", " "}, "1/4 "),
       "zero byte of a cut record"},
      {Entry({5, 0, 0, 0, 0}, {" ", " ", " ", " ", " "}, "1/5 "), "unknown duration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<FingeringEntry> table(4);
    table[1] = Entry({10, 0, 0, 0, 0}, {" ", " ", " ", " ", " "}, "1/4 ");
    table[2] = c.bad;
    table[3] = Entry({10, 0, 0, 0, 0}, {" ", " ", " ", " ", " "}, "1/4 ");
    const Music music = MusicOf(table, 3);
    EXPECT_EQ(music.damagedFingering, 2);
    EXPECT_EQ(music.chords.size(), 1u);
  }
}

// A MIDI key spelled as the key signature's side has it.
TEST(SpelledPitch, SharpsOrInFlatKeysFlats) {
  // The pitch is given as letter, alteration and octave, with English letters: {'B', 0, 4} is key
  // 71, which NoteName calls H4. The side matters for the black keys, where 61 is C sharp or D
  // flat; 71 stays a plain B on the flat side too.
  const struct {
    int key;
    bool flats;
    WrittenPitch pitch;
  } cases[] = {
      {60, false, {'C', 0, 4}}, {61, false, {'C', 1, 4}}, {61, true, {'D', -1, 4}},
      {70, false, {'A', 1, 4}}, {70, true, {'B', -1, 4}}, {71, true, {'B', 0, 4}},
      {40, false, {'E', 0, 2}}, {95, false, {'B', 0, 6}},
  };
  for (const auto& c : cases) EXPECT_EQ(SpelledPitch(c.key, c.flats), c.pitch) << c.key;
}

}  // namespace
}  // namespace zd::music

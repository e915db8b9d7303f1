// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Strings chosen by hand: a note keeps its chosen string, the others of the
// fingering find theirs around it, a string that cannot sound the note is
// left to the program's choice and reported with its line.
#include "music/chosen_strings.h"

#include <gtest/gtest.h>

#include "store/additions.h"

namespace zd::tab {
namespace {

// A song of one fingering of written positions (natural), with additions.
music::Music OneFingering(const std::vector<int>& positions, const std::string& zus) {
  std::vector<FingeringEntry> table(3);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    table[1].position[i] = positions[i];
    table[1].sign[i] = " ";
  }
  table[1].durationText = "1/4";
  return music::MusicOf(table, 1, ParseAdditions(zus).additions);
}

// The places as "string/fret" from the highest note down.
std::string Placed(const music::Music& music, const TuningChoice& choice = {}) {
  const std::vector<ChordPlaces> places = PlaceSong(music.chords, choice);
  std::string out;
  for (const Place& p : places.at(0)) {
    if (!out.empty()) out += " ";
    out += p.mark == Mark::Placed ? std::to_string(p.string) + "/" + std::to_string(p.fret) : "-";
  }
  return out;
}

TEST(ChosenStrings, ANoteTakesItsChosenStringAndTheOthersMoveAroundIt) {
  struct Case {
    const char* what;
    std::vector<int> positions;  // 12 sounds E4, 15 H3, 17 G3
    std::string zus;
    TuningChoice choice;
    std::string places;
  };
  const Case cases[] = {
      {"none chosen: the open string", {12}, "", {}, "1/0"},
      {"on the B string", {12}, "\ngriff 1 saiten 2\n", {}, "2/5"},
      {"on the G string", {12}, "\ngriff 1 saiten 3\n", {}, "3/9"},
      {"the B moves off its open string for the E",
       {15, 12},
       "\ngriff 1 saiten 0 2\n",
       {},
       "2/5 3/4"},
      {"0 leaves a note to the program",
       {17, 15, 12},
       "\ngriff 1 saiten 0 0 0\n",
       {},
       "1/0 2/0 3/0"},
      {"the capo counts", {12}, "\ngriff 1 saiten 2\n", {Tuning::Standard, 2}, "2/3"},
      {"a string that cannot sound it is left to the program",
       {12},
       "\ngriff 1 saiten 6\n",
       {},
       "1/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const music::Music music = OneFingering(c.positions, c.zus);
    EXPECT_EQ(Placed(music, c.choice), c.places);
  }
}

TEST(ChosenStrings, AStringThatCannotSoundItsNoteIsReportedWithItsLine) {
  EXPECT_TRUE(UnsoundableStrings(OneFingering({12}, "\ngriff 1 saiten 2\n"), {}).empty());
  const auto problems = UnsoundableStrings(OneFingering({12}, "\ngriff 1 saiten 6\n"), {});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_NE(problems[0].reason.find("Saite 6"), std::string::npos);
  // Under Drop D the low E is a D: the E2 of the sixth string is gone.
  const auto low = OneFingering({26}, "\ngriff 1 saiten 6\n");  // sounds E2
  EXPECT_TRUE(UnsoundableStrings(low, {}).empty());
  EXPECT_TRUE(UnsoundableStrings(low, {Tuning::DropD, 0}).empty()) << "fret 2 of the D";
  EXPECT_FALSE(UnsoundableStrings(low, {Tuning::Standard, 1}).empty()) << "below the capo";
  EXPECT_FALSE(StringSounds({}, 7, 64));
}

}  // namespace
}  // namespace zd::tab

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures of songs with their additions: metres with an upbeat, dotted
// values, triplets, rests before, between and after the notes, ties,
// key signatures with their accidentals, every bar exactly full; and what
// the additions say that cannot be taken against the song.
#include "music/measures.h"

#include <gtest/gtest.h>

#include "music/additions_music.h"
#include "music/song_music.h"
#include "store/additions.h"

namespace zd::music {
namespace {

// One fingering of a test song, cut down to a single note: MusicWith puts it into the first of an
// entry's five note slots, so these tables cannot express a chord of several notes.
struct Given {
  int position;
  const char* sign;
  const char* duration;
};

// The table of a song (entry 0 unused) and its music with the additions of
// `zus` (the lines of an additions file).
Music MusicWith(const std::vector<Given>& notes, const std::string& zus) {
  // Two entries more than there are notes: entry 0 is unused and one empty entry stays behind the
  // last fingering. Three notes give a table of five, with the notes in entries 1 to 3.
  std::vector<FingeringEntry> table(notes.size() + 2);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    FingeringEntry& e = table[i + 1];
    e.position[0] = notes[i].position;
    e.sign[0] = notes[i].sign;
    e.durationText = notes[i].duration;
  }
  // Complaints come from two stages: the parser's about the text, and MusicOf's about statements
  // that do not fit the song. The parser's must be empty for every caller; the others travel in
  // the returned Music, for each test to judge. EXPECT is used because gtest's ASSERT macros need
  // a function returning void.
  const ParsedAdditions parsed = ParseAdditions(zus);
  EXPECT_TRUE(parsed.problems.empty()) << zus;
  return MusicOf(table, static_cast<int>(notes.size()), parsed.additions);
}

// The measures as text: each piece as its fingering number (r for a rest)
// with the accidental of its first note (# b n), ":" and its values (a dot,
// "t" for a triplet value, "-" between values tied), "~" when it goes on
// into the next measure, "^" when the chord is held into the next chord,
// "[" and "]" around a triplet group; measures apart by " | ".
std::string Described(const Music& music) {
  std::string out;
  for (const Measure& measure : MeasuresOf(music)) {
    if (!out.empty()) out += " | ";
    bool firstPiece = true;
    for (const Piece& piece : measure.pieces) {
      if (!firstPiece) out += " ";
      firstPiece = false;
      if (piece.tuplet == Tuplet::kStart) out += "[";
      // A chord index below zero marks a rest, so it has to be tested before it is used as an
      // index. The text shows the chord's own number, which counts from 1, and not the index,
      // which counts from 0.
      if (piece.chord < 0) {
        out += "r";
      } else {
        out += std::to_string(music.chords[static_cast<std::size_t>(piece.chord)].number);
        // An empty accidentals list counts as no sign. Signs of a chord's further notes do not
        // reach the text, so a test of those has to look at the piece itself.
        const Shown shown = piece.accidentals.empty() ? Shown::kNone : piece.accidentals[0];
        out += shown == Shown::kSharp     ? "#"
               : shown == Shown::kFlat    ? "b"
               : shown == Shown::kNatural ? "n"
                                          : "";
      }
      out += ":";
      // A piece holds several values when no single one has its length. With a whole note of 96
      // units, a rest of 54 units comes out as "16-2", which is 6 + 48.
      for (std::size_t v = 0; v < piece.values.size(); ++v) {
        if (v > 0) out += "-";
        out += std::to_string(piece.values[v].denominator);
        if (piece.values[v].dotted) out += ".";
        if (piece.values[v].triplet) out += "t";
      }
      // The two ties are independent: "~" joins the parts of one chord cut by a bar line, "^"
      // joins two different chords. A piece with both would read "~^".
      if (piece.tiedOut) out += "~";
      if (piece.tieToNext) out += "^";
      if (piece.tuplet == Tuplet::kStop) out += "]";
    }
  }
  return out;
}

// Positions count downwards as the pitch rises, one for each staff step: from E4 on 19 up to B4 on
// 15 are four steps.
constexpr int kE = 19;  // the written E4
constexpr int kF = 18;  // the written F4
constexpr int kB = 15;  // the written B4

// A case of the measures tables: the notes, the additions file's lines and
// the measures as Described gives them.
struct MeasuresCase {
  const char* what;
  std::vector<Given> notes;
  std::string zus;
  std::string measures;
};

// The first case in units of 96 to the whole note: a quarter and a half fill 72 of the bar, so the
// third note, a half of 48, is cut into 24 before the bar line and 24 after it. The 72 units then
// left become the dotted half rest. In the 2/4 case the dotted whole note has 144 units and fills
// three bars of 48.
TEST(Measures, MetreUpbeatDotsTripletsRestsAndTies) {
  const MeasuresCase cases[] = {
      {"no additions: 4/4 from the first note, the last bar filled",
       {{kE, " ", "1/4"}, {kE, " ", "1/2"}, {kE, " ", "1/2"}},
       "",
       "1:4 2:2 3:4~ | 3:4 r:2."},
      {"3/4 with an upbeat and dotted rhythms",
       {{kE, " ", "1/4"}, {kE, " ", "1/4"}, {kE, " ", "1/8"}, {kE, " ", "1/4"}, {kE, " ", "1/2"}},
       "takt 3/4\nauftakt 1/4\ngriff 2 punktiert\ngriff 5 punktiert\n",
       "1:4 | 2:4. 3:8 4:4 | 5:2."},
      {"an upbeat of two parts, the last bar filled to a full bar",
       {{kE, " ", "1/8"}, {kE, " ", "1/4"}, {kE, " ", "1/2"}},
       "auftakt 1/4+1/8\n",
       "1:8 2:4 | 3:2 r:2"},
      {"6/8",
       {{kE, " ", "1/8"}, {kE, " ", "1/8"}, {kE, " ", "1/8"}, {kE, " ", "1/4"}, {kE, " ", "1/8"}},
       "takt 6/8\n",
       "1:8 2:8 3:8 4:4 5:8"},
      {"a bar of triplets",
       {{kE, " ", "1/8"},
        {kE, " ", "1/8"},
        {kE, " ", "1/8"},
        {kE, " ", "1/4"},
        {kE, " ", "1/4"},
        {kE, " ", "1/4"},
        {kE, " ", "1/4"}},
       "griff 1 triole\ngriff 2 triole\ngriff 3 triole\ngriff 4 triole\ngriff 5 triole\n"
       "griff 6 triole\n",
       "[1:8t 2:8t 3:8t] [4:4t 5:4t 6:4t] 7:4"},
      {"rests before, between and after the notes",
       {{kE, " ", "1/4"}, {kE, " ", "1/8"}, {kE, " ", "1/4"}},
       "griff 0 pause 1/4\ngriff 1 pause 1/8\ngriff 3 pause 1/4 1/8.\n",
       "r:4 1:4 r:8 2:8 3:4 | r:4 r:8. r:16-2"},
      {"a rest over the bar line is split, untied",
       {{kE, " ", "1/2"}, {kE, " ", "1/4"}, {kE, " ", "1/4"}},
       "griff 1 pause 1/4\ngriff 2 pause 1/2\n",
       "1:2 r:4 2:4 | r:2 3:4 r:4"},
      {"a tie from one fingering into the next, over the bar line",
       {{kE, " ", "1/2"}, {kE, " ", "1/4"}, {kE, " ", "1/2"}, {kE, " ", "1/4"}},
       "griff 2 bindung\ngriff 3 bindung\n",
       "1:2 2:4^ 3:4~ | 3:4^ 4:4 r:2"},
      {"a long value over two bar lines of 2/4",
       {{kE, " ", "1/1"}},
       "takt 2/4\ngriff 1 punktiert\n",
       "1:2~ | 1:2~ | 1:2"},
      {"12/8 of dotted quarters",
       {{kE, " ", "1/4"}, {kE, " ", "1/4"}, {kE, " ", "1/2"}},
       "takt 12/8\ngriff 1 punktiert\ngriff 2 punktiert\ngriff 3 punktiert\n",
       "1:4. 2:4. 3:2."},
  };
  for (const MeasuresCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Music music = MusicWith(c.notes, c.zus);
    // The streamed message is evaluated only when the check fails, that is when there is a
    // problem, so front() is not called on an empty list.
    EXPECT_TRUE(music.problems.empty()) << music.problems.front().reason;
    EXPECT_EQ(Described(music), c.measures);
  }
}

// Checks rules instead of fixed texts, over 36 pairings of metre and upbeat: pieces follow each
// other without gap or overlap, each bar has its due length, and nothing of the song is lost.
TEST(Measures, EveryBarIsExactlyFullInAnyMetre) {
  const std::vector<Given> notes = {{kE, " ", "1/8"}, {kE, " ", "1/4"}, {kE, " ", "1/16"},
                                    {kE, " ", "1/2"}, {kE, " ", "1/8"}, {kE, " ", "1/8"},
                                    {kE, " ", "1/8"}, {kE, " ", "1/1"}, {kE, " ", "1/32"}};
  // The bars range from 9 units (3/32) to 144 (3/2), so the same notes are cut at many different
  // places; the whole note alone spans several of the short bars.
  for (const char* metre :
       {"1/4", "2/4", "3/4", "5/4", "6/8", "7/8", "9/8", "2/2", "3/2", "16/16", "3/32", "1/1"}) {
    for (const char* upbeat : {"", "auftakt 1/32\n", "auftakt 1/16+1/32\n"}) {
      SCOPED_TRACE(std::string(metre) + " " + upbeat);
      const Music music = MusicWith(notes, std::string("takt ") + metre +
                                               "\ngriff 2 punktiert\ngriff 5 triole\n"
                                               "griff 6 triole\ngriff 7 triole\n"
                                               "griff 3 pause 1/16.\n" +
                                               upbeat);
      const std::vector<Measure> measures = MeasuresOf(music);
      // Without any measure the loop below would check nothing, so the test stops here.
      ASSERT_FALSE(measures.empty());
      int total = 0;
      for (std::size_t m = 0; m < measures.size(); ++m) {
        int filled = 0;
        for (const Piece& piece : measures[m].pieces) {
          // A piece has to start where the ones before it end: a later start would be a gap, an
          // earlier one an overlap.
          EXPECT_EQ(piece.start, filled) << "measure " << m + 1;
          filled += piece.Length();
        }
        EXPECT_EQ(filled, measures[m].length) << "measure " << m + 1;
        // The upbeat is read from the music and not from the text given, since one as long as the
        // bar is refused: 1/16+1/32 makes 9 units, a whole bar of 3/32. The first bar then has to
        // be a full one.
        const bool upbeatBar = m == 0 && music.upbeat > 0;
        EXPECT_EQ(measures[m].length, upbeatBar ? music.upbeat : music.BarUnits());
        total += filled;
      }
      int sounding = 0;
      for (const Chord& chord : music.chords) {
        // The expected length is summed from the chords as MusicOf left them, so it stays right
        // where a triplet group is refused and its notes keep their plain lengths. Rests before
        // the first chord are not in this sum; a case that adds them must count them too.
        sounding += UnitsOf(chord);
        for (int rest : chord.restsAfter) sounding += rest;
      }
      EXPECT_GE(total, sounding);
      // The surplus is the rest that fills the last bar. A whole bar or more of it would mean a
      // superfluous bar or a filling in the middle.
      EXPECT_LT(total - sounding, music.BarUnits()) << "only the last bar is filled up";
    }
  }
}

// A sign is written when the note differs from what holds at that place: the key signature at the
// start of a bar, then the last sign on that staff position. In G major F sharp shows nothing, F
// natural then needs "n", and the next F sharp in the same bar needs "#"; after the bar line the
// signature holds again and fingering 4 shows nothing.
TEST(Measures, AccidentalsFollowTheKeySignature) {
  const MeasuresCase cases[] = {
      {"C major: the sharp is written",
       {{kF, "#", "1/4"}, {kF, "#", "1/4"}, {kF, " ", "1/2"}},
       "",
       "1#:4 2:4 3n:2"},
      {"G major: no sharp on F, a natural where it is cancelled, the sharp again",
       {{kF, "#", "1/4"}, {kF, " ", "1/4"}, {kF, "#", "1/2"}, {kF, "#", "1/1"}},
       "vorzeichen 1#\n",
       "1:4 2n:4 3#:2 | 4:1"},
      {"F major: no flat on B, B natural gets its natural",
       {{kB, "b", "1/4"}, {kB, " ", "1/4"}, {kB, "b", "1/2"}},
       "vorzeichen 1b\n",
       "1:4 2n:4 3b:2"},
      {"D major: C sharp and F sharp in the key, a flat is written",
       {{21, "#", "1/4"}, {kF, "#", "1/4"}, {kE, "b", "1/2"}},
       "vorzeichen 2#\n",
       "1:4 2:4 3b:2"},
      {"a note tied into the next bar shows none there, the next one its sign again",
       {{kF, " ", "1/2"}, {kF, " ", "1/2"}, {kF, " ", "1/4"}, {kF, " ", "1/4"}},
       "vorzeichen 1#\ngriff 2 bindung\n",
       "1n:2 2:2^ | 3:4 4n:4 r:2"},
  };
  for (const MeasuresCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Described(MusicWith(c.notes, c.zus)), c.measures);
  }
}

TEST(Measures, BeamsFollowTheBeatOfTheMetre) {
  const std::vector<Given> eighths(6, {kE, " ", "1/8"});
  // Six eighths fill both metres, 72 units, yet 6/8 beams them in two beats of 36 and 3/4 in three
  // of 24. The metre decides, not the bar's length.
  const Measure six = MeasuresOf(MusicWith(eighths, "takt 6/8\n"))[0];
  EXPECT_EQ(BeamGroups(six), (std::vector<int>{1, 1, 1, 2, 2, 2}));
  const Measure three = MeasuresOf(MusicWith(eighths, "takt 3/4\n"))[0];
  EXPECT_EQ(BeamGroups(three), (std::vector<int>{1, 1, 2, 2, 3, 3}));
  // The upbeat bar ends on the bar line: its eighths lie in the last beat.
  const std::vector<Given> upbeat = {{kE, " ", "1/8"}, {kE, " ", "1/8"}, {kE, " ", "1/8"}};
  // The upbeat of 36 units takes up units 60 to 96 of a full bar. The first eighth, at 60, is
  // alone in its beat and gets 0, no beam; those at 72 and 84 share the last beat. Counted from
  // the upbeat's own start, the first two would be paired instead.
  const Measure first = MeasuresOf(MusicWith(upbeat, "takt 4/4\nauftakt 1/4.\n"))[0];
  EXPECT_EQ(BeamGroups(first), (std::vector<int>{0, 2, 2}));
}

TEST(Measures, MusicXmlDivisionsCountTripletsInWholeNumbers) {
  const std::vector<Given> notes = {{kE, " ", "1/8"}, {kE, " ", "1/8"}, {kE, " ", "1/8"}};
  const auto plain = MeasuresOf(MusicWith(notes, ""));
  // With 8 divisions to the quarter a 32nd is 1 and an eighth 4. An eighth of a triplet would be
  // 8/3, so triplets raise the number to 24, where it is 8.
  EXPECT_EQ(DivisionsPerQuarter(plain), 8);
  EXPECT_EQ(Divisions(plain[0].pieces[0].values[0], 8), 4);
  const auto triplets =
      MeasuresOf(MusicWith(notes, "griff 1 triole\ngriff 2 triole\ngriff 3 triole\n"));
  EXPECT_EQ(DivisionsPerQuarter(triplets), 24);
  EXPECT_EQ(Divisions(triplets[0].pieces[0].values[0], 24), 8);
}

// Each text parses without complaint, so the problem comes from MusicOf. The measures show what
// remains: a refused triplet leaves its whole group as plain values, and a refused dot leaves the
// note undotted. A dotted 32nd would need 4.5 units, which whole units cannot hold.
TEST(Additions, WhatCannotBeTakenAgainstTheSongIsLeftOutAndReportedByLine) {
  struct Case {
    const char* what;
    std::vector<Given> notes;
    std::string zus;  // the bad statement stands on line 2
    std::string measures;
  };
  const Case cases[] = {
      {"a rest longer than a bar", {{kE, " ", "1/4"}}, "takt 3/4\ngriff 1 pause 1/1\n", "1:4 r:2"},
      {"a triplet without its group",
       {{kE, " ", "1/8"}, {kE, " ", "1/8"}, {kE, " ", "1/4"}},
       "\ngriff 1 triole\ngriff 2 triole\n",
       "1:8 2:8 3:4 r:2"},
      {"a triplet group of unequal values",
       {{kE, " ", "1/8"}, {kE, " ", "1/8"}, {kE, " ", "1/4"}},
       "\ngriff 1 triole\ngriff 2 triole\ngriff 3 triole\n",
       "1:8 2:8 3:4 r:2"},
      {"a triplet group over the bar line",
       {{kE, " ", "1/2"}, {kE, " ", "1/4"}, {kE, " ", "1/4"}, {kE, " ", "1/4"}, {kE, " ", "1/4"}},
       "takt 3/4\ngriff 2 triole\ngriff 3 triole\ngriff 4 triole\n",
       "1:2 2:4 | 3:4 4:4 5:4"},
      {"an upbeat of a whole bar", {{kE, " ", "1/2"}}, "takt 2/4\nauftakt 1/2\n", "1:2"},
      {"a dotted 32nd", {{kE, " ", "1/32"}}, "\ngriff 1 punktiert\n", "1:32 r:32-8.-2."},
      {"dotted and a triplet at once",
       {{kE, " ", "1/8"}, {kE, " ", "1/8"}, {kE, " ", "1/8"}},
       "griff 1 punktiert\ngriff 1 triole\ngriff 2 triole\ngriff 3 triole\n",
       "1:8. 2:8 3:8 r:16-2"},
      {"a tie on the last fingering", {{kE, " ", "1/4"}}, "\ngriff 1 bindung\n", "1:4 r:2."},
      {"a tie over a rest",
       {{kE, " ", "1/4"}, {kE, " ", "1/4"}},
       "griff 1 pause 1/4\ngriff 1 bindung\n",
       "1:4 r:4 2:4 r:4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Music music = MusicWith(c.notes, c.zus);
    // Has to stop the case, because problems[0] is read next.
    ASSERT_FALSE(music.problems.empty());
    EXPECT_EQ(music.problems[0].line, 2);
    EXPECT_FALSE(music.problems[0].reason.empty());
    EXPECT_EQ(Described(music), c.measures);
  }
}

// The string numbers are given in the order of the entry's slots, 4 for E4 and 2 for E5, while the
// chord lists its notes from high to low. Each string has to move along with its note when they
// are sorted.
TEST(Additions, StringsGoWithTheirNotesAndLengthsCountDotsAndTriplets) {
  std::vector<FingeringEntry> table(3);
  table[1].position = {19, 12, 0, 0, 0};  // E4 and E5, given low note first
  table[1].sign = {" ", " ", "", "", ""};
  table[1].durationText = "1/4";
  const ParsedAdditions parsed = ParseAdditions("griff 1 saiten 4 2\ngriff 1 punktiert\n");
  const Music music = MusicOf(table, 1, parsed.additions);
  ASSERT_EQ(music.chords.size(), 1u);
  const Chord& chord = music.chords[0];
  ASSERT_EQ(chord.notes.size(), 2u);
  EXPECT_EQ(chord.notes[0].position, 12) << "highest first";
  EXPECT_EQ(chord.notes[0].string, 2);
  EXPECT_EQ(chord.notes[1].string, 4);
  // A quarter has 24 units and the dot adds half of it: 36, or 1.5 quarters. The dotted eighth
  // below is 12 + 6 = 18.
  EXPECT_EQ(UnitsOf(chord), 36);
  EXPECT_DOUBLE_EQ(Quarters(chord), 1.5);
  EXPECT_EQ(UnitsOf(WrittenLength{8, true}), 18);
}

}  // namespace
}  // namespace zd::music

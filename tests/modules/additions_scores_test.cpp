// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A song with its additions in the written outputs: a 3/4 tune in G major
// with an upbeat, a dotted rhythm, a bar of triplets, rests, a tie, a
// cancelling natural and strings chosen by hand, checked in the MusicXML
// (element by element and through musicxml2ly) and in the engraved PDF,
// read back glyph by glyph.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "modules/engraved_pdf.h"
#include "modules/module_fixture.h"
#include "modules/score/lilypond.h"
#include "modules/score/musicxml.h"
#include "modules/score/tablature.h"
#include "modules/xml_text.h"
#include "store/sha256.h"
#include "support/own_temporary.h"

namespace zd::testing {
namespace {

class AdditionsScore : public ModuleScenario {
 protected:
  // LilyPond's folders in a temporary folder of the test's own.
  OwnTemporaryFolder ownTemporary{"ziridavi-additions-test"};
  // The song, its additions file for its bytes, read as the modules read it.
  modules::ModuleSong Read(const std::vector<Griff>& griffe, const std::string& additions) {
    CurrentSong("lied", "Im Dreiertakt");
    const std::string bytes = SongBytes(griffe);
    WriteFile("lied.git", bytes);
    WriteFile("lied.zus", "ziridavi-zusatz 1\nlied " + Sha256Hex(bytes) + "\n" + additions);
    const modules::ModuleSong song = ReadCurrentSong();
    EXPECT_EQ(song.additionsState, AdditionsState::kMatched);
    EXPECT_TRUE(song.additionsProblems.empty()) << song.additionsProblems.front().reason;
    EXPECT_EQ(ReadFile("lied.git"), bytes);
    return song;
  }
  static bool Go() { return true; }
};

// G major, 3/4, an upbeat of a quarter; bar 1 dotted; bar 2 a triplet of
// F sharp (no sign in the key), E and F natural (its natural), a quarter
// and a quarter's rest; bar 3 a half tied to a quarter of the same B; bar
// 4 an eighth's rest, an eighth and a half.
std::vector<ModuleScenario::Griff> Tune() {
  return {{{20}, {" "}, "1/4"}, {{17}, {" "}, "1/4"}, {{16}, {" "}, "1/8"}, {{15}, {" "}, "1/4"},
          {{18}, {"#"}, "1/8"}, {{19}, {" "}, "1/8"}, {{18}, {" "}, "1/8"}, {{17}, {" "}, "1/4"},
          {{15}, {" "}, "1/2"}, {{15}, {" "}, "1/4"}, {{13}, {" "}, "1/8"}, {{17}, {" "}, "1/2"}};
}
constexpr const char* kTuneAdditions =
    "takt 3/4\nvorzeichen 1#\nauftakt 1/4\ngriff 2 punktiert\n"
    "griff 5 triole\ngriff 6 triole\ngriff 7 triole\ngriff 8 pause 1/4\n"
    "griff 9 bindung\ngriff 10 pause 1/8\n";

TEST_F(AdditionsScore, TheMusicXmlHasTheMetreKeyUpbeatDotsTripletsRestsAndTie) {
  const std::string xml = score::MusicXml(Read(Tune(), kTuneAdditions));
  const std::string notes = Pieces(xml, "<part id=\"P1\">", "</part>").at(0);
  EXPECT_NE(notes.find("<divisions>24</divisions>"), std::string::npos) << "triplets count whole";
  EXPECT_NE(notes.find("<key><fifths>1</fifths></key>"), std::string::npos);
  EXPECT_NE(notes.find("<time><beats>3</beats><beat-type>4</beat-type></time>"), std::string::npos);
  const std::vector<std::string> measures = Pieces(notes, "<measure number=\"", "</measure>");
  ASSERT_EQ(measures.size(), 5u);
  EXPECT_EQ(measures[0].substr(0, 18), "0\" implicit=\"yes\">") << "the upbeat";
  EXPECT_EQ(measures[1].substr(0, 3), "1\">");
  // Each measure's durations fill it: the upbeat a quarter, the others 3/4.
  for (std::size_t m = 0; m < measures.size(); ++m) {
    int sum = 0;
    for (const std::string& note : Pieces(measures[m], "<note id=", "</note>")) {
      if (note.find("<chord/>") == std::string::npos) sum += std::stoi(Element(note, "duration"));
    }
    EXPECT_EQ(sum, m == 0 ? 24 : 72) << "measure " << m;
  }
  EXPECT_EQ(Pieces(notes, "<dot/>", "\n").size(), 1u);
  EXPECT_EQ(
      Pieces(notes, "<actual-notes>3</actual-notes><normal-notes>2</normal-notes>", "\n").size(),
      3u);
  EXPECT_EQ(Pieces(notes, "<tuplet type=\"start\"", "/>").size(), 1u);
  EXPECT_EQ(Pieces(notes, "<tuplet type=\"stop\"", "/>").size(), 1u);
  EXPECT_EQ(Pieces(notes, "<rest/>", "\n").size(), 2u);
  // The F sharp is in the key; the F natural after it in the bar is not.
  EXPECT_EQ(Pieces(notes, "<accidental>", "</accidental>"), std::vector<std::string>{"natural"});
  // The half B held into the quarter B: one tie, started and stopped.
  EXPECT_EQ(Pieces(notes, "<tie type=\"start\"/>", "\n").size(), 1u);
  EXPECT_EQ(Pieces(notes, "<tie type=\"stop\"/>", "\n").size(), 1u);
  EXPECT_NE(measures[3].find("<tie type=\"start\"/>"), std::string::npos);
  // The tablature part counts the same measures.
  const std::string tab = Pieces(xml, "<part id=\"P2\">", "</part>").at(0);
  EXPECT_EQ(Pieces(tab, "<measure number=\"", "</measure>").size(), 5u);
  EXPECT_NE(tab.find("<measure number=\"0\" implicit=\"yes\">"), std::string::npos);
}

TEST_F(AdditionsScore, MusicXml2lyImportsItWithoutLoss) {
  WriteFile("lied.musicxml", score::MusicXml(Read(Tune(), kTuneAdditions)));
  const Musicxml2lyRun run = RunMusicxml2ly();
  const std::string& log = run.log;
  ASSERT_TRUE(run.ok) << log;
  EXPECT_EQ(log.find("arning"), std::string::npos) << log;
  EXPECT_EQ(log.find("rror"), std::string::npos) << log;
  const std::string ly = ReadFile("import.ly");
  const std::size_t from = ly.find("PartPOneVoiceOne =");
  ASSERT_NE(from, std::string::npos) << ly;
  std::string music = ly.substr(from, ly.find("\n    }\n", from) - from);
  // Without the strings and the blanks, the music as the file gives it.
  for (const char* drop : {"\\4", "\\3", "\\2", "\n", " "}) {
    for (std::size_t at = music.find(drop); at != std::string::npos; at = music.find(drop, at))
      music.erase(at, std::string(drop).size());
  }
  for (const char* part : {"\\time3/4\\keyg\\major\\partial4",
                           "d4|%1g4.a8b4|%2\\times2/3{fis8[e8f8]}g4r4|%3", "b2~b4|%4r8d8g,2"}) {
    EXPECT_NE(music.find(part), std::string::npos) << part << "\n" << music;
  }
}

TEST_F(AdditionsScore, TheEngravedPageShowsEverySignOfTheAdditions) {
  const score::Engraving result =
      score::Engrave(score::LilyPondSource(Read(Tune(), kTuneAdditions), {}), Path("lied.pdf"), Go);
  ASSERT_TRUE(result.ok) << result.errorLine;
  const EngravedPdf pdf(Path("lied.pdf"), Path("lied.trace"));
  ASSERT_EQ(pdf.Count("clefs.G"), 1) << "one system";
  const EngravedGlyph clef = pdf.All("clefs.G")[0];
  // The key signature's one sharp, after the clef; no sharp on the F sharp
  // of the triplet, a natural on the F after it.
  ASSERT_EQ(pdf.Count("accidentals.sharp"), 1);
  const EngravedGlyph sharp = pdf.All("accidentals.sharp")[0];
  EXPECT_GT(sharp.x, clef.x);
  EXPECT_EQ(pdf.Count("accidentals.natural"), 1);
  // The time signature 3/4 in the music font, after the key signature.
  std::vector<EngravedGlyph> threes, fours;
  for (const EngravedGlyph& g : pdf.All("three")) {
    if (g.font.find("Emmentaler") != std::string::npos) threes.push_back(g);
  }
  for (const EngravedGlyph& g : pdf.All("four")) {
    if (g.font.find("Emmentaler") != std::string::npos) fours.push_back(g);
  }
  ASSERT_EQ(threes.size(), 1u);
  ASSERT_EQ(fours.size(), 1u);
  EXPECT_GT(threes[0].x, sharp.x);
  EXPECT_NEAR(threes[0].x, fours[0].x, 2);
  EXPECT_GT(threes[0].y, fours[0].y);
  EXPECT_EQ(pdf.Count("timesig.C44"), 0);
  // The triplet's 3 in italics above the staff.
  int italicThrees = 0;
  for (const EngravedGlyph& g : pdf.All("three"))
    italicThrees += g.font.find("Italic") != std::string::npos;
  EXPECT_EQ(italicThrees, 1);
  // The dot of the dotted quarter; the quarter and the eighth rest.
  EXPECT_EQ(pdf.Count("dots.dot"), 1);
  EXPECT_EQ(pdf.Count("rests.2"), 1);
  EXPECT_EQ(pdf.Count("rests.3"), 1);
  // Every note once: ten filled heads (and the tempo mark's), two halves; the tie is the only
  // curve, so no note was split by a bar line in the wrong place.
  EXPECT_EQ(pdf.Count("noteheads.s2"), 11);
  EXPECT_EQ(pdf.Count("noteheads.s1"), 2);
  EXPECT_EQ(pdf.Curves(), 1);
  EXPECT_EQ(pdf.Beams(), 1) << "the triplet's eighths";
}

TEST_F(AdditionsScore, LilyPondGetsTheMetresBeatsTheKeyAndTheUpbeat) {
  struct Case {
    std::string additions;
    std::string staff;
  };
  const Case cases[] = {
      {"", "\\time 1,1,1,1 4/4 \\set"},
      {"takt 6/8\nvorzeichen 3b\nauftakt 1/8+1/16\n",
       "\\time 3,3 6/8 \\key es \\major \\partial 8. \\set"},
      {"takt 7/8\n", "\\time 1,1,1,1,1,1,1 7/8 \\set"},
      {"takt 2/2\nvorzeichen 2#\nauftakt 1/4+1/16\n",
       "\\time 1,1 2/2 \\key d \\major \\partial 32*10 \\set"},
      {"vorzeichen 7b\n", "\\key ces \\major"},
      {"vorzeichen 7#\n", "\\key cis \\major"},
  };
  const std::vector<Griff> tune(8, Griff{{15}, {" "}, "1/8"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.additions);
    FreshHome();
    const std::string ly = score::LilyPondSource(Read(tune, c.additions), {});
    EXPECT_NE(ly.find(c.staff), std::string::npos) << ly;
  }
}

TEST_F(AdditionsScore, ASixEightPieceIsBeamedByTheDottedQuarter) {
  std::vector<Griff> tune(6, Griff{{15}, {" "}, "1/8"});
  tune.push_back({{17}, {" "}, "1/2"});
  const score::Engraving result = score::Engrave(
      score::LilyPondSource(Read(tune, "takt 6/8\ngriff 7 punktiert\n"), {}), Path("lied.pdf"), Go);
  ASSERT_TRUE(result.ok) << result.errorLine;
  const EngravedPdf pdf(Path("lied.pdf"), Path("lied.trace"));
  EXPECT_EQ(pdf.Beams(), 2) << "two groups of three eighths";
  // The time signature's digits in the music font.
  const auto inMusicFont = [&](const char* glyph) {
    int n = 0;
    for (const EngravedGlyph& g : pdf.All(glyph))
      n += g.font.find("Emmentaler") != std::string::npos;
    return n;
  };
  EXPECT_EQ(inMusicFont("six"), 1);
  EXPECT_EQ(inMusicFont("eight"), 1);
  EXPECT_EQ(pdf.Count("dots.dot"), 1);
  EXPECT_EQ(pdf.Curves(), 0) << "the dotted half fills the second bar";
}

TEST_F(AdditionsScore, StringsChosenByHandStandInTheTablatureOfEveryExport) {
  const std::vector<Griff> tune = {{{15}, {" "}, "1/4"}, {{12, 15}, {" ", " "}, "1/2"}};
  // The B on the G string; then the E on the B string, the B moving down.
  const modules::ModuleSong song = Read(tune, "griff 1 saiten 3\ngriff 2 saiten 2 0\n");
  const std::string ly = score::LilyPondSource(song, {});
  const std::string tabStaff = ly.substr(ly.find("\\new TabStaff"));
  EXPECT_NE(tabStaff.find("<b\\3>4 <e'\\2 b\\3>2"), std::string::npos) << tabStaff;
  const std::string xml = score::MusicXml(song);
  const std::string tab = Pieces(xml, "<part id=\"P2\">", "</part>").at(0);
  EXPECT_EQ(Pieces(tab, "<technical>", "</technical>"),
            (std::vector<std::string>{"<string>3</string><fret>4</fret>",
                                      "<string>2</string><fret>5</fret>",
                                      "<string>3</string><fret>4</fret>"}));
}

}  // namespace
}  // namespace zd::testing

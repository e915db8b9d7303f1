// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tablature and the chord names in MusicXML (read back, and imported by
// musicxml2ly) and on the engraved page (read back from the PDF).
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "modules/engraved_pdf.h"
#include "modules/module_fixture.h"
#include "modules/open_chords.h"
#include "modules/score/lilypond.h"
#include "modules/score/musicxml.h"
#include "modules/xml_text.h"
#include "support/own_temporary.h"

namespace zd::testing {
namespace {

int Number(const std::string& text) {
  return text.empty() ? 0 : std::stoi(text);
}

// MIDI key of a step, alter and octave as MusicXML writes them.
int KeyOf(const std::string& step, int alter, int octave) {
  static const std::map<char, int> kSteps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
  return (octave + 1) * 12 + kSteps.at(step.at(0)) + alter;
}

class TabExportTest : public ModuleScenario {
 protected:
  // Open chords, a scale up the high E string's notes, a note too low.
  static std::vector<Griff> Mixed() {
    std::vector<Griff> griffe = OpenChords();
    for (const int p : {kE5, kF5, kG5, kA5, 8, 7, 6, 5, 4, 3})
      griffe.push_back({{p}, {" "}, "1/8"});
    griffe.push_back({{kE4, kC3}, {" ", " "}, "1/4"});
    griffe.push_back({{kB6}, {" "}, "1/4"});
    return griffe;
  }
};

// Every note of both parts read back: the tablature's tuning and capo with
// each note's string and fret give the note's own pitch; every note the
// tablature has a place for carries it in both parts, and only those. The
// two parts hold the same notes: on the tablature a note without a place
// stays, with a bracketed x for its head.
TEST_F(TabExportTest, EveryStringAndFretInTheMusicXmlSoundsItsPitchInEveryTuning) {
  const modules::ModuleSong song = Read(Mixed(), "Akkorde");
  int tablatures = 0;
  for (const tab::Tuning tuning : tab::kTunings) {
    for (const int capo : {0, 3, 12}) {
      SCOPED_TRACE(std::string(tab::TuningName(tuning)) + " capo " + std::to_string(capo));
      const score::SongTab t = score::TabOf(song.music, {tuning, capo});
      int placed = 0, unplaced = 0;
      for (const tab::ChordPlaces& places : t.places) {
        for (const tab::Place& p : places) (p.mark == tab::Mark::Placed ? placed : unplaced) += 1;
      }
      EXPECT_GT(unplaced, 0);  // the written C3 at least
      const std::string xml = score::MusicXml(song, t);
      const std::vector<std::string> parts = Pieces(xml, "<part id=\"", "</part>");
      ASSERT_EQ(parts.size(), 2u);
      // The tablature part: six lines tuned from the lowest, the capo.
      const std::string details = Element(parts[1], "staff-details");
      EXPECT_EQ(Element(details, "staff-lines"), "6");
      EXPECT_EQ(Element(parts[1], "sign"), "TAB");
      EXPECT_EQ(Number(Element(details, "capo")), capo);
      std::map<int, int> open;  // string -> MIDI key without capo
      for (const std::string& line : Pieces(details, "<staff-tuning line=\"", "</staff-tuning>")) {
        const int number = std::stoi(line);
        open[7 - number] =
            KeyOf(Element(line, "tuning-step"), Number(Element(line, "tuning-alter")),
                  Number(Element(line, "tuning-octave")));
      }
      ASSERT_EQ(open.size(), 6u);
      EXPECT_EQ(open[6], tuning == tab::Tuning::Standard ? 40 : 38);  // E2 or D2
      std::vector<std::multiset<int>> chords[2];  // each part's chords, their keys
      for (std::size_t part = 0; part < 2; ++part) {
        int withPlace = 0, marked = 0;
        for (const std::string& note : Pieces(parts[part], "<note id=", "</note>")) {
          if (note.find("<chord/>") == std::string::npos) chords[part].emplace_back();
          if (note.find("<rest/>") != std::string::npos) continue;
          const std::string pitch = Element(note, "pitch");
          chords[part].back().insert(KeyOf(Element(pitch, "step"), Number(Element(pitch, "alter")),
                                           Number(Element(pitch, "octave"))));
          const bool head =
              note.find("<notehead parentheses=\"yes\">x</notehead>") != std::string::npos;
          const std::string technical = Element(note, "technical");
          EXPECT_EQ(head, part == 1 && technical.empty()) << note;
          if (technical.empty()) {
            marked += head;
            continue;
          }
          ++withPlace;
          const int s = Number(Element(technical, "string"));
          const int fret = Number(Element(technical, "fret"));
          ASSERT_TRUE(s >= 1 && s <= 6) << note;
          EXPECT_GE(fret, 0);
          EXPECT_LE(fret + capo, tab::kLastFret);
          EXPECT_EQ(open[s] + capo + fret,
                    KeyOf(Element(pitch, "step"), Number(Element(pitch, "alter")),
                          Number(Element(pitch, "octave"))))
              << note;
        }
        // Each chord part once, and the tie's second half again.
        EXPECT_GE(withPlace, placed);
        EXPECT_GE(marked, part == 1 ? unplaced : 0);
      }
      EXPECT_EQ(chords[0], chords[1]);
      ++tablatures;
    }
  }
  EXPECT_EQ(tablatures, 15);
}

// Each harmony of a MusicXML file in short: root, kind value, [its text],
// the bass after a slash and each degree (none of them printed) after a plus.
std::vector<std::string> Harmonies(const std::string& xml) {
  std::vector<std::string> got;
  for (const std::string& h : Pieces(xml, "<harmony>", "</harmony>")) {
    const std::size_t kindAt = h.find("<kind text=\"");
    EXPECT_NE(kindAt, std::string::npos) << h;
    if (kindAt == std::string::npos) continue;
    const std::size_t textEnd = h.find('"', kindAt + 12);
    const std::size_t kindEnd = h.find("</kind>", textEnd);
    std::string text = Element(h, "root-step") + Element(h, "root-alter") + " " +
                       h.substr(textEnd + 2, kindEnd - textEnd - 2) + "[" +
                       h.substr(kindAt + 12, textEnd - kindAt - 12) + "]";
    if (!Element(h, "bass").empty())
      text += " /" + Element(h, "bass-step") + Element(h, "bass-alter");
    // The degree only says what the kind's text shows already: not printed.
    for (const std::string& degree : Pieces(h, "<degree print-object=\"no\">", "</degree>")) {
      text += " +" + Element(degree, "degree-type") + Element(degree, "degree-value") + "/" +
              Element(degree, "degree-alter");
    }
    EXPECT_EQ(Pieces(h, "<degree", "</degree>").size(),
              Pieces(h, "<degree print", "</degree>").size());
    got.push_back(text);
  }
  return got;
}

TEST_F(TabExportTest, ChordNamesAreHarmoniesWithRootKindAndBass) {
  std::vector<Griff> griffe = OpenChords();
  // C/E, B flat 7, F sharp minor 7, the power chord on A, C add 9, no chord.
  griffe.push_back({{kG4, kE4, kC4, kE3}, {" ", " ", " ", " "}, "1/4"});
  griffe.push_back({{kA4, kF4, kD4, kB3}, {"b", " ", " ", "b"}, "1/4"});
  griffe.push_back({{kE5, kC5, kA4, kF4}, {" ", "#", " ", "#"}, "1/4"});
  griffe.push_back({{kE4, kA3}, {" ", " "}, "1/4"});
  griffe.push_back({{kD5, kG4, kE4, kC4}, {" ", " ", " ", " "}, "1/4"});
  griffe.push_back({{kC5, kB4}, {" ", " "}, "1/4"});
  const modules::ModuleSong song = Read(griffe, "Akkorde");
  const std::string xml = score::MusicXml(song, score::TabOf(song.music, {}));
  const std::vector<std::string> got = Harmonies(xml);
  const std::vector<std::string> expected = {
      "C major[]",
      "A minor[m]",
      "G dominant[7]",
      "E major[]",
      "D major[]",
      "C major[]",
      "C major[] /E",
      "B-1 dominant[7]",
      "F1 minor-seventh[m7]",
      "A power[5]",
      "C major[add9] +add9/0",
  };
  EXPECT_EQ(got, expected) << xml;
  // Only in the notes' part, before the chord they name.
  const std::vector<std::string> parts = Pieces(xml, "<part id=\"", "</part>");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[1].find("<harmony>"), std::string::npos);
  EXPECT_LT(parts[0].find("<harmony>"), parts[0].find("<note id="));
}

TEST_F(TabExportTest, Musicxml2lyImportsTheTablatureAsATabStaffWithTheStrings) {
  const modules::ModuleSong song = Read(OpenChords(), "Akkorde");
  WriteFile("lied.musicxml",
            score::MusicXml(song, score::TabOf(song.music, {tab::Tuning::DropD, 0})));
  const Musicxml2lyRun run = RunMusicxml2ly();
  const std::string& log = run.log;
  ASSERT_TRUE(run.ok) << log;
  EXPECT_EQ(log.find("rror"), std::string::npos) << log;
  const std::string ly = ReadFile("import.ly");
  EXPECT_NE(ly.find("\\new TabStaff"), std::string::npos) << ly;
  // The D chord, D3 A3 D4 F sharp 4: strings 4 to 1.
  EXPECT_NE(ly.find("\\1 \\2 \\3 \\4"), std::string::npos) << ly;
  // Drop D from the thin E4 down to the low string's D2, as LilyPond names them.
  EXPECT_NE(ly.find("stringTunings = #`( ,(ly:make-pitch 0 2 0)"), std::string::npos) << ly;
  EXPECT_NE(ly.find(",(ly:make-pitch -2 1 0) ) }"), std::string::npos) << ly;
  EXPECT_NE(ly.find("ChordNames"), std::string::npos) << ly;
  const std::string engrave =
      "cd '" + home + "' && lilypond -o import import.ly > engrave.txt 2>&1";
  EXPECT_EQ(std::system(engrave.c_str()), 0) << ReadFile("engrave.txt");
  const EngravedPdf pdf(Path("import.pdf"), Path("import.trace"));
  EXPECT_EQ(pdf.Count("clefs.tab"), 1);
}

// The engraved page: a tablature staff whose numbers stand on the strings
// the screen gives them, and the chord names above the notes.
class EngravedTabTest : public TabExportTest {
 protected:
  OwnTemporaryFolder ownTemporary{"ziridavi-tab-test"};
};

TEST_F(EngravedTabTest, TheTablatureStaffHasTheScreensFretsOnTheirStringsAndTheNamesStandAbove) {
  const modules::ModuleSong song = Read(OpenChords(), "Offene Akkorde");
  const struct {
    tab::TuningChoice choice;
  } cases[] = {{{tab::Tuning::Standard, 0}}, {{tab::Tuning::OpenG, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(tab::TuningName(c.choice.tuning)) + " capo " +
                 std::to_string(c.choice.capo));
    const score::SongTab t = score::TabOf(song.music, c.choice);
    const score::Engraving result =
        score::Engrave(score::LilyPondSource(song, {}, t), Path("lied.pdf"), [] { return true; });
    ASSERT_TRUE(result.ok) << result.errorLine;
    const EngravedPdf pdf(Path("lied.pdf"), Path("lied.trace"));
    ASSERT_EQ(pdf.Count("clefs.tab"), 1);
    ASSERT_EQ(pdf.Count("clefs.G"), 1);
    const EngravedGlyph clef = pdf.All("clefs.tab")[0];
    const EngravedGlyph treble = pdf.All("clefs.G")[0];
    ASSERT_LT(clef.y, treble.y) << "the tablature stands under the notes";
    // The numbers right of the tablature's clef and level with it, in
    // columns by their x: one column per chord (the tied-over C shows none).
    const auto [columns, top, spacing] = TabNumbersOf(pdf, clef);
    ASSERT_EQ(columns.size(), 6u) << pdf.Trace().substr(0, 2000);
    ASSERT_LT(spacing, 20.0);
    // The highest number stands on the highest string any chord uses.
    int highestString = tab::kStrings;
    for (const tab::ChordPlaces& places : t.places) {
      for (const tab::Place& p : places) {
        if (p.mark == tab::Mark::Placed) highestString = std::min(highestString, p.string);
      }
    }
    std::size_t chord = 0;
    for (const auto& [x, numbers] : columns) {
      SCOPED_TRACE(chord);
      // The string of a number: its line counted down from the highest one.
      std::map<int, int> frets;
      for (const EngravedNumber& n : numbers)
        frets[highestString + static_cast<int>(std::lround((top - n.y) / spacing))] = n.value;
      std::map<int, int> expected;
      for (const tab::Place& p : t.places[chord]) {
        if (p.mark == tab::Mark::Placed) expected[p.string] = p.fret;
      }
      EXPECT_EQ(frets, expected);
      ++chord;
    }
    if (c.choice.tuning == tab::Tuning::Standard) {
      // And they are the chart's.
      for (std::size_t k = 0; k < 5; ++k) {
        for (int s = 1; s <= 6; ++s) {
          const int fret = kOpenChordFrets[k][static_cast<std::size_t>(s - 1)];
          const auto at = std::find_if(t.places[k].begin(), t.places[k].end(),
                                       [&](const tab::Place& p) { return p.string == s; });
          EXPECT_EQ(at == t.places[k].end() ? -1 : at->fret, fret) << k << " " << s;
        }
      }
    }
    // The names as the screen spells them, above the staff.
    const std::string command = "pdftotext '" + Path("lied.pdf") + "' '" + Path("lied.txt") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = ReadFile("lied.txt");
    for (const char* name : kOpenChordNames) EXPECT_NE(text.find(name), std::string::npos) << text;
    // The m of Am is the only one on the page, above the staff.
    std::vector<EngravedGlyph> m = pdf.All("m");
    std::erase_if(m,
                  [](const EngravedGlyph& g) { return g.font.find("Bold") == std::string::npos; });
    ASSERT_EQ(m.size(), 1u);
    EXPECT_GT(m[0].y, treble.y + 10);
    if (c.choice.tuning == tab::Tuning::Standard) {
      EXPECT_EQ(pdf.Count("seven"), 1) << "G7's seven";
    }
  }
}

// The kinds MusicXML has a value for take it; 7sus4, 6/9 and 7b9 the
// nearest value and the degree added, not printed, since the text says it.
TEST_F(TabExportTest, TheSeventhsAndNinthsAreHarmoniesReadersKnow) {
  constexpr int kB5 = 8;
  const std::vector<Griff> griffe = {
      {{kB3, kD4, kF4, kA4}, {" ", " ", " ", " "}, "1/4"},            // Hm7b5
      {{kC4, kE4, kG4, kA4}, {" ", "b", "b", " "}, "1/4"},            // Cdim7
      {{kA3, kD4, kE4, kG4}, {" ", " ", " ", " "}, "1/4"},            // A7sus4
      {{kC4, kE4, kG4, kB4, kD5}, {" ", " ", " ", " ", " "}, "1/4"},  // Cmaj9
      {{kA3, kG4, kC5, kB5}, {" ", " ", " ", " "}, "1/4"},            // Am9
      {{kC4, kE4, kA4, kD5}, {" ", " ", " ", " "}, "1/4"},            // C6/9
      {{kA3, kG4, kC5, kB5}, {" ", " ", "#", "b"}, "1/4"},            // A7b9
      {{kC4, kG4, kB4, kE5}, {" ", " ", " ", "b"}, "1/4"},            // Cm(maj7)
  };
  const modules::ModuleSong song = Read(griffe, "Akkorde");
  const std::string xml = score::MusicXml(song, score::TabOf(song.music, {}));
  EXPECT_EQ(Harmonies(xml), (std::vector<std::string>{
                                "B half-diminished[m7b5]",
                                "C diminished-seventh[dim7]",
                                "A suspended-fourth[7sus4] +add7/-1",
                                "C major-ninth[maj9]",
                                "A minor-ninth[m9]",
                                "C major-sixth[6/9] +add9/0",
                                "A dominant[7b9] +add9/-1",
                                "C major-minor[m(maj7)]",
                            }))
      << xml;
  EXPECT_NE(xml.find("<degree print-object=\"no\"><degree-value>9</degree-value>"
                     "<degree-alter>-1</degree-alter>"),
            std::string::npos);
}

}  // namespace
}  // namespace zd::testing

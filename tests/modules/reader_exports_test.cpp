// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What other programs make of the exports: the MIDI channels a player of
// the MusicXML hears, the capo as words, the tablature's beams, notes the
// fretboard has no place for, and a song that ends at an empty fingering;
// read back from the MusicXML, imported by musicxml2ly and engraved, and
// read back from our own engraved page.
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "modules/engraved_pdf.h"
#include "modules/module_fixture.h"
#include "modules/open_chords.h"
#include "modules/score/lilypond.h"
#include "modules/score/musicxml.h"
#include "modules/xml_text.h"
#include "support/own_temporary.h"

namespace zd::testing {
namespace {

int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

class ReaderExportTest : public ModuleScenario {
 protected:
  // LilyPond's folders in a temporary folder of the test's own.
  OwnTemporaryFolder ownTemporary{"ziridavi-reader-test"};
  // musicxml2ly's LilyPond source of `xml`; its messages must hold no error.
  std::string Import(const std::string& xml) {
    WriteFile("lied.musicxml", xml);
    const Musicxml2lyRun run = RunMusicxml2ly();
    EXPECT_TRUE(run.ok) << run.log;
    EXPECT_EQ(run.log.find("rror"), std::string::npos) << run.log;
    return ReadFile("import.ly");
  }
  // LilyPond engraves `name`.ly into `name`.pdf.
  void EngraveFile(const std::string& name) {
    const std::string command =
        "cd '" + home + "' && lilypond -o " + name + " " + name + ".ly > " + name + ".txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(name + ".txt");
  }
  // Our own page of the song, engraved as F2 does.
  void EngraveOurs(const modules::ModuleSong& song, const score::SongTab& tab) {
    const score::Engraving result =
        score::Engrave(score::LilyPondSource(song, {}, tab), Path("lied.pdf"), [] { return true; });
    ASSERT_TRUE(result.ok) << result.errorLine;
  }
  // The text of a PDF in the home folder, as pdftotext reads it.
  std::string PdfText(const std::string& pdf) {
    const std::string command = "pdftotext '" + Path(pdf) + "' '" + Path("page.txt") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadFile("page.txt");
  }
};

TEST_F(ReaderExportTest, TheTablaturesSilenceHasAMidiChannelOfItsOwn) {
  // On one channel with the notes, the tablature's volume 0 made MuseScore
  // play the whole file mute; the notes at MuseScore's own volume were
  // 4 dB below our MIDI file (scripts/musescore-midi.sh measures both).
  const modules::ModuleSong song = Read(OpenChords());
  const std::string list = Element(score::MusicXml(song), "part-list");
  const std::vector<std::string> parts = Pieces(list, "<score-part ", "</score-part>");
  ASSERT_EQ(parts.size(), 2u) << list;
  EXPECT_EQ(Element(parts[0], "midi-channel"), "1");
  EXPECT_EQ(Element(parts[0], "volume"), "100") << "as loud as our MIDI file";
  EXPECT_NE(Element(parts[1], "midi-channel"), "");
  EXPECT_NE(Element(parts[1], "midi-channel"), "1");
  EXPECT_EQ(Element(parts[1], "volume"), "0");
  EXPECT_EQ(Element(parts[0], "midi-program"), Element(parts[1], "midi-program"));
}

TEST_F(ReaderExportTest, TheCapoIsWordsAtTheStartOfTheFileTheImportAndThePage) {
  const modules::ModuleSong song = Read(OpenChords());
  for (const int capo : {0, 2, 7}) {
    SCOPED_TRACE(capo);
    const std::string words =
        capo == 0 ? "Kapodaster im" : "Kapodaster im " + std::to_string(capo) + ". Bund";
    const int expected = capo == 0 ? 0 : 1;
    const score::SongTab tab = score::TabOf(song.music, {tab::Tuning::Standard, capo});
    const std::string xml = score::MusicXml(song, tab);
    const std::string first =
        Pieces(xml, "<part id=\"P1\">\n    <measure number=\"1\">", "</measure>").at(0);
    EXPECT_EQ(Count(first, "<words>" + words + "</words>"), expected) << first;
    EXPECT_EQ(Count(xml, "Kapodaster"), expected) << "once, on the notes";
    EXPECT_EQ(Count(Import(xml), words), expected);
    EngraveOurs(song, tab);
    EXPECT_EQ(Count(PdfText("lied.pdf"), words), expected);
  }
}

TEST_F(ReaderExportTest, TheTablatureIsBeamedNoteForNoteLikeTheStaff) {
  std::vector<Griff> griffe;
  for (const char* value : {"1/8", "1/8", "1/16", "1/16", "1/8", "1/8", "1/16", "1/16", "1/16",
                            "1/16", "1/32", "1/32", "1/16", "1/8", "1/4"})
    griffe.push_back({{kE4, kC4}, {" ", " "}, value});
  const modules::ModuleSong song = Read(griffe);
  const std::string xml = score::MusicXml(song, score::TabOf(song.music, {}));
  std::vector<std::string> beams[2];
  const std::vector<std::string> parts = Pieces(xml, "<part id=\"", "</part>");
  ASSERT_EQ(parts.size(), 2u);
  for (std::size_t part = 0; part < 2; ++part) {
    for (const std::string& note : Pieces(parts[part], "<note id=", "</note>")) {
      std::string all;
      for (const std::string& b : Pieces(note, "<beam number=\"", "</beam>")) all += b + ",";
      beams[part].push_back(all);
    }
  }
  EXPECT_EQ(beams[0], beams[1]);
  EXPECT_EQ(Count(parts[1], "<beam number=\"1\">begin</beam>"), 4);
  EXPECT_GT(Count(parts[1], "<beam number=\"3\">"), 0);
}

TEST_F(ReaderExportTest, ANoteWithoutAPlaceKeepsItsNoteAndIsMarkedOnThePage) {
  // B5 and the low E with B3 and G3 between them out of the hand's reach,
  // the written C3 below the low string, then chords that fit.
  std::vector<Griff> griffe = {{{kB6, kB3, kG3, kE3}, {" ", " ", " ", " "}, "1/4"},
                               {{kE4, kC3}, {" ", " "}, "1/2"}};
  for (const Griff& g : OpenChords()) griffe.push_back(g);
  const modules::ModuleSong song = Read(griffe);
  const score::SongTab tab = score::TabOf(song.music, {});
  // The case that matters: in the first chord a note without a place
  // stands before notes with one (a reader that takes the strings in
  // order gave them to the wrong notes).
  int unplaced = 0;
  bool before = false;
  for (const tab::ChordPlaces& places : tab.places) {
    for (std::size_t k = 0; k < places.size(); ++k) {
      if (places[k].mark == tab::Mark::Placed) continue;
      ++unplaced;
      before = before || (k + 1 < places.size() && places[k + 1].mark == tab::Mark::Placed);
    }
  }
  ASSERT_EQ(unplaced, 3);
  ASSERT_TRUE(before);

  // musicxml2ly keeps them in the tablature, bracketed, and gives every
  // other note the string it has here: engraved, the import's tablature
  // has our frets on our strings.
  const std::string xml = score::MusicXml(song, tab);
  const std::string ly = Import(xml);
  const std::size_t voice = ly.find("PartPTwoVoiceOne =");
  ASSERT_NE(voice, std::string::npos) << ly;
  EXPECT_EQ(Count(ly.substr(voice, ly.find("\n    }", voice) - voice), "\\parenthesize"), 3) << ly;
  WriteFile("import.ly", ly);
  EngraveFile("import");
  {
    const EngravedPdf pdf(Path("import.pdf"), Path("import.trace"));
    ASSERT_EQ(pdf.Count("clefs.tab"), 1);
    const EngravedGlyph clef = pdf.All("clefs.tab")[0];
    const auto [columns, top, spacing] = TabNumbersOf(pdf, clef);  // the frets by their x
    ASSERT_EQ(columns.size(), tab.places.size()) << "the tied C shows no fret";
    std::size_t chord = 0;
    for (const auto& [x, numbers] : columns) {
      SCOPED_TRACE(chord);
      std::map<int, int> frets, expected;
      for (const EngravedNumber& n : numbers)
        frets[1 + static_cast<int>(std::lround((top - n.y) / spacing))] = n.value;
      for (const tab::Place& p : tab.places[chord]) {
        if (p.mark == tab::Mark::Placed) expected[p.string] = p.fret;
      }
      EXPECT_EQ(frets, expected);
      ++chord;
    }
  }

  // Our page: a bracketed x under the tablature for each of them, and the
  // key under the music.
  EngraveOurs(song, tab);
  const std::string text = PdfText("lied.pdf");
  EXPECT_EQ(Count(text, "(x)"), 3 + 1) << text;
  EXPECT_EQ(Count(text, "(x) Ton ohne Platz auf dem Griffbrett"), 1) << text;
  const EngravedPdf page(Path("lied.pdf"), Path("lied.trace"));
  ASSERT_EQ(page.Count("clefs.tab"), 1);
  const EngravedGlyph clef = page.All("clefs.tab")[0];
  std::vector<EngravedGlyph> marks = page.All("parenleft");
  ASSERT_EQ(marks.size(), 4u);
  std::sort(marks.begin(), marks.end(),
            [](const EngravedGlyph& a, const EngravedGlyph& b) { return a.y > b.y; });
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_GT(marks[i].x, clef.x) << i;
    EXPECT_LT(marks[i].y, clef.y) << "under the tablature " << i;
    EXPECT_GT(marks[i].y, clef.y - 60) << i;
  }
  EXPECT_LT(marks[3].x, clef.x) << "the key starts at the margin";

  // With every note in its place, neither marks nor key.
  const modules::ModuleSong open = Read(OpenChords());
  EngraveOurs(open, score::TabOf(open.music, {}));
  EXPECT_EQ(Count(PdfText("lied.pdf"), "(x)"), 0);
}

TEST_F(ReaderExportTest, ASongEndingAtAnEmptyFingeringSaysSoInTheFileTheImportAndOnThePage) {
  const modules::ModuleSong song =
      Read({{{kE4}, {" "}, "1/4"}, {{}, {}, ""}, {{kA4}, {" "}, "1/4"}, {{kC5}, {" "}, "1/2"}});
  const auto notice = music::GapNoticeOf(song.gap);
  ASSERT_TRUE(notice.has_value());
  // The screens' words.
  ASSERT_EQ(notice->line1, "Griff 2 ist leer: 2 Griffe danach gehören nicht zum Lied.");
  const score::SongTab tab = score::TabOf(song.music, {});
  const std::string xml = score::MusicXml(song, tab);
  // Under the end of the notes: after the last note of the last measure.
  const std::vector<std::string> measures =
      Pieces(Pieces(xml, "<part id=\"P1\">", "</part>").at(0), "<measure number=\"", "</measure>");
  ASSERT_FALSE(measures.empty());
  const std::string& last = measures.back();
  const std::string words = "<direction placement=\"below\">\n        <direction-type><words>" +
                            notice->line1 + " " + notice->line2 + "</words>";
  EXPECT_NE(last.find(words), std::string::npos) << last;
  EXPECT_GT(last.find(words), last.rfind("</note>"));
  EXPECT_EQ(Count(xml, notice->line1), 1) << "once, with the notes";
  EXPECT_EQ(Count(Import(xml), notice->line1), 1);
  // On the page, the last two lines.
  EngraveOurs(song, tab);
  std::vector<std::string> lines;
  std::istringstream text(PdfText("lied.pdf"));
  for (std::string line; std::getline(text, line);) {
    if (line.find_first_not_of(" \f") != std::string::npos) lines.push_back(line);
  }
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], notice->line1);
  EXPECT_EQ(lines.back(), notice->line2);

  // Without a gap neither says a word of it.
  const modules::ModuleSong whole = Read({{{kE4}, {" "}, "1/4"}, {{kA4}, {" "}, "1/4"}});
  ASSERT_FALSE(music::GapNoticeOf(whole.gap).has_value());
  EXPECT_EQ(score::MusicXml(whole).find("<words>"), std::string::npos);
  EXPECT_EQ(score::LilyPondSource(whole, {}).find("\\markup \\column"), std::string::npos);
}

}  // namespace
}  // namespace zd::testing

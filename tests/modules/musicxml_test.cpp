// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// MusicXML: read back note by note, and imported by a real reader.
#include "modules/score/musicxml.h"

#include <sys/wait.h>

#include "modules/engraved_pdf.h"
#include "modules/guitar_songs.h"
#include "modules/module_fixture.h"
#include "modules/score/lilypond.h"
#include "modules/xml_text.h"
#include "music/measures.h"

namespace zd::testing {
namespace {

// A note as the file gives it back.
struct XmlNote {
  int measure = 0;
  bool chord = false;
  std::string step;
  int alter = 0;
  int octave = 0;
  int duration = 0;
  std::string type;
  std::string accidental;
  bool dotted = false;
  std::string ties;  // the types of its <tie> elements: "start", "stop", "stop start"
  bool operator==(const XmlNote&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const XmlNote& n) {
    return out << n.measure << (n.chord ? " chord " : " ") << (n.step.empty() ? "rest" : n.step)
               << n.alter << "/" << n.octave << " " << n.duration << " " << n.type
               << (n.dotted ? "." : "") << " " << n.accidental << " tie:" << n.ties;
  }
};

// One part of the score: "P1" the notes, "P2" the tablature.
std::string Part(const std::string& xml, const std::string& id) {
  const std::vector<std::string> parts = Pieces(xml, "<part id=\"" + id + "\">", "</part>");
  EXPECT_EQ(parts.size(), 1u) << id;
  return parts.empty() ? "" : parts[0];
}

// Every note of the notes' part in order, with the number of the measure
// it stands in.
std::vector<XmlNote> Notes(const std::string& xml) {
  std::vector<XmlNote> notes;
  for (const std::string& measure : Pieces(Part(xml, "P1"), "<measure number=\"", "</measure>")) {
    const int number = std::stoi(measure);
    for (const std::string& note : Pieces(measure, "<note id=", "</note>")) {
      XmlNote x;
      x.measure = number;
      x.chord = note.find("<chord/>") != std::string::npos;
      x.step = Element(note, "step");
      const std::string alter = Element(note, "alter");
      x.alter = alter.empty() ? 0 : std::stoi(alter);
      const std::string octave = Element(note, "octave");
      x.octave = octave.empty() ? 0 : std::stoi(octave);
      x.duration = std::stoi(Element(note, "duration"));
      x.type = Element(note, "type");
      x.accidental = Element(note, "accidental");
      x.dotted = note.find("<dot/>") != std::string::npos;
      std::string tied;
      for (const std::string& type : Pieces(note, "<tie type=\"", "\"/>"))
        x.ties += (x.ties.empty() ? "" : " ") + type;
      for (const std::string& type : Pieces(note, "<tied type=\"", "\"/>"))
        tied += (tied.empty() ? "" : " ") + type;
      EXPECT_EQ(tied, x.ties) << "a <tie> sounds, a <tied> is drawn: both or neither";
      notes.push_back(x);
    }
  }
  return notes;
}

class MusicXmlTest : public ModuleScenario {};

TEST_F(MusicXmlTest, SoundingPitchesChordsTiesAndWholeMeasuresComeBack) {
  const modules::ModuleSong song =
      Read({{{19, 17, 15}, {" ", "#", " "}, "1/2"},  // E4 G#4 B4 as a chord
            {{17}, {" "}, "1/4"},                    // G4 after G#4: natural
            {{14}, {"b"}, "1/4"},                    // bar after four quarters
            {{28}, {" "}, "1/1"},                    // C3, a whole
            {{1}, {" "}, "1/8"},                     // B6
            {{10}, {"#"}, "1/16"},
            {{11}, {" "}, "1/32"},
            {{20}, {" "}, ""},  // no duration: a quarter
            {{13, 16}, {" ", " "}, "1/2"},
            {{18}, {"#"}, "1/4"}},
           "Lied");  // a 32nd before the bar, 7/32 after
  const std::string xml = score::MusicXml(song);
  // Written an octave above the sound: the file has the sounding octave.
  // The notes of a chord stand from the highest down.
  const std::vector<XmlNote> expected = {
      {1, false, "B", 0, 3, 16, "half", "", false, ""},
      {1, true, "G", 1, 3, 16, "half", "sharp", false, ""},
      {1, true, "E", 0, 3, 16, "half", "", false, ""},
      {1, false, "G", 0, 3, 8, "quarter", "natural", false, ""},
      {1, false, "C", -1, 4, 8, "quarter", "flat", false, ""},
      {2, false, "C", 0, 2, 32, "whole", "", false, ""},
      {3, false, "B", 0, 5, 4, "eighth", "", false, ""},
      {3, false, "G", 1, 4, 2, "16th", "sharp", false, ""},
      {3, false, "F", 0, 4, 1, "32nd", "", false, ""},
      {3, false, "D", 0, 3, 8, "quarter", "", false, ""},
      {3, false, "D", 0, 4, 16, "half", "", false, ""},
      {3, true, "A", 0, 3, 16, "half", "", false, ""},
      {3, false, "F", 1, 3, 1, "32nd", "sharp", false, "start"},
      {4, false, "F", 1, 3, 6, "eighth", "", true, "stop start"},
      {4, false, "F", 1, 3, 1, "32nd", "", false, "stop"},
      {4, false, "", 0, 0, 1, "32nd", "", false, ""},
      {4, false, "", 0, 0, 24, "half", "", true, ""},
  };
  const std::vector<XmlNote> got = Notes(xml);
  ASSERT_EQ(got.size(), expected.size()) << xml;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i], expected[i]);
  }
  // Every measure holds four quarters: 32 divisions of a 32nd each.
  for (const std::string& measure : Pieces(Part(xml, "P1"), "<measure number=\"", "</measure>")) {
    int units = 0;
    for (const std::string& note : Pieces(measure, "<note id=", "</note>")) {
      if (note.find("<chord/>") == std::string::npos) units += std::stoi(Element(note, "duration"));
    }
    EXPECT_EQ(units, 32) << measure;
  }
  EXPECT_NE(xml.find("<divisions>8</divisions>"), std::string::npos);
  EXPECT_EQ(Pieces(Part(xml, "P1"), "<rest/>", "</note>").size(), 2u);
  EXPECT_NE(xml.find("<bar-style>light-heavy</bar-style></barline>\n    </measure>\n  </part>"),
            std::string::npos);
}

TEST_F(MusicXmlTest, ItIsAClassicalGuitarPartWithItsClefTempoAndTitle) {
  WriteFile("speed.gat", SpeedRecord{"72"}.Encode());
  const modules::ModuleSong song = Read(BruderJakob(), "Bruder Jakob");
  const std::string xml = score::MusicXml(song);
  const std::string part = Element(xml, "part-list");
  EXPECT_EQ(Element(part, "part-name"), "Gitarre");
  EXPECT_NE(part.find("<score-instrument "
                      "id=\"P1-I1\"><instrument-name>Gitarre</instrument-name></score-instrument>"),
            std::string::npos)
      << part;
  EXPECT_NE(part.find("<midi-instrument id=\"P1-I1\">"), std::string::npos) << part;
  EXPECT_EQ(Element(part, "midi-program"), "25");
  const std::string clef = Element(xml, "clef");
  EXPECT_EQ(Element(clef, "sign"), "G");
  EXPECT_EQ(Element(clef, "line"), "2");
  EXPECT_EQ(Element(clef, "clef-octave-change"), "-1");
  EXPECT_EQ(xml.find("<transpose>"), std::string::npos);
  // Quarter = 72 as sound and as metronome mark, in the first measure.
  const std::string first = Pieces(xml, "<measure number=\"1\">", "</measure>").at(0);
  EXPECT_NE(first.find("<sound tempo=\"72\"/>"), std::string::npos) << first;
  EXPECT_EQ(Element(first, "beat-unit"), "quarter");
  EXPECT_EQ(Element(first, "per-minute"), "72");
  // The title once, and no other heading.
  EXPECT_EQ(Pieces(xml, "Bruder Jakob", "<").size(), 1u);
  EXPECT_EQ(Element(xml, "movement-title"), "Bruder Jakob");
  EXPECT_EQ(xml.find("<work>"), std::string::npos);
  EXPECT_EQ(xml.find("<credit"), std::string::npos);
  // Not the file's name (the additions it carries have their "lied" line).
  const std::string carried = Element(xml, "miscellaneous");
  std::string shown = xml;
  shown.erase(shown.find(carried), carried.size());
  EXPECT_EQ(shown.find("lied"), std::string::npos);
}

TEST_F(MusicXmlTest, EighthsAndShorterAreBeamedByTheBeat) {
  const std::vector<Griff> griffe = {
      {{15}, {" "}, "1/8"},  {{15}, {" "}, "1/8"},                          // beat 1: a pair
      {{15}, {" "}, "1/8"},  {{15}, {" "}, "1/16"}, {{15}, {" "}, "1/16"},  // beat 2: 8 16 16
      {{15}, {" "}, "1/16"}, {{15}, {" "}, "1/8"},  {{15}, {" "}, "1/16"},  // beat 3: 16 8 16
      {{15}, {" "}, "1/8"},  {{15}, {" "}, "1/8"},                          // beat 4: a pair
      {{15}, {" "}, "1/16"}, {{15}, {" "}, "1/8"},                          // bar 2, beat 1: 16 8
      {{15}, {" "}, "1/8"},    // over beats 1 and 2: no beam
      {{15}, {" "}, "1/16"}};  // alone in its beat: a flag
  const modules::ModuleSong song = Read(griffe, "Lied");
  const std::string xml = score::MusicXml(song);
  std::vector<std::string> beams;
  for (const std::string& note : Pieces(Part(xml, "P1"), "<note id=", "</note>")) {
    std::string all;
    for (const std::string& b : Pieces(note, "<beam number=\"", "</beam>"))
      all += (all.empty() ? "" : ",") + b;
    beams.push_back(all);
  }
  const std::vector<std::string> expected = {"1\">begin",
                                             "1\">end",
                                             "1\">begin",
                                             "1\">continue,2\">begin",
                                             "1\">end,2\">end",
                                             "1\">begin,2\">forward hook",
                                             "1\">continue",
                                             "1\">end,2\">backward hook",
                                             "1\">begin",
                                             "1\">end",
                                             "1\">begin,2\">forward hook",
                                             "1\">end",
                                             "",
                                             "",
                                             "",
                                             ""};  // the rests that fill bar 2
  EXPECT_EQ(beams, expected) << xml;
}

TEST_F(MusicXmlTest, TheTitleIsUtf8AndEscapedWhateverBytesTheArchiveHolds) {
  // CP437: Ä, &, <, the smiley of byte 1, a zero byte (no character of
  // XML: it is a blank on the screen and in the file), quotes.
  const char bytes[] = "\x8E & <b> \x01 \0 \"x\"";
  const std::string text(bytes, sizeof bytes - 1);
  const modules::ModuleSong song = Read({{{15}, {" "}, "1/4"}}, text);
  const std::string xml = score::MusicXml(song);
  EXPECT_NE(xml.find("<movement-title>Ä &amp; &lt;b&gt; ☺   &quot;x&quot;</movement-title>"),
            std::string::npos)
      << xml.substr(0, 400);
}

// musicxml2ly on the file in the home folder; its messages go to the log.
class ImportTest : public MusicXmlTest {
 protected:
  std::string Import(const modules::ModuleSong& song) {
    WriteFile("lied.musicxml", score::MusicXml(song));
    const Musicxml2lyRun run = RunMusicxml2ly();
    log = run.log;
    EXPECT_TRUE(run.ok) << log;
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
    EXPECT_EQ(log.find("arning"), std::string::npos) << log;
    EXPECT_EQ(log.find("Negative skip"), std::string::npos) << log;
    return ReadFile("import.ly");
  }
  // The music of the imported part, without header and score block.
  static std::string Music(const std::string& ly) {
    const std::size_t from = ly.find("PartPOneVoiceOne =");
    return ly.substr(from, ly.find("\n    }\n", from) - from);
  }
  std::string log;
};

TEST_F(ImportTest, LilyPondsMusicXmlReaderKeepsEveryChordAndTheGuitarsClef) {
  std::vector<Griff> griffe;
  for (int k = 0; k < 40; ++k) {
    griffe.push_back({{11 + k % 17, 21 - k % 5},
                      {k % 3 == 0 ? "#" : " ", k % 4 == 0 ? "b" : " "},
                      k % 5 == 0   ? "1/2"
                      : k % 3 == 0 ? "1/8"
                                   : "1/4"});
  }
  const modules::ModuleSong song = Read(griffe, "Ein Lied f\x81r <alle>");
  const std::string ly = Import(song);
  const std::string music = Music(ly);
  EXPECT_NE(ly.find("title =  \"Ein Lied für <alle>\""), std::string::npos) << ly.substr(0, 600);
  EXPECT_EQ(ly.find("subtitle"), std::string::npos) << ly.substr(0, 600);
  // The written F-sharp 5 and C-flat 4 of the first fingering sound as
  // F-sharp 4 and C-flat 3, under the guitar's clef; nothing transposes.
  EXPECT_NE(music.find("\\relative fis' {"), std::string::npos) << music;
  EXPECT_NE(music.find("<fis ces,>2"), std::string::npos) << music;
  EXPECT_NE(music.find("\\clef \"treble_8\""), std::string::npos) << music;
  EXPECT_EQ(ly.find("\\transposition"), std::string::npos) << ly;
  EXPECT_NE(music.find("\\tempo 4=100"), std::string::npos) << music;
  // Each written chord part comes back as a chord: none falls apart.
  int chords = 0;
  for (const music::Measure& m : music::MeasuresOf(song.music)) {
    for (const music::Piece& p : m.pieces) {
      if (p.chord >= 0 && song.music.chords[static_cast<std::size_t>(p.chord)].notes.size() > 1) {
        chords += static_cast<int>(p.values.size());
      }
    }
  }
  int imported = 0;
  for (std::size_t at = music.find('<'); at != std::string::npos; at = music.find('<', at + 1))
    ++imported;
  EXPECT_EQ(imported, chords) << music;
  // The song has chords over bar lines: more parts than chords.
  const auto many = std::count_if(song.music.chords.begin(), song.music.chords.end(),
                                  [](const music::Chord& c) { return c.notes.size() > 1; });
  EXPECT_GT(chords, many);
}

TEST_F(ImportTest, TheImportEngravesWithTheSameAccidentalsAndTies) {
  std::vector<Griff> griffe = ChordStudy();
  const std::vector<Griff> more = EveryDuration();
  griffe.insert(griffe.end(), more.begin(), more.end());
  const modules::ModuleSong song = Read(griffe, "Akkorde");
  // The chord names musicxml2ly makes of the harmonies are LilyPond's own,
  // set with accidental glyphs; the staff's glyphs are what is compared.
  std::string ly = Import(song);
  const std::size_t names = ly.find("\\context ChordNames");
  ASSERT_NE(names, std::string::npos) << ly;
  ly.erase(names, ly.find('\n', names) - names);
  WriteFile("import.ly", ly);
  const std::string command =
      "cd '" + home + "' && lilypond -o import import.ly > engrave.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile("engrave.txt");
  EXPECT_EQ(ReadFile("engrave.txt").find("arning"), std::string::npos) << ReadFile("engrave.txt");
  const EngravedPdf imported(Path("import.pdf"), Path("import.trace"));
  WriteFile("direct.ly", score::LilyPondSource(song, {}));
  const std::string direct = "cd '" + home + "' && lilypond -o direct direct.ly > direct.txt 2>&1";
  ASSERT_EQ(std::system(direct.c_str()), 0) << ReadFile("direct.txt");
  const EngravedPdf engraved(Path("direct.pdf"), Path("direct.trace"));
  for (const char* glyph :
       {"accidentals.sharp", "accidentals.flat", "accidentals.natural", "rests.1", "rests.2",
        "rests.3", "dots.dot", "noteheads.s0", "noteheads.s1", "noteheads.s2"}) {
    SCOPED_TRACE(glyph);
    EXPECT_EQ(imported.Count(glyph), engraved.Count(glyph));
  }
  EXPECT_EQ(imported.Curves(), engraved.Curves());
  EXPECT_GT(engraved.Curves(), 10);
  EXPECT_EQ(imported.Beams(), engraved.Beams());
}

}  // namespace
}  // namespace zd::testing

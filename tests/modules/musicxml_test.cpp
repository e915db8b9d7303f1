// MusicXML: read back note by note, and imported by a real reader.
#include "modules/score/musicxml.h"

#include <sys/wait.h>


#include "modules/module_fixture.h"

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
  bool operator==(const XmlNote&) const = default;
};

// The text of the first <name>...</name> in a piece of XML, "" for none.
std::string Element(const std::string& xml, const std::string& name) {
  const std::string open = "<" + name + ">";
  const std::size_t from = xml.find(open);
  if (from == std::string::npos) return "";
  const std::size_t start = from + open.size();
  return xml.substr(start, xml.find("</" + name + ">", start) - start);
}

// The pieces between `open` and `close`, in order.
std::vector<std::string> Pieces(const std::string& xml, const std::string& open, const std::string& close) {
  std::vector<std::string> pieces;
  for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
    const std::size_t end = xml.find(close, at);
    if (end == std::string::npos) break;
    pieces.push_back(xml.substr(at + open.size(), end - at - open.size()));
    at = end + close.size();
  }
  return pieces;
}

// Every note in order, with the number of the measure it stands in.
std::vector<XmlNote> Notes(const std::string& xml) {
  std::vector<XmlNote> notes;
  for (const std::string& measure : Pieces(xml, "<measure number=\"", "</measure>")) {
    const int number = std::stoi(measure);
    for (const std::string& note : Pieces(measure, "<note>", "</note>")) {
      XmlNote x;
      x.measure = number;
      x.chord = note.find("<chord/>") != std::string::npos;
      x.step = Element(note, "step");
      const std::string alter = Element(note, "alter");
      x.alter = alter.empty() ? 0 : std::stoi(alter);
      x.octave = std::stoi(Element(note, "octave"));
      x.duration = std::stoi(Element(note, "duration"));
      x.type = Element(note, "type");
      x.accidental = Element(note, "accidental");
      notes.push_back(x);
    }
  }
  return notes;
}

class MusicXmlTest : public ModuleScenario {
 protected:
  modules::ModuleSong Read(const std::string& text, const std::vector<Griff>& griffe) {
    CurrentSong("lied", text);
    Song("lied", griffe);
    modules::ModuleSong song;
    EXPECT_TRUE(RunScreen([&](ModuleApp& app) { EXPECT_FALSE(modules::ReadModuleSong(app, song)); }));
    return song;
  }
};

TEST_F(MusicXmlTest, NotesPitchesChordsDurationsAndBarsComeBack) {
  const modules::ModuleSong song =
      Read("Lied", {{{19, 17, 15}, {" ", "#", " "}, "1/2"},  // E4 G#4 B4 as a chord
                    {{17}, {" "}, "1/4"},                     // G4 after G#4: natural
                    {{14}, {"b"}, "1/4"},                     // bar after four quarters
                    {{28}, {" "}, "1/1"},                     // C3, a whole
                    {{1}, {" "}, "1/8"},                      // B6 over the bar after the whole
                    {{10}, {"#"}, "1/16"},
                    {{11}, {" "}, "1/32"},
                    {{20}, {" "}, ""}});                      // no duration: a quarter
  const std::string xml = score::MusicXml(song);
  const std::vector<XmlNote> expected = {
      {1, false, "E", 0, 4, 16, "half", ""},
      {1, true, "G", 1, 4, 16, "half", "sharp"},
      {1, true, "B", 0, 4, 16, "half", ""},
      {1, false, "G", 0, 4, 8, "quarter", "natural"},
      {1, false, "C", -1, 5, 8, "quarter", "flat"},
      {2, false, "C", 0, 3, 32, "whole", ""},
      {3, false, "B", 0, 6, 4, "eighth", ""},
      {3, false, "G", 1, 5, 2, "16th", "sharp"},
      {3, false, "F", 0, 5, 1, "32nd", ""},
      {3, false, "D", 0, 4, 8, "quarter", ""},
  };
  // The notes of a chord stand from the highest down.
  std::vector<XmlNote> got = Notes(xml);
  ASSERT_EQ(got.size(), expected.size()) << xml;
  std::swap(got[0], got[2]);
  got[0].chord = false;
  got[2].chord = true;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i], expected[i]);
  }
  EXPECT_NE(xml.find("<score-partwise version=\"4.0\">"), std::string::npos);
  EXPECT_NE(xml.find("<part-name>Gitarre</part-name>"), std::string::npos);
  EXPECT_NE(xml.find("<time><beats>4</beats><beat-type>4</beat-type></time>"), std::string::npos);
  EXPECT_NE(xml.find("<clef><sign>G</sign><line>2</line></clef>"), std::string::npos);
  EXPECT_NE(xml.find("<octave-change>-1</octave-change></transpose>"), std::string::npos);
  EXPECT_NE(xml.find("<bar-style>light-heavy</bar-style></barline>\n    </measure>\n  </part>"),
            std::string::npos);
}

TEST_F(MusicXmlTest, TheTitleIsUtf8AndEscapedWhateverBytesTheArchiveHolds) {
  // CP437: Ä, &, <, the smiley of byte 1, a zero byte (no character of
  // XML: it is a blank on the screen and in the file), quotes.
  const char bytes[] = "\x8E & <b> \x01 \0 \"x\"";
  const std::string text(bytes, sizeof bytes - 1);
  const modules::ModuleSong song = Read(text, {{{15}, {" "}, "1/4"}});
  const std::string xml = score::MusicXml(song);
  EXPECT_NE(xml.find("<work-title>Ä &amp; &lt;b&gt; ☺   &quot;x&quot;</work-title>"),
            std::string::npos)
      << xml.substr(0, 400);
}

TEST_F(MusicXmlTest, LilyPondsMusicXmlReaderImportsItWithoutAnError) {
  std::vector<Griff> griffe;
  for (int k = 0; k < 40; ++k) {
    griffe.push_back({{11 + k % 17, 21 - k % 5}, {k % 3 == 0 ? "#" : " ", k % 4 == 0 ? "b" : " "},
                      k % 5 == 0 ? "1/2" : k % 3 == 0 ? "1/8" : "1/4"});
  }
  const modules::ModuleSong song = Read("Ein Lied f\x81r <alle>", griffe);
  WriteFile("lied.musicxml", score::MusicXml(song));
  // musicxml2ly writes its messages to standard error; any error fails.
  const std::string command = "cd '" + home + "' && musicxml2ly --output=lied.ly lied.musicxml > log.txt 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = ReadFile("log.txt");
  ASSERT_TRUE(WIFEXITED(status)) << log;
  EXPECT_EQ(WEXITSTATUS(status), 0) << log;
  EXPECT_EQ(log.find("rror"), std::string::npos) << log;
  const std::string ly = ReadFile("lied.ly");
  EXPECT_NE(ly.find("Ein Lied für <alle>"), std::string::npos) << ly.substr(0, 600);
  // The written F-sharp 5 and C-flat 4 of the first fingering, on a
  // treble clef for an instrument an octave below.
  EXPECT_NE(ly.find("\\relative fis'' {"), std::string::npos) << ly;
  EXPECT_NE(ly.find("<fis ces,>2"), std::string::npos) << ly;
  EXPECT_NE(ly.find("\\clef \"treble\""), std::string::npos) << ly;
  EXPECT_NE(ly.find("\\transposition c "), std::string::npos) << ly;
}

}  // namespace
}  // namespace zd::testing

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading MusicXML: which part and staff, where each note starts and how
// long it sounds, its pitch on the guitar's staff, ties, metre, key and
// upbeat, and the files that must be refused.
#include "import/musicxml_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace zd::import {
namespace {

// A partwise score with the given part list and parts.
std::string Score(const std::string& partList, const std::string& parts) {
  // The title is fixed to "Lied" here, and the first test checks for it. The part list and the
  // parts are passed separately so a test can leave them empty, as the case refused with "keine
  // Stimme" does.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<score-partwise version=\"4.0\"><movement-title>Lied</movement-title>"
         "<part-list>" +
         partList + "</part-list>" + parts + "</score-partwise>";
}

// The id must equal that of a score-part in the list, since that is how a MusicXML part finds its
// name and its instrument.
std::string Part(const std::string& id, const std::string& measures) {
  return "<part id=\"" + id + "\">" + measures + "</part>";
}

std::string ScorePart(const std::string& id, const std::string& name, int program) {
  return "<score-part id=\"" + id + "\"><part-name>" + name + "</part-name><midi-instrument id=\"" +
         id + "-I1\"><midi-program>" + std::to_string(program) +
         "</midi-program></midi-instrument></score-part>";
}

// A note of `duration` divisions (8 to the quarter below).
std::string Note(const std::string& step, int octave, int duration, const std::string& extra = "") {
  // `extra` goes directly after the opening tag. The tie test relies on this when it searches for
  // "<note><tie" to give the note an id.
  return "<note>" + extra + "<pitch><step>" + step + "</step><octave>" + std::to_string(octave) +
         "</octave></pitch><duration>" + std::to_string(duration) + "</duration></note>";
}

// The clef sounds an octave lower than written, while the file gives sounding pitches, so every
// expected written note lies an octave higher. With 8 divisions to the quarter, a 4/4 bar holds
// 32.
const std::string kGuitarClef =
    "<attributes><divisions>8</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
    "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line>"
    "<clef-octave-change>-1</clef-octave-change></clef></attributes>";

// The expectation does not stop the test, so a score comes back even after a failed read. Callers
// therefore assert the number of notes before they index into them. An empty choice leaves part
// and staff to the reader.
ImportedScore Read(const std::string& document, ImportChoice choice = {}) {
  const ReadResult result = ReadMusicXml(document, choice);
  EXPECT_TRUE(result.ok) << result.error;
  return result.score;
}

// The chord note must not move time forward: C, rest and G take 8 + 8 + 16 = 32 divisions, which
// is exactly what the backup takes back. If E counted too, G would start a quarter late and the
// low C would not start at 0.
TEST(MusicXmlReader, ChordsBackupAndRestsGiveEachNoteItsOnsetAndLength) {
  // A quarter C with E above it (a chord), a quarter rest, a half G; a
  // second voice after <backup> holds a whole low C under it all.
  const std::string measure =
      "<measure number=\"1\">" + kGuitarClef + Note("C", 4, 8) + Note("E", 4, 8, "<chord/>") +
      "<note><rest/><duration>8</duration></note>" + Note("G", 4, 16) +
      "<backup><duration>32</duration></backup>" + Note("C", 3, 32) + "</measure>";
  const ImportedScore score = Read(Score(ScorePart("P1", "Gitarre", 25), Part("P1", measure)));
  ASSERT_EQ(score.notes.size(), 4u);
  // Sorted by onset; sounding C4 is written C5 on the guitar's staff.
  EXPECT_EQ(score.notes[0].start, 0);
  // Divisions become ticks, 192 to the whole note: 8 divisions at 8 to the quarter are 48 ticks,
  // 16 are 96 and 32 are 192.
  EXPECT_EQ(score.notes[0].length, 48);
  EXPECT_EQ(score.notes[0].written, (music::WrittenPitch{'C', 0, 5}));
  EXPECT_EQ(score.notes[1].written, (music::WrittenPitch{'E', 0, 5}));
  // The low C comes last in the file but third here, because its onset 0 is before that of G at
  // 96. The three notes with equal onsets stand in file order.
  EXPECT_EQ(score.notes[2].written, (music::WrittenPitch{'C', 0, 4}));
  EXPECT_EQ(score.notes[2].length, 192);
  EXPECT_EQ(score.notes[3].start, 96);
  EXPECT_EQ(score.notes[3].length, 96);
  EXPECT_EQ(score.title, "Lied");
}

// A tie across the bar line joins two notes of 8 divisions into one of 16, which is 96 ticks. It
// starts after the D of 24 divisions, at 144.
TEST(MusicXmlReader, TiedNotesBecomeOneNoteUnlessTheyBelongToTwoFingerings) {
  const std::string tieStart = "<tie type=\"start\"/>", tieStop = "<tie type=\"stop\"/>";
  const std::string bars = "<measure number=\"1\">" + kGuitarClef + Note("D", 4, 24) +
                           Note("A", 4, 8, tieStart) + "</measure><measure number=\"2\">" +
                           Note("A", 4, 8, tieStop) + Note("B", 4, 24) + "</measure>";
  const ImportedScore merged = Read(Score(ScorePart("P1", "Gitarre", 25), Part("P1", bars)));
  ASSERT_EQ(merged.notes.size(), 3u);
  EXPECT_EQ(merged.notes[1].start, 144);
  EXPECT_EQ(merged.notes[1].length, 96);
  // Our own export names the fingerings: a tie between two of them stays.
  std::string named = bars;
  // Only the 6 characters of "<note>" are replaced, so the tie element stays. The ids differ in
  // their middle part, g2 against g3, and this keeps the two notes apart: four notes instead of
  // three.
  named.replace(named.find("<note><tie type=\"start\"/>"), 6, "<note id=\"P1-g2-3\">");
  named.replace(named.find("<note><tie type=\"stop\"/>"), 6, "<note id=\"P1-g3-4\">");
  const ImportedScore apart = Read(Score(ScorePart("P1", "Gitarre", 25), Part("P1", named)));
  EXPECT_EQ(apart.notes.size(), 4u);
}

// With 2 divisions to the quarter, one division is 24 ticks. The upbeat of 2 gives 48 and the bar
// of 6 gives 144, so the third note starts at 192.
TEST(MusicXmlReader, MetreKeyUpbeatTempoAndTheFirstChangeOfEach) {
  const std::string attributes =
      "<attributes><divisions>2</divisions><key><fifths>1</fifths></key><time><beats>3</beats>"
      "<beat-type>4</beat-type></time></attributes>";
  const std::string bars =
      "<measure number=\"0\" implicit=\"yes\">" + attributes +
      "<direction><sound tempo=\"88\"/></direction>" + Note("D", 4, 2) + "</measure>" +
      "<measure number=\"1\">" + Note("G", 4, 6) + "</measure>" +
      "<measure number=\"2\"><attributes><key><fifths>2</fifths></key><time><beats>4</beats>"
      "<beat-type>4</beat-type></time></attributes>" +
      Note("D", 4, 8) + "</measure>";
  const ImportedScore score = Read(Score(ScorePart("P1", "Guitar", 0), Part("P1", bars)));
  // Metre and key keep their first values although the last bar sets 4/4 and two sharps. The later
  // values appear only as lines in `changes`.
  EXPECT_EQ(score.beats, 3);
  EXPECT_EQ(score.beatType, 4);
  EXPECT_EQ(score.fifths, 1);
  EXPECT_EQ(score.upbeat, 48);
  EXPECT_EQ(score.tempo, 88);
  ASSERT_EQ(score.notes.size(), 3u);
  EXPECT_EQ(score.notes[1].start, 48);
  EXPECT_EQ(score.notes[2].start, 48 + 144);
  std::string said;
  for (const std::string& line : score.changes) said += line + "\n";
  // Bars are counted by their place in the file, upbeat included: the measure numbered "2" is the
  // third one.
  EXPECT_NE(said.find("Taktwechsel in Takt 3"), std::string::npos) << said;
  EXPECT_NE(said.find("Tonartwechsel in Takt 3"), std::string::npos) << said;
}

// All three parts have one whole note per staff, each of a different pitch, so the pitch read
// shows which part and staff were taken.
TEST(MusicXmlReader, TheGuitarPartAndTheStaffChosenAndTheirPitchOnTheStaff) {
  // A piano part first, then the guitar written with a transposition (the
  // pitch is the written one), a third part chosen by --part.
  const std::string piano =
      Part("P1", "<measure number=\"1\">" + kGuitarClef + Note("A", 5, 32) + "</measure>");
  // This part has no clef. Its octave comes from the transposition, under which the file's pitch
  // is already the written one and must not be raised again. The first note names no staff and
  // counts as staff 1.
  const std::string guitar =
      Part("P2",
           "<measure number=\"1\"><attributes><divisions>8</divisions><staves>2</staves>"
           "<transpose><diatonic>0</diatonic><chromatic>0</chromatic><octave-change>-1"
           "</octave-change></transpose></attributes>" +
               Note("E", 3, 32, "") + "<backup><duration>32</duration></backup>" +
               "<note><pitch><step>B</step><octave>4</octave></pitch><duration>32</duration>"
               "<staff>2</staff></note></measure>");
  const std::string flute =
      Part("P3", "<measure number=\"1\">" + kGuitarClef + Note("F", 5, 32) + "</measure>");
  const std::string document =
      Score(ScorePart("P1", "Klavier", 1) + ScorePart("P2", "E-Gitarre", 28) +
                ScorePart("P3", "Flöte", 74),
            piano + guitar + flute);
  // Without a choice the guitar is taken although the piano comes first, and only its first staff
  // is read.
  const ImportedScore first = Read(document);
  ASSERT_EQ(first.notes.size(), 1u);
  // The written E3 of a part that sounds an octave lower is written E3.
  EXPECT_EQ(first.notes[0].written, (music::WrittenPitch{'E', 0, 3}));
  // The first number is the part and the second the staff, both counted from 1, and 0 leaves the
  // choice to the reader. Here the guitar is still found, now with its staff 2.
  const ImportedScore second = Read(document, {0, 2, 0});
  ASSERT_EQ(second.notes.size(), 1u);
  EXPECT_EQ(second.notes[0].written, (music::WrittenPitch{'B', 0, 4}));
  const ImportedScore flute3 = Read(document, {3, 0, 0});
  ASSERT_EQ(flute3.notes.size(), 1u);
  // The flute has the octave clef, so its F5 is written F6.
  EXPECT_EQ(flute3.notes[0].written, (music::WrittenPitch{'F', 0, 6}));
  // The document has three parts, so a fourth is refused and not replaced by another.
  EXPECT_FALSE(ReadMusicXml(document, {4, 0, 0}).ok);
}

TEST(MusicXmlReader, StringsTuningAndCapoComeWithTheNotes) {
  std::string tuning = "<staff-details><staff-lines>6</staff-lines>";
  const char* open[] = {"D2", "A2", "D3", "G3", "B3", "E4"};
  for (int line = 1; line <= 6; ++line) {
    tuning += "<staff-tuning line=\"" + std::to_string(line) + "\"><tuning-step>" +
              std::string(1, open[line - 1][0]) + "</tuning-step><tuning-octave>" +
              std::string(1, open[line - 1][1]) + "</tuning-octave></staff-tuning>";
  }
  tuning += "<capo>2</capo></staff-details>";
  const std::string measure = "<measure number=\"1\"><attributes><divisions>8</divisions>" +
                              tuning + "</attributes>" +
                              Note("D", 3, 32, "").replace(0, 6, "<note>") + "</measure>";
  std::string document = Score(ScorePart("P1", "Gitarre", 25), Part("P1", measure));
  // The 11 characters skipped are "</duration>", so the notations land inside the note, just
  // before its closing tag.
  document.insert(document.find("</duration></note>") + 11,
                  "<notations><technical><string>6</string><fret>0</fret></technical></notations>");
  const ImportedScore score = Read(document);
  // The order turns round: the result begins with string 1, the highest. The numbers are MIDI
  // pitches, from E4 = 64 down to D2 = 38, and the capo at 2 does not raise them.
  EXPECT_EQ(score.openStrings, (std::vector<int>{64, 59, 55, 50, 45, 38}));
  EXPECT_EQ(score.capo, 2);
  ASSERT_EQ(score.notes.size(), 1u);
  EXPECT_EQ(score.notes[0].string, 6);
}

TEST(MusicXmlReader, HostileAndWrongDocumentsAreRefusedWithAReason) {
  // Each entity repeats the one before it ten times: 10 letters, then 100, then 1000. The document
  // must be refused for its entities, not expanded into a title.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE score-partwise [<!ENTITY a \"aaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
      "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
      "<score-partwise><movement-title>&c;</movement-title></score-partwise>";
  // This entity points to a file outside the document, and the refusal must name entities as well.
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE score-partwise [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<score-partwise><movement-title>&x;</movement-title></score-partwise>";
  // `said` is only a piece of the expected message, so the rest of the wording may change. The
  // last case is one byte over the limit and all blanks, which is no XML either: "zu groß" shows
  // that the size is judged first.
  const struct {
    std::string document;
    std::string said;
  } cases[] = {
      {laughs, "Entit"},
      {external, "Entit"},
      {"<score-timewise version=\"4.0\"></score-timewise>", "score-timewise"},
      {"<html><body>kein Lied</body></html>", "keine MusicXML-Partitur"},
      {"<score-partwise><part-list>", "kein gültiges XML"},
      {"MThd", "kein gültiges XML"},
      {Score("", ""), "keine Stimme"},
      {std::string(kLargestDocument + 1, ' '), "zu groß"},
  };
  for (const auto& c : cases) {
    const ReadResult result = ReadMusicXml(c.document, {});
    EXPECT_FALSE(result.ok) << c.said;
    EXPECT_NE(result.error.find(c.said), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace zd::import

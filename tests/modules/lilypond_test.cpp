// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The LilyPond path: the source, a real run that gives a PDF, a failing run
// and a stopped run that leave none; and what the screen says about them.
#include "modules/score/lilypond.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "modules/engraved_pdf.h"
#include "modules/guitar_songs.h"
#include "modules/module_fixture.h"
#include "modules/score/engraved_pdf.h"
#include "modules/score/score_screen.h"
#include "music/measures.h"
#include "support/own_temporary.h"

namespace zd::testing {
namespace {

using score::Engraving;

class LilyPondTest : public ModuleScenario {
 protected:
  // The temporary folders LilyPond ran in that are still there.
  int Leftovers() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(temporary)) {
      if (e.path().filename().string().rfind("ziridavi-grafik-", 0) == 0) ++n;
    }
    return n;
  }
  static bool Go() { return true; }
  // LilyPond's folders go into a temporary folder of this test's own, so
  // that runs of other tests at the same time are not counted.
  OwnTemporaryFolder ownTemporary{"ziridavi-lilypond-test"};
  const std::string& temporary = ownTemporary.path();
};

TEST_F(LilyPondTest, TheSourceHasTheWrittenNotesWholeMeasuresAndTheSettings) {
  const modules::ModuleSong song = Read({{{19, 17, 14}, {" ", "#", "b"}, "1/2"},
                                         {{28}, {" "}, "1/4"},
                                         {{1}, {" "}, "1/8"},
                                         {{10}, {"#"}, "1/2"},
                                         {{15}, {" "}, ""}},
                                        "Ein \"Lied\"");
  const std::string ly = score::LilyPondSource(song, {"x", printer::kLetter, 1, printer::kLarge});
  // Under treble_8 the written E4 is entered as e: the notes from the
  // highest. The half over the bar line is tied, the last measure filled.
  EXPECT_NE(ly.find("\\clef \"treble_8\" \\time 1,1,1,1 4/4"), std::string::npos) << ly;
  EXPECT_NE(ly.find("\\tempo 4 = 100\n"), std::string::npos) << ly;
  EXPECT_NE(ly.find(" <ces' gis e>2 <c,>4 <b''>8 <gis'>8~ |\n    <gis'>4. <b>4 r4. \\bar \"|.\""),
            std::string::npos)
      << ly;
  EXPECT_NE(ly.find("title = \"Ein \\\"Lied\\\"\""), std::string::npos);
  EXPECT_EQ(ly.find("subtitle"), std::string::npos) << ly;
  EXPECT_EQ(ly.find("cadenza"), std::string::npos) << ly;
  EXPECT_NE(ly.find("#(set-default-paper-size \"letter\")"), std::string::npos);
  EXPECT_NE(ly.find("#(set-global-staff-size 24)"), std::string::npos);
}

TEST_F(LilyPondTest, ARunGivesAPdfThatAPdfToolReads) {
  std::vector<Griff> griffe;
  for (int k = 0; k < 200; ++k)
    griffe.push_back({{11 + k % 12, 22}, {k % 2 ? "#" : " ", " "}, "1/8"});
  const modules::ModuleSong song = Read(griffe,
                                        "Gr\x94\xE1"
                                        "e & \\ {}");
  const std::string pdf = Path("lied.pdf");
  const Engraving result = score::Engrave(score::LilyPondSource(song, {}), pdf, Go);
  ASSERT_TRUE(result.ok) << result.errorLine;
  const std::string command = "pdfinfo '" + pdf + "' > '" + Path("info.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string info = ReadFile("info.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << info;
  const std::size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  EXPECT_GE(std::stoi(info.substr(at + 6)), 1) << info;
  EXPECT_NE(info.find("A4"), std::string::npos) << info;
  EXPECT_EQ(Leftovers(), 0);
}

TEST_F(LilyPondTest, AFailureShowsTheFirstErrorLineAndLeavesNoPdf) {
  const Engraving result = score::Engrave(
      "\\version \"2.24.0\"\n{ c'4 \\undefinedThing }\n{ d'4 \\other }\n", Path("neu.pdf"), Go);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.stopped);
  EXPECT_NE(result.errorLine.find("score.ly:2:"), std::string::npos) << result.errorLine;
  EXPECT_NE(result.errorLine.find("error"), std::string::npos) << result.errorLine;
  EXPECT_FALSE(Exists("neu.pdf"));
  // An older PDF stays as it was.
  WriteFile("alt.pdf", "%PDF alt");
  EXPECT_FALSE(score::Engrave("{ \\kaputt }", Path("alt.pdf"), Go).ok);
  EXPECT_EQ(ReadFile("alt.pdf"), "%PDF alt");
  EXPECT_EQ(Files().count("alt.pdf.neu"), 0u);
  EXPECT_EQ(Leftovers(), 0);
}

TEST_F(LilyPondTest, StoppingOrTheTimeLimitEndsLilyPondAndLeavesNoPdf) {
  int asked = 0;
  const Engraving stopped =
      score::Engrave("{ c'4 }", Path("halt.pdf"), [&] { return ++asked < 2; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_FALSE(stopped.ok);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(stopped.errorLine, "LilyPond abgebrochen");
  const Engraving late = score::Engrave("{ c'4 }", Path("halt.pdf"), Go, std::chrono::seconds(0));
  EXPECT_FALSE(late.ok);
  EXPECT_FALSE(late.stopped);
  EXPECT_EQ(late.errorLine, "LilyPond brauchte zu lange (über 0 s)"_cp);
  EXPECT_FALSE(Exists("halt.pdf"));
  EXPECT_EQ(Leftovers(), 0);
}

// A LilyPond that ends well but leaves a file that is no whole PDF (empty,
// cut off, an error page): a stand-in mounted over the real program in a
// mount namespace of a child process, which only root may make.
TEST_F(LilyPondTest, AFileLilyPondLeftThatIsNoWholePdfReplacesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "a mount namespace needs root";
  ASSERT_TRUE(score::Engrave("{ c'4 }", Path("echt.pdf"), Go).ok);
  const std::string real = ReadFile("echt.pdf");
  std::filesystem::remove(Path("echt.pdf"));
  const std::string content = temporary + "/score-inhalt";
  const std::string fake = temporary + "/lilypond";
  {
    std::ofstream script(fake, std::ios::binary);
    script << "#!/bin/sh\ncat '" << content << "' > score.pdf\n";
  }
  chmod(fake.c_str(), 0755);
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"an empty file", "", false},
      {"an error page", "<html>Fehler</html>\n", false},
      {"only the header", "%PDF-1.5\n", false},
      {"cut off", real.substr(0, real.size() / 2), false},
      {"without its header", real.substr(1), false},
      {"a whole PDF", real, true},
  };
  const std::string old = "%PDF-1.4 der alte Satz\n%%EOF\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(content, std::ios::binary) << c.bytes;
    WriteFile("lied.pdf", old);
    const pid_t child = fork();
    if (child == 0) {
      int code = 0;
      if (unshare(CLONE_NEWNS) != 0 ||
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount(fake.c_str(), "/usr/bin/lilypond", nullptr, MS_BIND, nullptr) != 0) {
        code = 77;
      } else {
        const Engraving result = score::Engrave("{ c'4 }", Path("lied.pdf"), Go);
        std::ofstream(Path("ergebnis"), std::ios::binary) << result.ok << "\n" << result.errorLine;
      }
      _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
    const std::string outcome = ReadFile("ergebnis");
    std::filesystem::remove(Path("ergebnis"));
    if (c.ok) {
      EXPECT_EQ(outcome, "1\n");
      EXPECT_EQ(ReadFile("lied.pdf"), real);
    } else {
      EXPECT_EQ(outcome, "0\n" + Cp437(score::kNoWholePdf));
      EXPECT_EQ(ReadFile("lied.pdf"), old);
    }
    EXPECT_EQ(Files().size(), 1u);  // the PDF alone, nothing beside it
    EXPECT_EQ(Leftovers(), 0);
  }
}

// The engraved page, read back from the PDF.
class EngravedTest : public LilyPondTest {
 protected:
  EngravedPdf Engraved(const std::vector<Griff>& griffe, const std::string& text = "Bruder Jakob") {
    song = Read(griffe, text);
    const Engraving result = score::Engrave(score::LilyPondSource(song, {}), Path("lied.pdf"), Go);
    EXPECT_TRUE(result.ok) << result.errorLine;
    return EngravedPdf(Path("lied.pdf"), Path("lied.trace"));
  }
  // How often the measures show each accidental.
  int Shown(music::Shown kind) const {
    int n = 0;
    for (const music::Measure& m : music::MeasuresOf(song.music)) {
      for (const music::Piece& p : m.pieces)
        n += static_cast<int>(std::count(p.accidentals.begin(), p.accidentals.end(), kind));
    }
    return n;
  }
  std::string PdfText() {
    const std::string command = "pdftotext '" + Path("lied.pdf") + "' '" + Path("lied.txt") + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return ReadFile("lied.txt");
  }
  modules::ModuleSong song;
};

TEST_F(EngravedTest, EveryBarWithAnFSharpShowsItsSharp) {
  // Sixteen bars, twelve of them with one F sharp: twelve sharps printed,
  // no other accidental.
  const EngravedPdf pdf = Engraved(BruderJakob());
  EXPECT_EQ(pdf.Count("accidentals.sharp"), 12);
  EXPECT_EQ(pdf.Count("accidentals.natural"), 0);
  EXPECT_EQ(pdf.Count("accidentals.flat"), 0);
}

TEST_F(EngravedTest, ChordsKeepTheirSharpsAndFlatsAndNaturalsCancelThem) {
  // Counted by hand from the chord study: F sharp, C sharp and F sharp in
  // another octave; B and E flats again in each bar and after a tie;
  // naturals for the F, the B twice, and the B after the tied B flat.
  const EngravedPdf pdf = Engraved(ChordStudy(), "Akkordstudie");
  EXPECT_EQ(pdf.Count("accidentals.sharp"), 4);
  EXPECT_EQ(pdf.Count("accidentals.flat"), 5);
  EXPECT_EQ(pdf.Count("accidentals.natural"), 4);
  // The screen and MusicXML show the same signs.
  EXPECT_EQ(Shown(music::Shown::kSharp), 4);
  EXPECT_EQ(Shown(music::Shown::kFlat), 5);
  EXPECT_EQ(Shown(music::Shown::kNatural), 4);
}

TEST_F(EngravedTest, NotesOverBarLinesAreTiedAndEighthsBeamedByTheBeat) {
  const EngravedPdf pdf = Engraved(EveryDuration(), "Alle Dauern");
  // The whole from the second eighth: an eighth and a dotted half, tied to
  // an eighth in the next bar, for both notes of its chord (4); the half
  // over bar 2 (1); the two-note half over bar 3 (2); the three-note whole
  // over bar 4 (3).
  EXPECT_EQ(pdf.Curves(), 10);
  // Beams, one per beat group and level: the eighths of bar 1, of bar 2,
  // the 16ths and 32nds of bar 2's second beat (three levels), the two
  // eighths of bar 3.
  EXPECT_EQ(pdf.Beams(), 6);
  // The last bar filled with a dotted half rest.
  EXPECT_EQ(pdf.Count("rests.1"), 1);
  // The dots of the two dotted halves (a chord of two, one of three) and
  // of the rest.
  EXPECT_EQ(pdf.Count("dots.dot"), 6);
}

TEST_F(EngravedTest, EighthsAreBeamedInPairsByTheQuarterNotByTheHalfBar) {
  std::vector<Griff> eighths(8, Griff{{15}, {" "}, "1/8"});
  for (int k = 0; k < 8; ++k) eighths.push_back({{15}, {" "}, "1/16"});
  eighths.push_back({{15}, {" "}, "1/2"});
  const EngravedPdf pdf = Engraved(eighths);
  // Four pairs of eighths; two groups of four 16ths with two beams each.
  EXPECT_EQ(pdf.Beams(), 8);
}

TEST_F(EngravedTest, ThePageHasTheTitleOnlyATempoMarkAndBarNumbersAtEachSystem) {
  WriteFile("speed.gat", SpeedRecord{"84"}.Encode());
  std::vector<Griff> tune;
  for (int round = 0; round < 4; ++round) {
    const std::vector<Griff> jakob = BruderJakob();
    tune.insert(tune.end(), jakob.begin(), jakob.end());
  }
  const EngravedPdf pdf = Engraved(tune);
  const std::string text = PdfText();
  EXPECT_NE(text.find("Bruder Jakob"), std::string::npos) << text;
  EXPECT_EQ(text.find("lied"), std::string::npos) << text;  // not the file's name
  EXPECT_NE(text.find("= 84"), std::string::npos) << text;
  // Each system from the second on begins with its bar number, above the
  // clef and left of it; they grow and stay within the 64 bars.
  const std::vector<EngravedGlyph> clefs = pdf.All("clefs.G");
  ASSERT_GE(clefs.size(), 3u) << "a song of 64 bars takes several systems";
  int before = 1;
  for (std::size_t s = 1; s < clefs.size(); ++s) {
    SCOPED_TRACE(s);
    const auto number =
        std::find_if(pdf.Numbers().begin(), pdf.Numbers().end(), [&](const EngravedNumber& n) {
          return n.x < clefs[s].x && n.y > clefs[s].y && n.y < clefs[s].y + 50;
        });
    ASSERT_NE(number, pdf.Numbers().end());
    EXPECT_GT(number->value, before);
    EXPECT_LE(number->value, 64);
    before = number->value;
  }
}

TEST_F(LilyPondTest, AnEndingWhileLilyPondWorksLeavesNoFolderBehind) {
  // A signal that ends the module comes out of the wait for keys as an
  // exception, in the middle of the run.
  struct Ending {};
  int asked = 0;
  EXPECT_THROW(score::Engrave("{ c'4 }", Path("halt.pdf"),
                              [&]() -> bool {
                                if (++asked == 2) throw Ending{};
                                return true;
                              }),
               Ending);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Leftovers(), 0);
  EXPECT_FALSE(Exists("halt.pdf"));
}

// The screen with a stand-in for LilyPond and the printer.
class ScoreExportTest : public LilyPondTest {
 protected:
  ScoreExportTest() {
    devices.engrave = [this](const std::string& source, const std::string& pdfPath,
                             const std::function<bool()>&) {
      sources.push_back(source);
      if (!engraveError.empty()) return Engraving{false, false, engraveError};
      WriteFile(std::filesystem::path(pdfPath).filename().string(), "%PDF");
      return Engraving{true, false, ""};
    };
    devices.print = [this](const std::string&, const printer::PrinterSettings& s,
                           const std::string& title, std::string*, const printer::KeepGoing&) {
      printed.push_back(s.printer + "/" + title);
      return 7;
    };
  }
  // Runs the screen with one key and returns the box it shows.
  std::string Box(uint16_t key) {
    CurrentSong("lied", "Mein Lied");
    Song("lied", {{{15}, {" "}, "1/4"}});
    std::string shown;
    Key(key);
    input().Then([&] { shown = screen().Dump(); });
    Keys(keys::kEnter, keys::kEsc);
    EXPECT_TRUE(RunScreen([this](ModuleApp& app) { score::ScoreScreen(app, devices); }));
    return shown;
  }
  score::ScoreDevices devices;
  std::string engraveError;
  std::vector<std::string> sources;
  std::vector<std::string> printed;
};

TEST_F(ScoreExportTest, AGapInTheSongIsShownAndEveryExportReportsIt) {
  CurrentSong("lied", "Mein Lied");
  Song("lied", {{{15}, {" "}, "1/4"}, {{}, {}, ""}, {{16}, {" "}, "1/4"}});
  std::string shown;
  std::vector<std::string> boxes;
  input().Then([&] { shown = screen().Dump(); });
  for (const uint16_t key : {keys::kF3, keys::kF2, keys::kF4}) {
    Key(key);
    Key(keys::kEnter);  // the export's own box
    input().Then([&] { boxes.push_back(screen().Dump()); });
    Key(keys::kEnter);
  }
  Key(keys::kEsc);
  EXPECT_TRUE(RunScreen([this](ModuleApp& app) { score::ScoreScreen(app, devices); }));
  EXPECT_NE(shown.find("Griff 2 ist leer: 1 Griff danach gehört nicht zum Lied."),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Im Editor den leeren Griff füllen oder löschen."), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Griff 1 von 1"), std::string::npos) << shown;
  ASSERT_EQ(boxes.size(), 3u);
  for (const std::string& box : boxes) {
    EXPECT_NE(box.find("Nicht im Lied"), std::string::npos) << box;
    EXPECT_NE(box.find("Griff 2 ist leer: 1 Griff danach gehört nicht zum Lied."),
              std::string::npos)
        << box;
  }
  EXPECT_TRUE(Exists("lied.musicxml"));
}

TEST_F(ScoreExportTest, ALilyPondFailureIsShownInABox) {
  engraveError = "score.ly:3:7: error: unknown escaped string";
  const std::string box = Box(keys::kF2);
  EXPECT_NE(box.find("lied.pdf nicht geschrieben :"), std::string::npos) << box;
  EXPECT_NE(box.find("score.ly:3:7: error: unknown escaped string"), std::string::npos) << box;
  EXPECT_FALSE(Exists("lied.pdf"));
}

TEST_F(ScoreExportTest, EscWhileLilyPondWorksStopsIt) {
  int waits = 0;
  devices.engrave = [&](const std::string&, const std::string&,
                        const std::function<bool()>& keepGoing) {
    while (keepGoing()) ++waits;
    return Engraving{false, true, "LilyPond abgebrochen"};
  };
  CurrentSong("lied", "Mein Lied");
  Song("lied", {{{15}, {" "}, "1/4"}});
  std::string working;
  std::string box;
  Key(keys::kF2);
  input().Then([&] { working = screen().Dump(); });
  input().WakeUp();
  input().WakeUp();
  Key(keys::kEsc);
  input().Then([&] { box = screen().Dump(); });
  Keys(keys::kEnter, keys::kEsc);
  EXPECT_TRUE(RunScreen([this](ModuleApp& app) { score::ScoreScreen(app, devices); }));
  EXPECT_EQ(waits, 2);
  EXPECT_NE(working.find("LilyPond setzt die Noten ..."), std::string::npos) << working;
  EXPECT_NE(working.find("Esc bricht ab"), std::string::npos);
  EXPECT_NE(box.find("LilyPond abgebrochen"), std::string::npos) << box;
}

TEST_F(ScoreExportTest, F3NeverReplacesTheSongFileUnderTheExportsName) {
  // The song file has a second name, the one the export would take.
  Song("lied", {{{15}, {" "}, "1/4"}});
  ASSERT_EQ(link(Path("lied.git").c_str(), Path("lied.musicxml").c_str()), 0);
  const std::string song = ReadFile("lied.git");
  const std::string box = Box(keys::kF3);
  EXPECT_NE(box.find("lied.musicxml nicht geschrieben,"), std::string::npos) << box;
  EXPECT_NE(box.find("Datei des Liederarchivs"), std::string::npos) << box;
  EXPECT_EQ(ReadFile("lied.git"), song);
  EXPECT_EQ(ReadFile("lied.musicxml"), song);
  EXPECT_EQ(Files().size(), 3u);  // the song under two names, the current song
}

TEST_F(ScoreExportTest, PrintingFollowsThePrinterModulesSettings) {
  // No settings: only the PDF, and the box says where it is.
  std::string box = Box(keys::kF4);
  EXPECT_NE(box.find("Kein Drucker eingestellt"), std::string::npos) << box;
  EXPECT_NE(box.find("lied.pdf steht in " + home), std::string::npos) << box;
  EXPECT_TRUE(printed.empty());
  // "PDF-Datei": the same, with the staff size and paper in the source.
  machine.emplace(home);
  WriteFile("drucker.gat", PrinterRecord{"PDF-Datei", 2, 1, 1}.Encode());
  box = Box(keys::kF4);
  EXPECT_NE(box.find("Drucker PDF-Datei :"), std::string::npos) << box;
  EXPECT_TRUE(printed.empty());
  EXPECT_NE(sources.back().find("\"letter\""), std::string::npos);
  EXPECT_NE(sources.back().find("staff-size 16"), std::string::npos);
  // A printer: the job goes there with the song text as its title.
  machine.emplace(home);
  WriteFile("drucker.gat", PrinterRecord{"keller", 1, 4, 2}.Encode());
  box = Box(keys::kF4);
  EXPECT_EQ(printed, std::vector<std::string>{"keller/Mein Lied"});
  EXPECT_NE(box.find("lied.pdf an keller, Auftrag 7"), std::string::npos) << box;
  EXPECT_NE(box.find("4 Exemplar(e), A4"), std::string::npos) << box;
}

}  // namespace
}  // namespace zd::testing

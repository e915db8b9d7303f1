// The LilyPond path: the source, a real run that gives a PDF, a failing run
// and a stopped run that leave none; and what the screen says about them.
#include "modules/score/lilypond.h"

#include <sys/wait.h>

#include <filesystem>

#include "modules/module_fixture.h"
#include "modules/score/score_screen.h"

namespace zd::testing {
namespace {

using score::Engraving;

class LilyPondTest : public ModuleScenario {
 protected:
  // LilyPond's folders go into a temporary folder of this test's own, so
  // that runs of other tests at the same time are not counted.
  LilyPondTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ziridavi-lilypond-test-XXXXXX").string();
    temporary = mkdtemp(pattern.data());
    const char* before = std::getenv("TMPDIR");
    if (before != nullptr) oldTemporary = before;
    setenv("TMPDIR", temporary.c_str(), 1);
  }
  ~LilyPondTest() override {
    if (oldTemporary.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", oldTemporary.c_str(), 1);
    }
    std::filesystem::remove_all(temporary);
  }
  modules::ModuleSong Read(const std::vector<Griff>& griffe,
                           const std::string& text = "Ein \"Lied\"") {
    CurrentSong("lied", text);
    Song("lied", griffe);
    modules::ModuleSong song;
    EXPECT_TRUE(RunScreen([&](App& app) { EXPECT_FALSE(modules::ReadModuleSong(app, song)); }));
    return song;
  }
  // The temporary folders LilyPond ran in that are still there.
  int Leftovers() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(temporary)) {
      if (e.path().filename().string().rfind("ziridavi-grafik-", 0) == 0) ++n;
    }
    return n;
  }
  static bool Go() { return true; }
  std::string temporary;
  std::string oldTemporary;
};

TEST_F(LilyPondTest, TheSourceHasTheWrittenNotesTheBarsAndTheSettings) {
  const modules::ModuleSong song = Read({{{19, 17, 14}, {" ", "#", "b"}, "1/2"},
                                         {{28}, {" "}, "1/4"},
                                         {{1}, {" "}, ""},
                                         {{10}, {"#"}, "1/8"}});
  const std::string ly = score::LilyPondSource(song, {"x", printer::kLetter, 1, printer::kLarge});
  // Under treble_8 the written E4 is entered as e: the notes from the highest.
  EXPECT_NE(ly.find("\\clef \"treble_8\" \\time 4/4"), std::string::npos) << ly;
  EXPECT_NE(ly.find("<ces' gis e>2 <c,>4 <b''>4 \\bar \"|\"\n    <gis'>8 \\bar \"|.\""),
            std::string::npos)
      << ly;
  EXPECT_NE(ly.find("title = \"Ein \\\"Lied\\\"\""), std::string::npos);
  EXPECT_NE(ly.find("subtitle = \"lied.git\""), std::string::npos);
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
    EXPECT_TRUE(RunScreen([this](App& app) { score::ScoreScreen(app, devices); }));
    return shown;
  }
  score::ScoreDevices devices;
  std::string engraveError;
  std::vector<std::string> sources;
  std::vector<std::string> printed;
};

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
  EXPECT_TRUE(RunScreen([this](App& app) { score::ScoreScreen(app, devices); }));
  EXPECT_EQ(waits, 2);
  EXPECT_NE(working.find("LilyPond setzt die Noten ..."), std::string::npos) << working;
  EXPECT_NE(working.find("Esc bricht ab"), std::string::npos);
  EXPECT_NE(box.find("LilyPond abgebrochen"), std::string::npos) << box;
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

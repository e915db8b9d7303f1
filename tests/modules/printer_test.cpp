// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printer module: "rueck.dat" and the way back, the dialog, and the
// bytes of "drucker.gat".
#include <filesystem>

#include "modules/module_fixture.h"
#include "modules/printer/printer_screen.h"
#include "platform/cp437.h"
#include "store/printer_settings.h"
#include "store/record_files.h"

namespace zd::testing {
namespace {

using printer::Destinations;
using printer::PrinterDevices;

// Fixture for the whole printer dialog. A test writes its files and queues keys first, then
// RunPrinter plays the queue through the dialog, and only afterwards are the stored file and
// moduleOutcome looked at. Screen contents have to be captured by steps queued between the keys,
// because the dialog has already closed when RunPrinter returns.
class PrinterTest : public ModuleScenario {
 protected:
  // Static, so that lambdas without a capture can use it too.
  static constexpr const char* kSuite = "/opt/suite/";

  PrinterTest() {
    // Reads the member at the moment of the call, so a test may replace destinations after the
    // fixture is built and the dialog still sees the new list.
    devices.destinations = [this](const printer::KeepGoing&) { return destinations; };
    // The suite's folder holds a program of every name, as /usr/bin holds
    // other programs next to the suite's.
    devices.findProgram = [](const std::string& name) { return kSuite + name; };
  }
  // Writes a well-formed return file whatever the program name is, so a test can hand over a bad
  // name without damaging the record around it.
  void ReturnFile(const std::string& program, const std::string& prefix = "X",
                  const std::string& name = "KORDELA") {
    WriteFile("rueck.dat", ReturnRecord{program, prefix, name}.Encode());
  }
  // Runs the dialog to its end on the keys queued so far. Each call needs its own keys, up to one
  // that leaves the dialog.
  bool RunPrinter() {
    return RunScreen([this](ModuleApp& app) { printer::PrinterScreen(app, devices); });
  }
  // The expected bytes of drucker.gat. Paper 2 is Letter; staff 1 is klein and 3 is groß. A test
  // that leaves these choices alone expects paper 1, one copy and staff 2.
  std::string Record(const std::string& printerName, int paper, int copies, int staff) {
    return PrinterRecord{printerName, paper, copies, staff}.Encode();
  }

  // The chosen printer as the dialog shows it, in its field.
  std::string Chosen() const { return Text(kChosenRow, kChosenCol, 40); }
  // Counts bytes and also cuts what is too long, so it suits plain ASCII names only. A name with
  // umlauts has more bytes in UTF-8 than columns on the screen and must be padded by its Cp437
  // length.
  static std::string Padded(std::string text, std::size_t width = 40) {
    text.resize(width, ' ');
    return text;
  }
  // Where the field of the chosen printer begins. It is 40 columns wide, so it covers columns 9 to
  // 48.
  static constexpr int kChosenRow = 8;
  static constexpr int kChosenCol = 9;

  // The queue names, the index of the default queue (-1 for none) and the message shown when there
  // is no server. Index 1 makes keller the default, so the list reads keller, buero and then the
  // PDF line.
  Destinations destinations{{"buero", "keller"}, 1, ""};
  PrinterDevices devices;
};

// One pass through every group of the dialog. The program kordela4 from the return file must lead
// to the program file ziridavi-sound.
TEST_F(PrinterTest, F8StoresTheChoicesAsOneRecordAndGoesBackToTheNamedProgram) {
  ReturnFile("kordela4", "Y", "NOTEN");
  std::string dialog;
  // Printer: the default is chosen at first; F2 opens the list at it,
  // Down moves to "buero", Enter takes it. Paper: Down, Enter takes Letter.
  // Copies: 12. Staff: "g" for groß.
  input().Then([&] { dialog = screen().Dump(); });
  Keys(keys::kF2, keys::kDown, keys::kEnter, keys::kDown, keys::kEnter);
  Type("12");
  Key(keys::kEnter);
  std::string chosen;
  // Taken after the list has closed and the copies are entered, so it shows that the choice of
  // printer outlasts the later steps.
  input().Then([&] { chosen = Chosen(); });
  Type("g");
  Key(keys::kF8);
  EXPECT_TRUE(RunPrinter());
  EXPECT_EQ(ReadFile("drucker.gat"), Record("buero", 2, 12, 3));
  // The same record spelled out. The line before encodes its expectation with the code under test
  // and would still agree if the layout changed; this one would not.
  EXPECT_EQ(ReadFile("drucker.gat"), "buero                                    2 12 3");
  EXPECT_EQ(moduleOutcome.chainPath, "/opt/suite/ziridavi-sound");
  EXPECT_NE(dialog.find("keller (Standard)"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("F2 anderer Drucker"), std::string::npos) << dialog;
  EXPECT_EQ(chosen, Padded("buero", 40));
  EXPECT_NE(dialog.find(" YNOTEN "), std::string::npos);  // the title from rueck.dat
}

TEST_F(PrinterTest, EscLeavesWithoutStoringAndStoredValuesAreShownAgain) {
  ReturnFile("ziridavi");
  // Paper, copies and staff all differ from the initial 1, 1 and 2, so the dialog can show them
  // only by having read the file.
  const std::string stored = Record("keller", 2, 7, 1);
  WriteFile("drucker.gat", stored);
  std::string dialog;
  input().Then([&] { dialog = screen().Dump(); });
  Key(keys::kDown);  // moves the highlight only
  Key(keys::kEsc);
  EXPECT_TRUE(RunPrinter());
  EXPECT_EQ(ReadFile("drucker.gat"), stored);
  EXPECT_EQ(moduleOutcome.chainPath, "/opt/suite/ziridavi");
  // keller, Letter, 7 copies and small are chosen.
  EXPECT_NE(dialog.find("keller (Standard)"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("(•) Letter"), std::string::npos);
  EXPECT_NE(dialog.find("Exemplare : 7"), std::string::npos);
  EXPECT_NE(dialog.find("(•) klein"), std::string::npos);
}

// Each of the three bad entries costs one beep and F8 neither stores nor leaves, which is why the
// keys after it still reach the dialog. The upper limit 99 is then accepted.
TEST_F(PrinterTest, CopiesOutsideOneToNinetyNineAreRefusedWithTheBeep) {
  ReturnFile("ziridavi");
  // Into the copies field: Tab over the paper. The field holds two
  // characters, so a hundred cannot be typed.
  for (const char* typed : {"0", "-5", "ab"}) {
    Key(keys::kTab);
    Type(typed);
    Key(keys::kF8);
  }
  Key(keys::kTab);
  Type("99");
  Key(keys::kF8);
  EXPECT_TRUE(RunPrinter());
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(ReadFile("drucker.gat"), Record("keller", 1, 99, 2));
}

TEST_F(PrinterTest, WithoutACupsServerOnlyThePdfFileIsOfferedAndALineSaysWhy) {
  ReturnFile("ziridavi");
  // No queues, no default, and the reason that the dialog has to show.
  destinations = {{}, -1, "Kein CUPS-Server erreichbar (localhost)"};
  std::string dialog;
  input().Then([&] { dialog = screen().Dump(); });
  Key(keys::kF8);
  EXPECT_TRUE(RunPrinter());
  EXPECT_NE(dialog.find("Kein CUPS-Server erreichbar (localhost)"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("PDF-Datei (nur die Datei, kein Drucker)"), std::string::npos);
  // F8 alone stores the PDF entry under the name PDF-Datei, with the initial paper, copies and
  // staff.
  EXPECT_EQ(ReadFile("drucker.gat"), Record("PDF-Datei", 1, 1, 2));
}

// Many queues, the default far down the server's list.
std::vector<std::string> ManyQueues() {
  // Numbers below 10 get a leading zero, so that no name is the beginning of another and a search
  // in the screen dump finds just the queue meant.
  std::vector<std::string> names;
  for (int k = 1; k <= 34; ++k)
    names.push_back((k < 10 ? "drucker0" : "drucker") + std::to_string(k));
  return names;
}

// The list has 35 lines: drucker30 as the default, the other 33 queues in the server's order, and
// the PDF line. The first 16 rows therefore end at drucker15, and 34 steps down from the top reach
// the last line.
TEST_F(PrinterTest, EveryQueueIsInAScrollingListWithTheDefaultFirst) {
  ReturnFile("ziridavi");
  destinations = {ManyQueues(), 29, ""};  // drucker30
  std::string first;
  std::string last;
  Key(keys::kF2);
  input().Then([&] { first = screen().Dump(); });
  // To the end of the list: the other 33 queues, then the PDF only.
  for (int k = 0; k < 34; ++k) Key(keys::kDown);
  input().Then([&] { last = screen().Dump(); });
  Key(keys::kUp);  // drucker34, the last queue
  Key(keys::kEnter);
  Key(keys::kF8);
  EXPECT_TRUE(RunPrinter());
  EXPECT_NE(first.find("Drucker wählen"), std::string::npos) << first;
  EXPECT_LT(first.find("drucker30 (Standard)"), first.find("drucker01")) << first;
  EXPECT_EQ(first.find("drucker20"), std::string::npos) << "16 rows, no more";
  EXPECT_NE(last.find("PDF-Datei (nur die Datei, kein Drucker)"), std::string::npos) << last;
  EXPECT_NE(last.find("drucker34"), std::string::npos) << last;
  EXPECT_EQ(last.find("drucker30"), std::string::npos) << "scrolled on" << last;
  EXPECT_EQ(ReadFile("drucker.gat"), Record("drucker34", 1, 1, 2));
}

// The list's 16 rows (screen rows 5 to 20, from column 12) as they stand,
// and the row that is marked.
struct ListPage {
  std::vector<std::string> lines;
  int markedRow = 0;  // 0: none
};
constexpr int kListTopRow = 5;
constexpr int kListRowCount = 16;
constexpr uint8_t kMarkColour = Attr(Fore::White, Back::Black);

TEST_F(PrinterTest, TheStoredQueueIsChosenWhereverItStandsAndKeptWhenTheServerLacksIt) {
  ReturnFile("ziridavi");
  destinations = {ManyQueues(), 0, ""};
  // The list: drucker01 (the default) to drucker34, "weg" where stored,
  // the PDF only. A line near the end opens the page that ends with the
  // list, the line marked on it.
  struct Case {
    std::string stored;
    std::string topLine;
    int markedRow;
  };
  for (const Case& c : {Case{"drucker05", "drucker05", 5}, Case{"drucker33", "drucker20", 18},
                        Case{"weg", "drucker21", 19}}) {
    SCOPED_TRACE(c.stored);
    WriteFile("drucker.gat", Record(c.stored, 2, 3, 1));
    std::string chosen;
    std::string top;
    std::string marked;
    uint8_t markedColour = 0;
    input().Then([&] { chosen = Chosen(); });
    Key(keys::kF2);
    input().Then([&] {
      top = Text(kListTopRow, 12, 58);
      marked = Text(c.markedRow, 12, 58);
      markedColour = screen().Get(c.markedRow, 12).attr;
    });
    Keys(keys::kEsc, keys::kF8);
    EXPECT_TRUE(RunPrinter());
    const std::string shown = c.stored == "weg" ? "weg (nicht am Server)" : c.stored;
    EXPECT_EQ(chosen, Padded(shown));
    EXPECT_EQ(top, Padded(c.topLine, 58)) << screen().Dump();
    EXPECT_EQ(marked, Padded(shown, 58));
    EXPECT_EQ(markedColour, kMarkColour);
    EXPECT_EQ(ReadFile("drucker.gat"), Record(c.stored, 2, 3, 1));
  }
}

// Stored on the PDF only, the last line: the list opens full, the PDF only
// on its last row and marked, and goes no further down; Up moves the mark
// without moving the page, and the real queues are all above it.
TEST_F(PrinterTest, TheListOpensFullAtItsLastLineAndNeverScrollsPastItsEnd) {
  ReturnFile("ziridavi");
  destinations = {ManyQueues(), 29, ""};
  WriteFile("drucker.gat", Record("PDF-Datei", 1, 1, 2));  // the PDF only
  const auto page = [this] {
    ListPage now;
    for (int row = kListTopRow; row < kListTopRow + kListRowCount; ++row) {
      now.lines.push_back(Text(row, 12, 58));
      if (screen().Get(row, 12).attr == kMarkColour) now.markedRow = row;
    }
    return now;
  };
  ListPage opened;
  ListPage afterDown;
  ListPage afterUp;
  Key(keys::kF2);
  input().Then([&] { opened = page(); });
  Keys(keys::kDown, keys::kDown);
  input().Then([&] { afterDown = page(); });
  Key(keys::kUp);
  input().Then([&] { afterUp = page(); });
  Key(keys::kEnter);
  Key(keys::kF8);
  EXPECT_TRUE(RunPrinter());
  // 35 lines: drucker30 (the default), the 33 other queues, the PDF only.
  ASSERT_EQ(opened.lines.size(), 16u);
  EXPECT_EQ(opened.lines.front(), Padded("drucker19", 58)) << screen().Dump();
  EXPECT_EQ(opened.lines[14], Padded("drucker34", 58));
  EXPECT_EQ(opened.lines.back(), Padded("PDF-Datei (nur die Datei, kein Drucker)", 58));
  EXPECT_EQ(opened.markedRow, kListTopRow + kListRowCount - 1);
  EXPECT_EQ(afterDown.lines, opened.lines);
  EXPECT_EQ(afterDown.markedRow, opened.markedRow);
  EXPECT_EQ(afterUp.lines, opened.lines);
  EXPECT_EQ(afterUp.markedRow, opened.markedRow - 1);
  EXPECT_EQ(ReadFile("drucker.gat"), Record("drucker34", 1, 1, 2));
}

// A name that is cut in the record's field follows the record whole, on a line of its own.
// Büro-Drängler fits and needs no such line. A real queue called PDF-Datei gets one although it
// fits, because the line is what tells it from the PDF entry, which is read back as an empty
// printer name.
TEST_F(PrinterTest, LongAndUmlautNamesAreShownAsTheyFitAndStoredWhole) {
  ReturnFile("ziridavi");
  const std::string longName =
      "Farblaser-im-zweiten-Stock-neben-der-Kaffeekueche-links";  // 55 bytes
  const std::string umlauts = "B\xC3\xBCro-Dr\xC3\xA4ngler";      // Büro-Drängler
  destinations = {{longName, umlauts, "PDF-Datei"}, -1, ""};
  struct Case {
    int downs;          // lines down from the top of the list
    std::string shown;  // as the chosen field shows it
    std::string file;   // drucker.gat
    std::string read;   // the printer the graphics module takes from it
  };
  const Case cases[] = {
      {0, longName.substr(0, 39) + "»", Record(longName, 1, 1, 2) + longName + "\n", longName},
      {1, umlauts, Record(umlauts, 1, 1, 2), umlauts},
      // A queue of that name is a printer like any other; the PDF only
      // is the last line, apart.
      {2, "PDF-Datei", Record("PDF-Datei", 1, 1, 2) + "PDF-Datei\n", "PDF-Datei"},
      {3, "PDF-Datei (nur die Datei, kein Drucker)", Record("PDF-Datei", 1, 1, 2), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    // A stored printer would move to the top of the list in the next round, and the counted steps
    // down would then land on other lines.
    std::filesystem::remove(Path("drucker.gat"));
    Key(keys::kF2);
    // Four lines are listed, so four steps up reach the top from whichever line the list opens at.
    for (int k = 0; k < 4; ++k) Key(keys::kUp);  // the top of the list
    for (int k = 0; k < c.downs; ++k) Key(keys::kDown);
    Key(keys::kEnter);
    std::string chosen;
    input().Then([&] { chosen = Chosen(); });
    Key(keys::kF8);
    EXPECT_TRUE(RunPrinter());
    // Padded by screen columns: Büro-Drängler takes 13, so 27 blanks follow, while the cut name
    // with its » fills all 40.
    EXPECT_EQ(chosen, c.shown + std::string(40 - Cp437(c.shown).size(), ' '));
    EXPECT_EQ(ReadFile("drucker.gat"), c.file);
    const auto read = printer::ReadPrinterSettings(home);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->printer, c.read);
  }
}

// The lookup finds a program for any name, so bash, evil or kordela2 can be turned down only by
// the check of the name itself. The last case is the reverse: a valid name whose program is not
// found.
TEST_F(PrinterTest, ABadReturnFileGetsItsBoxAndTheWayBackToZiridavi) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    const char* line1;
  };
  const Case cases[] = {
      {"missing", [] {}, "Die Datei rueck.dat fehlt,"},
      {"empty", [this] { WriteFile("rueck.dat", ""); }, "Die Datei rueck.dat ist beschädigt,"},
      {"cut short", [this] { WriteFile("rueck.dat", "ziridaviX"); },
       "Die Datei rueck.dat ist beschädigt,"},
      {"two records",
       [this] {
         WriteFile("rueck.dat",
                   ReturnRecord{"ziridavi", "X", "K"}.Encode() + ReturnRecord{}.Encode());
       },
       "Die Datei rueck.dat ist beschädigt,"},
      {"a path", [this] { ReturnFile("../sh"); }, "Unbekanntes Programm in rueck.dat : '../sh',"},
      {"a blank inside", [this] { ReturnFile("zi davi"); },
       "Unbekanntes Programm in rueck.dat : 'zi davi',"},
      {"not in the suite", [this] { ReturnFile("bash"); },
       "Unbekanntes Programm in rueck.dat : 'bash',"},
      {"another program beside the suite", [this] { ReturnFile("evil"); },
       "Unbekanntes Programm in rueck.dat : 'evil',"},
      {"a name like the suite's", [this] { ReturnFile("kordela2"); },
       "Unbekanntes Programm in rueck.dat : 'kordela2',"},
      {"a suite name in capitals", [this] { ReturnFile("ZIRIDAVI"); },
       "Unbekanntes Programm in rueck.dat : 'ZIRIDAVI',"},
      {"blanks only", [this] { ReturnFile(""); }, "Unbekanntes Programm in rueck.dat : '',"},
      {"a program of the suite that is missing",
       [this] {
         ReturnFile("kordela3");
         devices.findProgram = [](const std::string&) { return std::string(); };
       },
       "Unbekanntes Programm in rueck.dat : 'kordela3',"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHome();
    c.setUp();
    // Taken after the case has written its return file, so the comparison below covers just what
    // the module does.
    const auto before = Files();
    bool boxShown = false;
    input().Then(
        [&] { boxShown = ScreenHas(c.line1) && ScreenHas("zurück zum Hauptprogramm ziridavi"); });
    Key(keys::kEnter);
    EXPECT_TRUE(RunPrinter());
    EXPECT_TRUE(boxShown) << screen().Dump();
    EXPECT_EQ(moduleOutcome.chainPath, "/opt/suite/ziridavi");
    EXPECT_EQ(Files(), before);  // nothing written, drucker.gat not created
    // Undoes the replacement made by a case, so that no case depends on the one before it.
    devices.findProgram = [](const std::string& name) { return kSuite + name; };
  }
}

TEST_F(PrinterTest, TheWayBackGoesToEveryProgramOfTheSuiteByItsName) {
  // The printer module itself would start again and again: its way back
  // is the main program's.
  const std::pair<const char*, const char*> cases[] = {{"ziridavi", "ziridavi"},
                                                       {"kordela3", "ziridavi-grafik"},
                                                       {"kordela4", "ziridavi-sound"},
                                                       {"zivuvevu", "ziridavi"}};
  for (const auto& [named, program] : cases) {
    for (const uint16_t key : {keys::kEsc, keys::kF8}) {
      SCOPED_TRACE(std::string(named) + (key == keys::kEsc ? " Esc" : " F8"));
      FreshHome();
      ReturnFile(named);
      Key(key);
      EXPECT_TRUE(RunPrinter());
      EXPECT_EQ(moduleOutcome.chainPath, kSuite + std::string(program));
    }
  }
}

// A missing file and a damaged one both give no settings. The bad records each break one rule:
// paper 3, no copies, staff 4, an empty name, a record cut short, two records, or a wrong line
// after the record. For example, "keller zwei" would have left "zwei" in the field too, so it
// cannot be the whole name behind a field that holds only "keller".
TEST_F(PrinterTest, TheGraphicsModuleReadsOnlyAWholeValidRecord) {
  EXPECT_FALSE(printer::ReadPrinterSettings(home).has_value());
  WriteFile("drucker.gat", Record("keller", 2, 3, 1));
  EXPECT_EQ(printer::ReadPrinterSettings(home), (printer::PrinterSettings{"keller", 2, 3, 1}));
  for (const std::string& bad :
       {Record("keller", 3, 3, 1), Record("keller", 1, 0, 1), Record("keller", 1, 3, 4),
        Record("", 1, 3, 1), Record("keller", 1, 3, 1).substr(0, 46),
        Record("keller", 1, 3, 1) + Record("keller", 1, 3, 1),
        // the line of a whole name must go on from the field
        Record("keller", 1, 3, 1) + "anderer\n", Record("keller", 1, 3, 1) + "keller",
        Record("keller", 1, 3, 1) + "keller zwei\n"}) {
    SCOPED_TRACE(bad);
    WriteFile("drucker.gat", bad);
    EXPECT_FALSE(printer::ReadPrinterSettings(home).has_value());
  }
}

}  // namespace
}  // namespace zd::testing

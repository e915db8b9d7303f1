// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printer module: "rueck.dat" and the way back, the dialog, and the
// bytes of "drucker.gat".
#include "modules/printer/printer_screen.h"

#include "modules/module_fixture.h"
#include "store/printer_settings.h"
#include "store/record_files.h"

namespace zd::testing {
namespace {

using printer::Destinations;
using printer::PrinterDevices;

class PrinterTest : public ModuleScenario {
 protected:
  static constexpr const char* kSuite = "/opt/suite/";

  PrinterTest() {
    devices.destinations = [this] { return destinations; };
    // The suite's folder holds a program of every name, as /usr/bin holds
    // other programs next to the suite's.
    devices.findProgram = [](const std::string& name) { return kSuite + name; };
  }
  void ReturnFile(const std::string& program, const std::string& prefix = "X",
                  const std::string& name = "KORDELA") {
    WriteFile("rueck.dat", ReturnRecord{program, prefix, name}.Encode());
  }
  bool RunPrinter() {
    return RunScreen([this](ModuleApp& app) { printer::PrinterScreen(app, devices); });
  }
  std::string Record(const std::string& printerName, int paper, int copies, int staff) {
    return PrinterRecord{printerName, paper, copies, staff}.Encode();
  }

  Destinations destinations{{"buero", "keller"}, 1, ""};
  PrinterDevices devices;
};

TEST_F(PrinterTest, F8StoresTheChoicesAsOneRecordAndGoesBackToTheNamedProgram) {
  ReturnFile("kordela4", "Y", "NOTEN");
  std::string dialog;
  // Printer: the default is chosen at first; Up moves to "buero", Enter
  // takes it. Paper: Down, Enter takes Letter. Copies: 12. Staff: "g" for groß.
  Keys(keys::kUp, keys::kEnter, keys::kDown, keys::kEnter);
  Type("12");
  Key(keys::kEnter);
  input().Then([&] { dialog = screen().Dump(); });
  Type("g");
  Key(keys::kF8);
  EXPECT_TRUE(RunPrinter());
  EXPECT_EQ(ReadFile("drucker.gat"), Record("buero", 2, 12, 3));
  EXPECT_EQ(ReadFile("drucker.gat"),
            "buero                                    2 12 3");
  EXPECT_EQ(moduleOutcome.chainPath, "/opt/suite/ziridavi-sound");
  EXPECT_NE(dialog.find("keller (Standard)"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("PDF-Datei"), std::string::npos);
  EXPECT_NE(dialog.find(" YNOTEN "), std::string::npos);  // the title from rueck.dat
}

TEST_F(PrinterTest, EscLeavesWithoutStoringAndStoredValuesAreShownAgain) {
  ReturnFile("ziridavi");
  const std::string stored = Record("keller", 2, 7, 1);
  WriteFile("drucker.gat", stored);
  std::string dialog;
  input().Then([&] { dialog = screen().Dump(); });
  Key(keys::kDown);  // moves the highlight only
  Key(keys::kEsc);
  EXPECT_TRUE(RunPrinter());
  EXPECT_EQ(ReadFile("drucker.gat"), stored);
  EXPECT_EQ(moduleOutcome.chainPath, "/opt/suite/ziridavi");
  // keller, Letter, 7 copies and small have their bullets.
  EXPECT_NE(dialog.find("(•) keller"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("(•) Letter"), std::string::npos);
  EXPECT_NE(dialog.find("Exemplare : 7"), std::string::npos);
  EXPECT_NE(dialog.find("(•) klein"), std::string::npos);
}

TEST_F(PrinterTest, CopiesOutsideOneToNinetyNineAreRefusedWithTheBeep) {
  ReturnFile("ziridavi");
  // Into the copies field: Tab over printer and paper. The field holds two
  // characters, so a hundred cannot be typed.
  for (const char* typed : {"0", "-5", "ab"}) {
    Keys(keys::kTab, keys::kTab);
    Type(typed);
    Key(keys::kF8);
  }
  Keys(keys::kTab, keys::kTab);
  Type("99");
  Key(keys::kF8);
  EXPECT_TRUE(RunPrinter());
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(ReadFile("drucker.gat"), Record("keller", 1, 99, 2));
}

TEST_F(PrinterTest, WithoutACupsServerOnlyThePdfFileIsOfferedAndALineSaysWhy) {
  ReturnFile("ziridavi");
  destinations = {{}, -1, "Kein CUPS-Server erreichbar (localhost)"};
  std::string dialog;
  input().Then([&] { dialog = screen().Dump(); });
  Key(keys::kF8);
  EXPECT_TRUE(RunPrinter());
  EXPECT_NE(dialog.find("Kein CUPS-Server erreichbar (localhost)"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("(•) PDF-Datei"), std::string::npos);
  EXPECT_EQ(dialog.find("( )"), dialog.find("( ) Letter"));  // no other printer
  EXPECT_EQ(ReadFile("drucker.gat"), Record("PDF-Datei", 1, 1, 2));
}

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
       [this] { WriteFile("rueck.dat", ReturnRecord{"ziridavi", "X", "K"}.Encode() + ReturnRecord{}.Encode()); },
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
    const auto before = Files();
    bool boxShown = false;
    input().Then([&] {
      boxShown = ScreenHas(c.line1) && ScreenHas("zurück zum Hauptprogramm ziridavi");
    });
    Key(keys::kEnter);
    EXPECT_TRUE(RunPrinter());
    EXPECT_TRUE(boxShown) << screen().Dump();
    EXPECT_EQ(moduleOutcome.chainPath, "/opt/suite/ziridavi");
    EXPECT_EQ(Files(), before);  // nothing written, drucker.gat not created
    devices.findProgram = [](const std::string& name) { return kSuite + name; };
  }
}

TEST_F(PrinterTest, TheWayBackGoesToEveryProgramOfTheSuiteByItsName) {
  const std::pair<const char*, const char*> cases[] = {{"ziridavi", "ziridavi"},
                                                       {"kordela3", "ziridavi-grafik"},
                                                       {"kordela4", "ziridavi-sound"},
                                                       {"zivuvevu", "ziridavi-drucker"}};
  for (const auto& [named, program] : cases) {
    SCOPED_TRACE(named);
    FreshHome();
    ReturnFile(named);
    Key(keys::kEsc);
    EXPECT_TRUE(RunPrinter());
    EXPECT_EQ(moduleOutcome.chainPath, kSuite + std::string(program));
  }
}

TEST_F(PrinterTest, TheGraphicsModuleReadsOnlyAWholeValidRecord) {
  EXPECT_FALSE(printer::ReadPrinterSettings(home).has_value());
  WriteFile("drucker.gat", Record("keller", 2, 3, 1));
  EXPECT_EQ(printer::ReadPrinterSettings(home), (printer::PrinterSettings{"keller", 2, 3, 1}));
  for (const std::string& bad : {Record("keller", 3, 3, 1), Record("keller", 1, 0, 1),
                                 Record("keller", 1, 3, 4), Record("", 1, 3, 1),
                                 Record("keller", 1, 3, 1).substr(0, 46),
                                 Record("keller", 1, 3, 1) + Record("keller", 1, 3, 1)}) {
    SCOPED_TRACE(bad);
    WriteFile("drucker.gat", bad);
    EXPECT_FALSE(printer::ReadPrinterSettings(home).has_value());
  }
}

}  // namespace
}  // namespace zd::testing

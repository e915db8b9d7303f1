// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "drucker.gat" gives back every queue name it stores: the writer and the
// reader keep one rule, and the printer list offers no name outside it.
#include "store/printer_settings.h"

#include <filesystem>

#include "modules/module_fixture.h"
#include "modules/printer/printer_screen.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "store/record_files.h"

namespace zd::testing {
namespace {

// Checks the rule for storable queue names from both ends. One test calls the store's functions
// directly, writing and reading back one name after another in the scenario's home folder. The
// other runs the printer dialog on scripted keys with a made-up server list, and looks at the
// screen dumps and at the settings stored in the end.
class PrinterSettingsTest : public ModuleScenario {};

TEST_F(PrinterSettingsTest, EveryNameTheWriterStoresIsReadBackAndNoOtherIsStored) {
  struct Case {
    std::string name;
    bool storable;
  };
  // The edges are 127 bytes, still stored, and 128, refused. Names of 41 bytes no longer fit the
  // record's 40-byte field. The umlaut literal is split because the "c" of "che" would otherwise
  // count as a hex digit of \xBC, and the name with a null byte needs its length, 9, to go on past
  // the null.
  const Case cases[] = {
      {"keller", true},
      {std::string(40, 'a'), true},
      {std::string(41, 'a'), true},
      {std::string(127, 'a'), true},
      {"B\xC3\xBCro-Dr\xC3\xA4ngler-im-zweiten-Stock-neben-der-K\xC3\xBC"
       "che",
       true},
      {"PDF-Datei", true},
      {std::string(128, 'a'), false},
      {std::string(10000, 'q'), false},
      {"zwei W\xC3\xB6rter", false},
      {std::string(41, 'a') + " mit Leerzeichen", false},
      {std::string(41, 'a') + "\nzweite Zeile", false},
      {"kurz\nzweite", false},
      {"ende ", false},
      {"tab\there", false},
      {std::string("null\0byte", 9), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 60));
    EXPECT_EQ(printer::StorableQueueName(c.name), c.storable);
    // A valid record differing from the next one in every field, so that a refused write can be
    // seen to leave the old file whole.
    const printer::PrinterSettings before{"vorher", printer::kLetter, 3, printer::kSmall};
    printer::WritePrinterSettings(home, before);
    const printer::PrinterSettings settings{c.name, printer::kA4, 2, printer::kLarge};
    int error = 0;
    try {
      printer::WritePrinterSettings(home, settings);
    } catch (const RunTimeError& e) {
      error = e.number;
    }
    EXPECT_EQ(error, c.storable ? 0 : 64);
    EXPECT_EQ(printer::ReadPrinterSettings(home), c.storable ? settings : before);
  }
}

TEST_F(PrinterSettingsTest, TheListLeavesOutNamesTheFileCouldNotGiveBack) {
  WriteFile("rueck.dat", ReturnRecord{"ziridavi", "X", "KORDELA"}.Encode());
  printer::PrinterDevices devices;
  devices.findProgram = [](const std::string& name) { return "/opt/suite/" + name; };
  const std::string blank = std::string(41, 'a') + " b";
  const std::string lineFeed = "x\ny";
  devices.destinations = [&](const printer::KeepGoing&) {
    // The default, 1, counts in the server's full list; with the first name left out, "keller"
    // must still be the default.
    return printer::Destinations{{blank, "keller", std::string(10000, 'q'), lineFeed}, 1, ""};
  };
  std::string dialog;
  std::string list;
  input().Then([&] { dialog = screen().Dump(); });
  Key(keys::kF2);
  input().Then([&] { list = screen().Dump(); });
  Keys(keys::kEnter, keys::kF8);
  EXPECT_TRUE(RunScreen([&](ModuleApp& app) { printer::PrinterScreen(app, devices); }));
  EXPECT_NE(dialog.find("3 Drucker mit unbrauchbarem Namen ausgelassen"), std::string::npos)
      << dialog;
  EXPECT_NE(list.find("keller (Standard)"), std::string::npos) << list;
  EXPECT_EQ(list.find("qqqq"), std::string::npos) << list;
  EXPECT_EQ(list.find("aaaa"), std::string::npos) << list;
  EXPECT_EQ(printer::ReadPrinterSettings(home), (printer::PrinterSettings{"keller"}));
}

}  // namespace
}  // namespace zd::testing

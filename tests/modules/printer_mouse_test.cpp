// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printer dialog with the mouse alone: a click on an option of any of
// its groups sets it, whichever group is active.
#include <gtest/gtest.h>

#include <utility>

#include "modules/module_fixture.h"
#include "modules/printer/printer_screen.h"
#include "store/record_files.h"

namespace zd::testing {
namespace {

class PrinterMouseTest : public ModuleScenario {
 protected:
  PrinterMouseTest() {
    devices.destinations = [](const printer::KeepGoing&) {
      return printer::Destinations{{"buero", "keller"}, 1, ""};
    };
    devices.findProgram = [](const std::string& name) {
      return name == "ziridavi" ? "/opt/suite/ziridavi" : std::string();
    };
    WriteFile("rueck.dat", ReturnRecord{"ziridavi", "X", "KORDELA"}.Encode());
  }
  // Where a text (UTF-8) first stands on the screen, as row and column.
  std::pair<int, int> Where(const std::string& utf8) const {
    const std::string wanted = Cp437(utf8);
    for (int row = 1; row <= 25; ++row) {
      const std::size_t at = machine->screen.Text(row, 1, 80).find(wanted);
      if (at != std::string::npos) return {row, static_cast<int>(at) + 1};
    }
    ADD_FAILURE() << "not on the screen: " << utf8 << "\n" << machine->screen.Dump();
    return {1, 1};
  }
  // A click on the text, found once the dialog is on the screen.
  void ClickOn(const std::string& utf8) {
    input().Then([this, utf8] {
      const auto [row, col] = Where(utf8);
      input().script.push_front({headless::ScriptStep::Type::Up, 0, row, col});
      input().script.push_front({headless::ScriptStep::Type::Down, 0, row, col});
    });
    Pause();
  }

  printer::PrinterDevices devices;
};

TEST_F(PrinterMouseTest, ClicksSetTheOptionsOfEveryGroup) {
  // The paper group is active at first: a click on the staff size's option,
  // then one back in the first group.
  ClickOn("groß");
  ClickOn("Letter");
  ClickOn("speichern");
  EXPECT_TRUE(RunScreen([this](ModuleApp& app) { printer::PrinterScreen(app, devices); }));
  EXPECT_EQ(ReadFile("drucker.gat"), PrinterRecord({"keller", 2, 1, 3}).Encode());
}

}  // namespace
}  // namespace zd::testing

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main menu as one table: its labels and pull-down entries (the letter
// after '^' is the hotkey) and what each starts. The main loop builds the
// bar from it and dispatches by it; the tests build the same bar from it.
#pragma once

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "program/app.h"
#include "screenkit/kit.h"
#include "store/module_names.h"

namespace zd {

// A place in the program, or a module that takes the program's place.
struct MenuCommand {
  Continuation at = Continuation::MenuLoop;
  const char* module = nullptr;     // set: chain to this module file of the song folder
  const char* companion = nullptr;  // or, without one there, to this program beside ours
  bool needsSong = false;           // without a current song: the notice instead
  bool leavesReturnFile = false;    // the module finds its way back through "rueck.dat"
};

struct MainMenuEntry {
  const char* text;  // UTF-8, padded to the pull-down's width
  MenuCommand command = {};
};

struct MainMenuLabel {
  const char* label;                        // UTF-8
  const char* title = "";                   // the pull-down's title; unused without entries
  std::vector<MainMenuEntry> entries = {};  // empty: the label itself starts `command`
  MenuCommand command = {};
};

inline const std::vector<MainMenuLabel> kMainMenu = {
    {.label = "[^-]", .command = {.at = Continuation::QuitConfirm}},
    {.label = "^Datei",
     .title = " Datei ... ",
     .entries = {{"^Lied hinzufügen       ", {.at = Continuation::NewSongDialog}},
                 {"^vorhandene bearbeiten ", {.at = Continuation::ArchiveBrowser}},
                 {"^beenden               ", {.at = Continuation::QuitConfirm}}}},
    {.label = "^Editor", .command = {.at = Continuation::EditorCommand}},
    {.label = "^Grafik",
     .command = {.at = Continuation::End,
                 .module = kGraphicsModule,
                 .companion = kGraphicsProgramName,
                 .needsSong = true}},
    {.label = "^Sound",
     .command = {.at = Continuation::End,
                 .module = kSoundModule,
                 .companion = kSoundProgramName,
                 .needsSong = true}},
    {.label = "Ei^nstellungen",
     .title = " Einstellungen ... ",
     .entries = {{"^Druckerparameter      ",
                  {.at = Continuation::End,
                   .module = kPrinterModule,
                   .companion = kPrinterProgramName,
                   .leavesReturnFile = true}},
                 {"^Spielgeschwindigkeit  ", {.at = Continuation::SpeedDialog}}}},
    {.label = "^Info", .command = {.at = Continuation::ShowInfo}},
};

// The label as the kit's bar takes it (CP437).
inline MenuBarLabel BarLabel(const MainMenuLabel& label) {
  MenuBarLabel bar{.label = Cp437(label.label), .header = Cp437(label.title)};
  for (const MainMenuEntry& entry : label.entries) bar.entries.push_back(Cp437(entry.text));
  return bar;
}

// Puts the labels and pull-downs on the kit's bar (started with
// MenuBarStart).
inline void AddMainMenu(Kit& kit) {
  for (const MainMenuLabel& label : kMainMenu) kit.MenuBarAdd(BarLabel(label));
}

}  // namespace zd

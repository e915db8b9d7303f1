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
  const char* text;  // UTF-8, padded to the pull-down's width, ':' at the end
  MenuCommand command;
};

struct MainMenuLabel {
  const char* label;                   // UTF-8
  const char* title;                   // the pull-down's title; unused without entries
  std::vector<MainMenuEntry> entries;  // empty: the label itself starts `command`
  MenuCommand command;
};

inline const std::vector<MainMenuLabel> kMainMenu = {
    {"[^-]", "", {}, {Continuation::QuitConfirm}},
    {"^Datei",
     " Datei ... ",
     {{"^Lied hinzufügen       :", {Continuation::NewSongDialog}},
      {"^vorhandene bearbeiten :", {Continuation::ArchiveBrowser}},
      {"^beenden               :", {Continuation::QuitConfirm}}},
     {}},
    {"^Editor", "", {}, {Continuation::EditorCommand}},
    {"^Grafik", "", {}, {Continuation::End, kGraphicsModule, kGraphicsProgramName, true}},
    {"^Sound", "", {}, {Continuation::End, kSoundModule, kSoundProgramName, true}},
    {"Ei^nstellungen",
     " Einstellungen ... ",
     {{"^Druckerparameter      :",
       {Continuation::End, kPrinterModule, kPrinterProgramName, false, true}},
      {"^Spielgeschwindigkeit  :", {Continuation::SpeedDialog}}},
     {}},
    {"^Info", "", {}, {Continuation::ShowInfo}},
};

// The label's pull-down in the kit's notation (CP437), "" for a label
// without entries.
inline std::string PullDownText(const MainMenuLabel& label) {
  if (label.entries.empty()) return "";
  std::string text = "{dh[" + Cp437(label.title) + "]";
  for (const MainMenuEntry& entry : label.entries) text += Cp437(entry.text);
  return text + "}";
}

// Puts the labels and pull-downs on the kit's bar (started with
// MenuBarStart). The kit takes the texts over, so they are built afresh.
inline void AddMainMenu(Kit& kit) {
  for (const MainMenuLabel& label : kMainMenu) {
    std::string text = Cp437(label.label);
    std::string pullDown = PullDownText(label);
    kit.MenuBarAdd(text, pullDown);
  }
}

}  // namespace zd

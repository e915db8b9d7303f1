// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main program's state and the places control can continue at. The
// song archive, the fingering editor and the shell share it; the screens
// reach the shell only through the place they name to continue at.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "music/song_edits.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "screenkit/kit.h"
#include "screenkit/list_window.h"
#include "screenkit/screen_frame.h"
#include "store/fingering_table.h"

namespace zd {

// Every place a command can continue at. The main loop runs the function of
// the current value until the program ends.
enum class Continuation {
  MainLoop,
  MenuLoop,
  ResumeAtTarget,
  ShowNotice,
  ShowInfo,
  NoSongNotice,
  QuitConfirm,
  SpeedDialog,
  NewSongDialog,
  ArchiveBrowser,
  EditorCommand,  // "^Editor": load the song, then the fingering dialog
  FingeringDialog,
  DeleteFingering,
  InsertFingering,
  CallUpFingering,
  EditFingering,
  End,  // the program ends (exitCode, or a chain to chainPath)
};

// The screen context and window texts every screen uses, the song in
// memory, and what only the main program keeps.
struct App : WindowScreen, SongInMemory {
  App(Platform& platform, Kit& kit)
      : WindowScreen(platform, kit), SongInMemory(homeDirectory, currentSongName) {}

  std::array<int16_t, 17> menuResult{};

  // While the fingering dialog or the editing of a fingering runs: a hang-up
  // saves the song before the program ends.
  bool editorOpen = false;
  int durationInput = 0;
  // What the editor changed since it was opened, for Alt+Backspace; emptied
  // when the editor is left.
  music::EditHistory editHistory;
  // The archive records of the songs removed in this run, newest last: each
  // removal's record numbers with the records' bytes as they were.
  std::vector<std::vector<std::pair<long long, std::string>>> removedSongs;

  // Notices and questions.
  int returnTarget = 0;
  int confirmAnswer = 0;

  // The text of the current dialog's input field.
  std::string inputText;

  // How the program ends.
  int exitCode = 0;
  std::string chainPath;    // set: chain to this module
  std::string errorReport;  // set: printed to standard error after the terminal is restored
};

// Asks windowTitle / messageLines[1] / messageLines[2]; sets confirmAnswer.
void AskYesNo(App& app);

// A notice the screen waits on itself: the title (kept as windowTitle, as
// every notice keeps it) and one or two lines with the Ok button. Returns
// the key that closed it; endKey, when given, closes it as well.
uint16_t ShowNoticeBox(App& app, const std::string& title, const std::string& line1,
                       const std::string& line2 = "", uint16_t endKey = 0);

}  // namespace zd

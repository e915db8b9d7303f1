// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's shared state and the places control can continue at.
// The song archive and the fingering editor see the shell only through here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screenkit/kit.h"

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
  EditorCommand,    // "^Editor": load the song, then the fingering dialog
  FingeringDialog,
  DeleteFingering,
  InsertFingering,
  CallUpFingering,
  EditFingering,
  End,              // the program ends (exitCode, or a chain to chainPath)
};

inline constexpr int kFingeringCapacity = 1000;

// One fingering: up to five notes and one duration.
struct FingeringEntry {
  std::array<int, 5> position{};        // 0 = note not in use, else 1..28
  std::array<std::string, 5> sign{};    // "", " ", "#" or "b"
  std::array<int, 5> kind{};            // 0 never chosen, 1 normal, 2 #, 3 b
  std::string durationText;             // "1/1" ... "1/32", as held
  int durationKind = 0;                 // 0 never chosen, 1 = 1/1 ... 6 = 1/32

  bool InUse() const { return position[0] + position[1] + position[2] + position[3] + position[4] > 0; }
  void Clear() { *this = FingeringEntry{}; }
};

struct App {
  App(Platform& platform, Kit& kit) : platform(platform), kit(kit) {}

  Platform& platform;
  Kit& kit;

  // Program name and the start-up values.
  std::string titlePrefix;
  std::string titleName;
  std::string homeDirectory;
  // Held while the program runs: no second program works on the same folder.
  std::shared_ptr<void> homeLock;
  std::string dateText;
  std::string dayText;
  std::string monthText;
  std::string yearText;

  // The current song ("" = none); the text is the archive's 40-character field.
  std::string currentSongName;
  std::string currentSongText;

  std::array<int16_t, 17> menuResult{};
  std::string screenTitle;

  // Lines of the list window, 1..1000 (0 unused).
  std::vector<std::string> listItems = std::vector<std::string>(1001);

  // The song in memory: entries 0..1001 (0 unused).
  std::vector<FingeringEntry> fingeringTable;
  int fingeringCount = 0;
  int currentFingering = 0;
  int lastEmptyEntry = 1;
  // While the fingering dialog or the editing of a fingering runs: a hang-up
  // saves the song before the program ends.
  bool editorOpen = false;
  int durationInput = 0;

  // Notices and questions.
  std::string windowTitle;
  std::array<std::string, 21> messageLines{};
  int returnTarget = 0;
  int confirmAnswer = 0;

  // The text of the current dialog's input field.
  std::string inputText;

  // List window settings that outlive a call.
  int listFirst = 1;
  int textWindowFrame = 0;

  // The colour of the program's own text output (foreground + 16 * background).
  int printColour = 0x07;

  // How the program ends.
  int exitCode = 0;
  std::string chainPath;     // set: chain to this module
  std::string errorReport;   // set: printed to standard error after the terminal is restored
};

// Repaints desktop, title rows, date and status row (songs/screen_frame.cpp,
// shared with the companion modules).
void DrawScreenFrame(App& app);

// The value of the decimal number a text starts with: leading blanks are
// skipped, the number ends at the first character that cannot continue it,
// and a text without a number is 0 ("250 " is 250, "12a" is 12, "abc" is 0).
double LeadingValue(const std::string& text);

// A number as the program prints it: a leading blank for values >= 0
// (" 5", " 12"), "-" for negative ones.
std::string NumberText(double value);

}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the command line asks for: start (in which folder, with or without
// the mouse), the usage text, the version, setting up a song folder, or
// bringing a song in from a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zd::cli {

enum class Action {
  Run,      // start the program
  Help,     // print the usage text, exit 0
  Version,  // print the name and version, exit 0
  Setup,    // link the companion modules into a folder, then exit
  Import,   // make a MusicXML or MIDI file a song of the folder, then exit
  Misuse,   // print what was wrong and the usage text to standard error, exit 2
};

// Mouse reporting as asked for; Auto decides by the terminal.
enum class MouseChoice { Auto, On, Off };

struct CommandLine {
  Action action = Action::Run;
  // Run: the home directory ("" = stay in the current one); Setup: the
  // folder to set up.
  std::string directory;
  MouseChoice mouse = MouseChoice::Auto;
  std::string error;  // Misuse: one line saying what was wrong
  // Import: the file, the song's name and text ("" = from the file), which
  // part, staff and MIDI channel (0 = the program chooses), and whether the
  // file's tuning and tempo become the folder's.
  std::string importFile;
  std::string importName;
  std::string importText;
  int importPart = 0;
  int importStaff = 0;
  int importChannel = 0;
  bool importTuning = false;
  bool importSpeed = false;
};

// args: the arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Whether to ask the terminal for mouse reports. sty: the STY variable,
// which GNU screen sets in its windows (nullptr when unset). Screen holds a
// lone Esc back for as long as mouse reporting is on, so there the mouse
// stays off unless asked for.
bool WantsMouse(MouseChoice choice, const char* sty);

// The usage text (ends with a newline).
std::string UsageText();
// What --version prints for one program of the suite: its name and version
// on the first line, then the copyright and the licence.
std::string VersionText(std::string_view program = "ziridavi");

// Makes dir the current directory. On failure returns false with a German
// line in *why (without the program's name).
bool EnterHomeDirectory(const std::string& dir, std::string* why);

// The exit codes of the command line.
inline constexpr int kExitMisuse = 2;

}  // namespace zd::cli

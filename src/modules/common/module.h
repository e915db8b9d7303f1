// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What every companion module ("Grafik", "Sound", "Druckerparameter") is
// built on. A module is a program of its own, started by the main program in
// its place; it looks like the main program (the same kit, frame, colours
// and texts), reads only the data files it needs without ever writing one,
// and when the user leaves it starts the main program again in its place.
//
// A module is written as a screen function over its ModuleApp state:
//
//   void MyScreen(ModuleApp& app) {
//     modules::ModuleSong song;
//     if (auto problem = modules::ReadModuleSong(app, song)) {
//       modules::ShowProblem(app, *problem);  // the box, then back
//       return;
//     }
//     ...  // the module's own screen, built with app.kit
//   }
//
// RunModule runs it on a platform (the headless one in tests) and names the
// way back; RunOnTerminal (terminal_main.h) does the same on the real
// terminal and carries the way back out. A module that goes back to another
// program of the suite sets app.chainPath to SuiteProgramPath(name)
// (terminal_main.h) before its screen returns.
//
// What else the modules share: the song as music (pitches, note names,
// lengths) in music/song_music.h; the frame, title rows and kit settings of the main
// program in screenkit/screen_frame.h; read-only record files and whole-file
// exports (WholeFileWriter, WriteWholeFile) in store/record_files.h; the
// test fixture tests/modules/module_fixture.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "music/song_music.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "screenkit/list_window.h"
#include "screenkit/screen_context.h"
#include "screenkit/screen_frame.h"
#include "store/fingering_table.h"
#include "store/song_files.h"

namespace zd {

// A module's state: the screen context with the list and text windows, the
// song it reads, the folder's lock, and how it ends.
struct ModuleApp : WindowScreen, CurrentSong, SongInMemory {
  ModuleApp(Platform& platform, Kit& kit)
      : WindowScreen(platform, kit), SongInMemory(homeDirectory, currentSongName) {}

  // Held while the module runs, and handed on to the program after it.
  std::shared_ptr<void> homeLock;

  int exitCode = 0;
  std::string chainPath;  // set: the program to start in the module's place
};

// The frame with the current song in the status row, as the main program
// shows it.
void DrawScreenFrame(ModuleApp& app);

}  // namespace zd

namespace zd::modules {

// Why a module cannot do its work: two lines (CP437) for the message box.
struct Problem {
  std::string line1;
  std::string line2;
  bool operator==(const Problem&) const = default;
};

// The current song as a module sees it.
struct ModuleSong {
  std::string name;                     // currentSongName, the base of the song file
  std::string text;                     // the archive's 40-character text
  std::string speedSetting;             // as the speed setting reads it ("100" for none)
  double speed = music::kDefaultSpeed;  // quarter notes per minute, 1..1000
  music::Music music;                   // fingerings 1..N as CountFingerings counts them
  music::Gap gap;                       // fingerings in use behind the first empty one
  // The additions file ("NAME.zus"): matched and used, unmatched (the music
  // has none of it), or none; the lines of it that were not taken.
  AdditionsState additionsState = AdditionsState::kNone;
  std::vector<AdditionsProblem> additionsProblems;
  // The additions the music was made with (none where the file is missing
  // or unmatched), and the checksum of the song file these fingerings make
  // as a save writes them: what an export carries, so that an import of it
  // can tell its own song.
  SongAdditions additions;
  std::string songChecksum;
};

// Reads "aktlied.gat", the song file and "speed.gat" read-only, by the
// program's own readers: the name cut at its first blank, the fingerings up
// to the first empty one, the speed 100 where it is missing or outside
// 1..1000. Fills `song` and returns nothing, or returns the problem: no
// current song, a name the file layer refuses, a song file missing, empty
// or damaged, a file that cannot be read. app.currentSongName and the
// fingering table hold what was read, for the frame's status row.
// `emptySong`: a song file without a fingering yet is no problem (a module
// that writes songs starts it).
std::optional<Problem> ReadModuleSong(ModuleApp& app, ModuleSong& song, bool emptySong = false);
// The same without a screen: the song of the folder homeDirectory.
std::optional<Problem> ReadModuleSong(const std::string& homeDirectory, ModuleSong& song);

// Shows two lines (CP437) in the kit's message box with an Ok button and
// returns once the user has confirmed them.
void ShowBox(ModuleApp& app, const std::string& title, const std::string& line1,
             const std::string& line2);
// The problem in that box, titled "Fehler"; the module then goes back.
void ShowProblem(ModuleApp& app, const Problem& problem);

// What the song's additions file could not give, as lines of UTF-8: that
// it no longer matches the song, or each line not taken with its number
// ("lied.zus, Zeile 5: unbekannte Angabe"). None when all is well. The
// command-line exports write them on standard error.
std::vector<std::string> AdditionsReport(const ModuleSong& song);
// The same in one box on the module's screen, shown once as it starts.
void ShowAdditionsReport(ModuleApp& app, const ModuleSong& song);

// How a module run ended: chainPath is the program to start in its place
// (the main program), empty when the terminal went away or a signal ended
// the module (exitCode 128 + the signal's number, 129 for a lost terminal)
// or the kit could not start (exitCode 1).
struct ModuleOutcome {
  int exitCode = 0;
  std::string chainPath;
  // The song folder's lock, held until the program on the way back has it.
  std::shared_ptr<void> homeLock;
  // Not empty: for standard error once the terminal is back (another
  // program holds the folder, exitCode 1).
  std::string errorReport;
};

// Start-up as the main program does it (kit settings, title, date, home
// directory, the folder's lock), the frame with the module's screen title,
// then the screen.
// A run-time error inside the screen shows the error number in the message
// box. Afterwards the way back leads to app.chainPath, which is
// `mainProgram` unless the screen set another program.
ModuleOutcome RunModule(Platform& platform, const std::string& screenTitle,
                        const std::string& mainProgram,
                        const std::function<void(ModuleApp&)>& screen);

}  // namespace zd::modules

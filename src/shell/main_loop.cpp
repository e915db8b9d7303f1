// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up, the main loop with its menu bar, and the dispatch of the chosen
// command.
#include "shell/main_loop.h"

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "screenkit/screen_frame.h"
#include "shell/main_menu.h"
#include "store/home_lock.h"
#include "store/record_files.h"
#include "store/song_files.h"

namespace zd {
bool StartUp(App& app) {
  if (!StartUpScreen(app)) {
    app.exitCode = 1;
    return false;
  }
  app.homeLock = LockHomeDirectory(app.homeDirectory);
  if (!app.homeLock) {
    app.errorReport = kHomeDirectoryInUse;
    app.exitCode = 1;
    return false;
  }
  app.fingeringTable.assign(kFingeringCapacity + 2, FingeringEntry{});
  app.fingeringCount = kFingeringCapacity;
  app.currentFingering = 1;

  app.printColour = Attr(Fore::White, Back::Black);
  app.kit.ClearScreen(app.printColour);

  ReadCurrentSong(app.homeDirectory, app.currentSongName, app.currentSongText);
  return true;
}

Continuation MainLoop(App& app) {
  Kit& kit = app.kit;
  for (std::size_t i = 1; i < app.listItems.size(); ++i) app.listItems[i].clear();
  kit.MouseHide();
  app.screenTitle = "Übertragungsprogramm :  Noten auf Kordelagriffe"_cp;
  DrawScreenFrame(app);
  kit.MouseHide();

  kit.settings.pullDownShadow = 2;
  kit.settings.menuBarRow = 3;
  kit.MenuBarStart("");
  AddMainMenu(kit);
  return Continuation::MenuLoop;
}

namespace {

// The folder's module file was asked for but cannot run (no Linux program,
// a folder of that name): the user hears it once, then the companion runs.
void SayFolderModuleCannotRun(App& app, const std::string& module, const std::string& companion) {
  Kit& kit = app.kit;
  const std::string title = kit.settings.messageTitle;
  kit.MouseHide();
  kit.settings.messageTitle = " Hinweis ";
  kit.MessageOk(module + " im Liedordner ist nicht startbar,", "es startet " + companion);
  kit.settings.messageTitle = title;
  kit.MouseShow();
}

// Runs a module in place of the program: the companion program that came
// with this one, beside it. A module file of that name in the song folder
// (which may have come with songs someone sent) runs instead only where
// the user has asked for it (kFolderModulesVariable); one that cannot run
// is passed over with a notice. A module that is missing or cannot be
// started is a run-time error.
Continuation ChainTo(App& app, const std::string& module, const std::string& companion) {
  Dos& dos = app.platform.dos;
  if (dos.FolderModulesAllowed()) {
    const std::string own = app.homeDirectory + "/" + module;
    const int ownError = dos.CheckModule(own);
    if (ownError == 0) {
      app.chainPath = own;
      return Continuation::End;
    }
    if (ownError != kFileNotFound) SayFolderModuleCannotRun(app, module, companion);
  }
  const std::string programs = dos.ProgramDirectory();
  if (programs.empty()) throw RunTimeError{kFileNotFound};
  const std::string beside = programs + "/" + companion;
  if (const int error = dos.CheckModule(beside)) throw RunTimeError{error};
  app.chainPath = beside;
  return Continuation::End;
}

// What a menu command starts.
Continuation Start(App& app, const MenuCommand& command) {
  if (command.module == nullptr) return command.at;
  if (command.needsSong && app.currentSongName.empty()) return Continuation::NoSongNotice;
  if (command.leavesReturnFile) {
    WriteReturnFile(app.homeDirectory, app.titlePrefix, app.titleName);
    // The module after us starts with black on white.
    app.printColour = Attr(Fore::Black, Back::White);
  }
  return ChainTo(app, command.module, command.companion);
}

}  // namespace

Continuation MenuLoop(App& app) {
  Kit& kit = app.kit;
  kit.MenuBarRun();
  const MenuResult menuResult = kit.MenuCloseLevels(-1);
  kit.MouseShow();

  const int label = menuResult.label;
  const int entry = menuResult.entry;
  if (label >= 1 && label <= static_cast<int>(kMainMenu.size())) {
    const MainMenuLabel& chosen = kMainMenu[static_cast<std::size_t>(label - 1)];
    if (chosen.entries.empty()) return Start(app, chosen.command);
    if (entry >= 1 && entry <= static_cast<int>(chosen.entries.size())) {
      return Start(app, chosen.entries[static_cast<std::size_t>(entry - 1)].command);
    }
  }
  if (kit.LastKey() == keys::kEsc) return Continuation::QuitConfirm;
  return Continuation::MenuLoop;
}

}  // namespace zd

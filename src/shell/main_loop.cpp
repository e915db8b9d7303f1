// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up, the main loop with its menu bar, and the dispatch of the chosen
// command.
#include "shell/main_loop.h"

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "songs/home_lock.h"
#include "songs/record_files.h"
#include "shell/module_names.h"
#include "songs/screen_frame.h"
#include "songs/song_files.h"

namespace zd {
bool StartUp(App& app) {
  if (!StartUpScreen(app)) return false;
  app.homeLock = LockHomeDirectory(app.homeDirectory);
  if (!app.homeLock) {
    app.errorReport = kHomeDirectoryInUse;
    app.exitCode = 1;
    return false;
  }
  app.fingeringTable.assign(kFingeringCapacity + 2, FingeringEntry{});
  app.fingeringCount = kFingeringCapacity;
  app.currentFingering = 1;

  app.printColour = 0x0F;
  app.kit.ClearScreen(app.printColour);

  ReadCurrentSong(app);
  return true;
}

Continuation MainLoop(App& app) {
  Kit& kit = app.kit;
  for (std::size_t i = 1; i < app.listItems.size(); ++i) app.listItems[i].clear();
  kit.MouseHide();
  app.screenTitle = "Übertragungsprogramm :  Noten auf Kordelagriffe"_cp;
  DrawScreenFrame(app);
  kit.MouseHide();

  // The kit takes the texts over, so the bar is built from the literals on
  // every pass.
  std::string labels[7] = {"[^-]", "^Datei", "^Editor", "^Grafik", "^Sound", "Ei^nstellungen",
                           "^Info"};
  std::string pullDowns[7] = {
      "",
      "{dh[ Datei ... ]"_cp + "^Lied hinzufügen       :"_cp + "^vorhandene bearbeiten :"_cp +
          "^beenden               :"_cp + "}",
      "",
      "",
      "",
      "{dh[ Einstellungen ... ]"_cp + "^Druckerparameter      :"_cp +
          "^Spielgeschwindigkeit  :"_cp + "}",
      "",
  };
  kit.MenuColours(0);
  kit.settings.pullDownShadow = 2;
  kit.settings.menuBarRow = 3;
  kit.MenuBarStart("");
  for (int i = 0; i < 7; ++i) kit.MenuBarAdd(labels[i], pullDowns[i]);
  return Continuation::MenuLoop;
}

namespace {

constexpr int kModuleMissing = 53;

// Runs a module in place of the program: the module file of that name in
// the song folder, so that a user's own module wins; where the folder has
// none (a link to nothing counts as none), the companion program that came
// with this one, beside it. A module that is missing in both places or
// cannot be started is a run-time error.
Continuation ChainTo(App& app, const std::string& module, const std::string& companion) {
  Dos& dos = app.platform.dos;
  std::string path = app.homeDirectory + "/" + module;
  int error = dos.CheckModule(path);
  const std::string programs = dos.ProgramDirectory();
  if (error == kModuleMissing && !programs.empty()) {
    const std::string beside = programs + "/" + companion;
    if (const int besideError = dos.CheckModule(beside); besideError != kModuleMissing) {
      path = beside;
      error = besideError;
    }
  }
  if (error != 0) throw RunTimeError{error};
  app.chainPath = path;
  return Continuation::End;
}

}  // namespace

Continuation MenuLoop(App& app) {
  Kit& kit = app.kit;
  kit.MenuBarRun();
  kit.MenuCloseLevels(-1);
  kit.MouseShow();

  const int label = app.menuResult[0];
  const int entry = app.menuResult[1];
  const bool haveSong = !app.currentSongName.empty();
  if (label == 1) return Continuation::QuitConfirm;
  if (label == 2 && entry == 1) return Continuation::NewSongDialog;
  if (label == 2 && entry == 2) return Continuation::ArchiveBrowser;
  if (label == 2 && entry == 3) return Continuation::QuitConfirm;
  if (label == 3) return Continuation::EditorCommand;
  if (label == 4 && haveSong) return ChainTo(app, kGraphicsModule, kGraphicsProgramName);
  if (label == 5 && haveSong) return ChainTo(app, kSoundModule, kSoundProgramName);
  if (label == 4 || label == 5) return Continuation::NoSongNotice;
  if (label == 6 && entry == 1) {
    WriteReturnFile(app);
    return ChainTo(app, kPrinterModule, kPrinterProgramName);
  }
  if (label == 6 && entry == 2) return Continuation::SpeedDialog;
  if (label == 7) return Continuation::ShowInfo;
  if (kit.LastKey() == keys::kEsc) return Continuation::QuitConfirm;
  return Continuation::MenuLoop;
}

}  // namespace zd

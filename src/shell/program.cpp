// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main loop of control: every command ends by naming the place where the
// program continues; one loop runs those places until the program ends.
#include "shell/program.h"

#include "editor/edit_fingering.h"
#include "editor/fingering_dialog.h"
#include "platform/errors.h"
#include "program/app.h"
#include "screenkit/kit.h"
#include "shell/error_handler.h"
#include "shell/main_loop.h"
#include "shell/notices.h"
#include "shell/speed_dialog.h"
#include "songs/archive_browser.h"
#include "songs/new_song.h"
#include "store/fingering_table.h"
#include "store/home_lock.h"

namespace zd {
namespace {

Continuation Step(App& app, Continuation at) {
  switch (at) {
    case Continuation::MainLoop:
      return MainLoop(app);
    case Continuation::MenuLoop:
      return MenuLoop(app);
    case Continuation::ShowInfo:
      return ShowInfo(app);
    case Continuation::NoSongNotice:
      return NoSongNotice(app);
    case Continuation::QuitConfirm:
      return QuitConfirm(app);
    case Continuation::SpeedDialog:
      return SpeedDialog(app);
    case Continuation::NewSongDialog:
      return NewSongDialog(app);
    case Continuation::ArchiveBrowser:
      return ArchiveBrowser(app);
    case Continuation::EditorCommand:
      return EditorCommand(app);
    case Continuation::FingeringDialog:
      return FingeringDialog(app);
    case Continuation::DeleteFingering:
      return DeleteFingering(app);
    case Continuation::InsertFingering:
      return InsertFingering(app);
    case Continuation::CallUpFingering:
      return CallUpFingering(app);
    case Continuation::EditFingering:
      return EditFingering(app);
    case Continuation::End:
      break;
  }
  return Continuation::End;
}

// The terminal went away or the program was told to end: a song open in the
// editor is saved as leaving the editor would save it. The exit code tells
// which signal it was, as a shell reports a process that a signal ended.
void EndAfterHangUp(App& app, int signal) {
  app.exitCode = 128 + signal;
  if (app.editorOpen) {
    app.editorOpen = false;
    CountFingerings(app);
    SaveSongNotes(app);
  }
}

// The module takes the program's place. One that passed the check but still
// cannot be started (no interpreter, an empty or foreign file) is a run-time
// error like a missing one.
void ChainToModule(App& app) {
  // The folder stays taken: the module gets the lock with the terminal.
  const int error = app.platform.dos.Chain(app.chainPath, HomeLockDescriptor(app.homeLock));
  if (error == 0) return;
  app.chainPath.clear();
  try {
    ShowRunTimeError(app, error);
  } catch (const HangUp&) {
    // The box could not be shown; the report still tells the error.
  }
}

}  // namespace

Outcome RunProgram(Platform& platform, ProgramObserver* observer) {
  Kit kit(platform);
  App app(platform, kit);
  Continuation at = Continuation::End;
  try {
    at = StartUp(app) ? Continuation::MainLoop : Continuation::End;
    while (at != Continuation::End) {
      if (observer && at == Continuation::MenuLoop) observer->AtMainMenu(app);
      at = Step(app, at);
    }
  } catch (const RunTimeError& error) {
    try {
      ShowRunTimeError(app, error.number);
    } catch (const HangUp&) {
      // The box could not be shown; the report below still tells the error.
    }
  } catch (const HangUp& hangUp) {
    try {
      EndAfterHangUp(app, hangUp.signal);
    } catch (const RunTimeError& error) {
      ShowRunTimeError(app, error.number, true);
    }
  }
  if (!app.chainPath.empty()) ChainToModule(app);
  platform.screen.Present();
  return Outcome{app.exitCode, app.chainPath, app.errorReport};
}

}  // namespace zd

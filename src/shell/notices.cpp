// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Notices with one button, the yes/no question, the info box and the
// question before the program ends.
#include "shell/notices.h"

#include "platform/cp437.h"

namespace zd {

// Each step here leaves its data in app and names the next place to continue, which the loop in
// RunProgram then runs. ShowInfo and NoSongNotice fill windowTitle, messageLines[1] and [2] and
// returnTarget, then hand over to ShowNotice. That step shows the box and passes on to
// ResumeAtTarget, which picks the way back from returnTarget, so a caller must set all of these
// first. QuitConfirm ends the program or goes back to the main loop.
Continuation ShowNotice(App& app) {
  Kit& kit = app.kit;
  kit.MouseHide();
  kit.settings.messageTitle = app.windowTitle;
  kit.MessageOk(app.messageLines[1], app.messageLines[2]);
  kit.MouseShow();
  return Continuation::ResumeAtTarget;
}

// Also reached when a list is cancelled, with its window still open, hence CloseWindow before each
// way back.
Continuation ResumeAtTarget(App& app) {
  switch (app.returnTarget) {
    case 1:
      app.kit.CloseWindow();
      return Continuation::FingeringDialog;
    case 2:
      app.kit.CloseWindow();
      return Continuation::MainLoop;
    case 3:
      app.kit.CloseWindow();
      return Continuation::NewSongDialog;
    default:
      break;
  }
  // No place to continue at: the program cannot go on.
  app.platform.speaker.Beep();
  app.platform.screen.ShowCursor(false);
  app.printColour = Attr(Fore::Yellow, Back::Red);
  app.kit.Print(1, 1, " Sprungziel fehlt ! ", app.printColour);
  // Kept besides the screen message because RunProgram hands it out in Outcome, to be printed once
  // the terminal is back.
  app.errorReport = " Sprungziel fehlt ! \n";
  app.exitCode = 1;
  return Continuation::End;
}

Continuation ShowInfo(App& app) {
  DrawScreenFrame(app);
  app.returnTarget = 2;
  app.windowTitle = "Info";
  app.messageLines[1] = "ziridavi: Liedarchiv und Griffeditor"_cp;
  app.messageLines[2] = "für Linux-Terminals, 2026"_cp;
  return Continuation::ShowNotice;
}

Continuation NoSongNotice(App& app) {
  app.platform.speaker.Tone(2000, 1);
  DrawScreenFrame(app);
  app.returnTarget = 2;
  app.windowTitle = "Fehler";
  app.messageLines[1] = "Bitte erst";
  app.messageLines[2] = "Datei öffnen !"_cp;
  return Continuation::ShowNotice;
}

Continuation QuitConfirm(App& app) {
  Kit& kit = app.kit;
  DrawScreenFrame(app);
  for (int i = 0; i < 10; ++i) kit.CloseWindow();
  kit.MouseHide();
  app.platform.speaker.Tone(2000, 1);
  app.windowTitle = "Programmende";
  app.messageLines[1] = " '" + app.titlePrefix + app.titleName + "' ";
  app.messageLines[2] = " wirklich beenden ? ";
  AskYesNo(app);
  // AskYesNo leaves its answer in confirmAnswer; only 1 ends the program.
  if (app.confirmAnswer != 1) return Continuation::MainLoop;
  kit.MouseHide();
  app.printColour = Attr(Fore::White, Back::Black);
  kit.ClearScreen(app.printColour);
  app.exitCode = 0;
  return Continuation::End;
}

}  // namespace zd

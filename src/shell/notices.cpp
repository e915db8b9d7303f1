// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The info box, the notice without a current song and the question before
// the program ends.
#include "shell/notices.h"

#include "platform/cp437.h"
#include "program/notice.h"

namespace zd {

// Each function repaints the frame before its box and returns the place that the loop in
// RunProgram runs next. The two notices pass that place to ShowNotice as `then`; the question
// picks it from the answer, and only a yes leads to End.
Continuation ShowInfo(App& app) {
  DrawScreenFrame(app);
  return ShowNotice(app, Notice{.title = "Info",
                                .line1 = "ziridavi: Liedarchiv und Griffeditor"_cp,
                                .line2 = "für Linux-Terminals, 2026"_cp,
                                .then = Continuation::MainLoop});
}

Continuation NoSongNotice(App& app) {
  app.platform.speaker.Tone(2000, 1);
  DrawScreenFrame(app);
  return ShowNotice(app, Notice{.title = "Fehler",
                                .line1 = "Bitte erst",
                                .line2 = "Datei öffnen !"_cp,
                                .then = Continuation::MainLoop});
}

Continuation QuitConfirm(App& app) {
  Kit& kit = app.kit;
  DrawScreenFrame(app);
  for (int i = 0; i < 10; ++i) kit.CloseWindow();
  kit.MouseHide();
  app.platform.speaker.Tone(2000, 1);
  const int confirmAnswer =
      AskYesNo(app, Question{.title = "Programmende",
                             .line1 = " '" + app.titlePrefix + app.titleName + "' ",
                             .line2 = " wirklich beenden ? "});
  // Any answer but yes goes back through MainLoop, which rebuilds the menu bar before the menu
  // runs again.
  if (confirmAnswer != kAnswerYes) return Continuation::MainLoop;
  kit.MouseHide();
  app.printColour = Attr(Fore::White, Back::Black);
  kit.ClearScreen(app.printColour);
  app.exitCode = 0;
  // End by itself starts no module: RunProgram chains only when chainPath is set, and nothing on
  // this way sets it.
  return Continuation::End;
}

}  // namespace zd

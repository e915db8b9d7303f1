// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every run-time error ends here: one beep, the error box, the end.
#include "shell/error_handler.h"

#include "platform/cp437.h"
#include "screenkit/list_window.h"

namespace zd {

void ShowRunTimeError(App& app, int errorNumber, bool terminalGone) {
  app.platform.speaker.Beep();
  const std::string errorCodeText = NumberText(errorNumber);
  const std::vector<std::string> messageLines = {"  Fehler aufgetreten ! ", "",
                                                 "   Fehlercode :  " + errorCodeText + " "};
  // The title and frame are whatever the last notice, question or list left.
  ShowTextWindow(app,
                 TextWindowPlace{.textWindowRow = 10,
                                 .textWindowCol = 10,
                                 .textWindowFore = Fore::Yellow,
                                 .textWindowBack = Back::Red},
                 app.windowTitle, messageLines);
  // The terminal is given back when the program ends, which takes the box
  // with it: the same lines go to standard error afterwards.
  app.errorReport = Cp437ToUtf8(messageLines[0]) + "\n" + Cp437ToUtf8(messageLines[2]) + "\n";
  app.exitCode = 1;
  if (terminalGone) {
    app.platform.screen.Present();
    return;
  }
  // On the PC the box stayed after the program; here it must be seen before
  // the terminal is given back.
  app.kit.WaitForUser(kErrorBoxTicks);
}

}  // namespace zd

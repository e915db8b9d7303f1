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
  app.messageLines[1] = "  Fehler aufgetreten ! ";
  app.messageLines[2] = "";
  app.messageLines[3] = "   Fehlercode :  " + errorCodeText + " ";
  // The title and frame are whatever the last notice or list left.
  ShowTextWindow(app, TextWindowPlace{10, 10, 14, 4, 3});
  // The terminal is given back when the program ends, which takes the box
  // with it: the same lines go to standard error afterwards.
  app.errorReport =
      Cp437ToUtf8(app.messageLines[1]) + "\n" + Cp437ToUtf8(app.messageLines[3]) + "\n";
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

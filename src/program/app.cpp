// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yes/no question the screens of the main program ask.
#include "program/app.h"

namespace zd {

void AskYesNo(App& app) {
  Kit& kit = app.kit;
  kit.MouseHide();
  app.confirmAnswer =
      kit.MessageYesNoCancel(app.windowTitle, app.messageLines[1], app.messageLines[2]);
  kit.MouseShow();
}

}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yes/no question and the notice the screens of the main program show
// themselves.
#include "program/app.h"

namespace zd {

void AskYesNo(App& app) {
  Kit& kit = app.kit;
  kit.MouseHide();
  app.confirmAnswer =
      kit.MessageYesNoCancel(app.windowTitle, app.messageLines[1], app.messageLines[2]);
  kit.MouseShow();
}

uint16_t ShowNoticeBox(App& app, const std::string& title, const std::string& line1,
                       const std::string& line2, uint16_t endKey) {
  Kit& kit = app.kit;
  kit.MouseHide();
  app.windowTitle = title;
  kit.settings.messageTitle = title;
  kit.MessageOk(line1, line2, endKey);
  kit.MouseShow();
  return kit.LastKey();
}

}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The notice, the question and the way on after them.
#include "program/notice.h"

namespace zd {

Continuation ShowNotice(App& app, const Notice& notice) {
  ShowNoticeBox(app, notice.title, notice.line1, notice.line2);
  return ResumeAt(app, notice.then);
}

int AskYesNo(App& app, const Question& question) {
  Kit& kit = app.kit;
  kit.MouseHide();
  app.windowTitle = question.title;
  const int confirmAnswer = kit.MessageYesNoCancel(question.title, question.line1, question.line2);
  kit.MouseShow();
  return confirmAnswer;
}

Continuation ResumeAt(App& app, Continuation then) {
  app.kit.CloseWindow();
  return then;
}

}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Notices with one button, the yes/no question, and going on after a list
// the user left: what they show comes as parameters, where the program goes
// on as a Continuation. The title each shows stays behind as windowTitle,
// for the error box.
#pragma once

#include <string>

#include "program/app.h"

namespace zd {

// A notice: its title, its two lines (CP437), and where the program goes on
// once the user has confirmed it.
struct Notice {
  std::string title;
  std::string line1;
  std::string line2;
  Continuation then = Continuation::MainLoop;
};

// Shows the notice in the kit's box with its Ok button, then goes on as
// ResumeAt(notice.then) does.
Continuation ShowNotice(App& app, const Notice& notice);

// A question: its title and its two lines (CP437).
struct Question {
  std::string title;
  std::string line1;
  std::string line2;
};

// The answer of a question, confirmAnswer: 1 for "  ^Ja  ", 2 for " ^Nein ",
// 0 for " ^Abbruch " or Esc.
inline constexpr int kAnswerYes = 1;
int AskYesNo(App& app, const Question& question);

// Where a notice or a list the user left (Esc, "[-]", "[ Abbruch ]") goes
// on: the window on top (the list's) closes, and the program continues at
// `then`.
Continuation ResumeAt(App& app, Continuation then);

}  // namespace zd

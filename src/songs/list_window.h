// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The list window, the text window and bevel frames that the archive
// browser, the fingering editor and the error box share.
#pragma once

#include <string>

#include "shell/globals.h"

namespace zd {

// Where and how large a text window is; the title is app.windowTitle, the
// lines app.messageLines[1..lines], the frame style app.textWindowFrame.
struct TextWindowPlace {
  int textWindowRow;
  int textWindowCol;
  int textWindowFore;
  int textWindowBack;
  int listRows;  // number of lines
};

// Opens a framed window with a shadow around the title and lines; it stays
// open (the caller closes it with CloseWindow).
void ShowTextWindow(App& app, const TextWindowPlace& place);

// The geometry of a list; the lines are app.listItems[1..listCount], the
// first line shown and highlighted app.listFirst, the title app.windowTitle.
struct ListPlace {
  int listCount;
  int listLeft;
  int listTop;
  int listRows;
  int listWidth;
};

// Lets the user pick a line. Returns its number (listChoice) with the window
// still open, or 0 when the user cancelled: the window is still open and the
// caller continues at Continuation::ResumeAtTarget, which closes it.
int SelectFromList(App& app, const ListPlace& list);

// A raised ("hoch") or sunken ("tief") single-line frame on cyan, drawn
// straight onto the screen.
struct BevelFrame {
  int frameLeft;
  int frameTop;
  int frameWidth;
  int frameHeight;
  std::string frameStyle;  // "hoch" or "tief"
};
void DrawBevelFrame(App& app, const BevelFrame& frame);

}  // namespace zd

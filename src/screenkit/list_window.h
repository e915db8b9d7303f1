// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The list window, the text window and bevel frames that the archive
// browser, the fingering editor and the error box share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screenkit/screen_context.h"

namespace zd {

// What the list and text windows show and leave behind: the error box shows
// the windowTitle the last notice left, and listFirst is where the last list
// stood.
struct WindowTexts {
  std::string windowTitle;
  std::array<std::string, 21> messageLines{};
  // Lines of the list window, 1..1000 (0 unused).
  std::vector<std::string> listItems = std::vector<std::string>(1001);
  int listFirst = 1;
  int textWindowFrame = 0;
  // The colour of the program's own text output (foreground + 16 * background).
  int printColour = Attr(Fore::LightGrey, Back::Black);
};

// A screen with the list and text windows.
struct WindowScreen : ScreenContext, WindowTexts {
  using ScreenContext::ScreenContext;
};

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
void ShowTextWindow(WindowScreen& app, const TextWindowPlace& place);

// The geometry of a list; the lines are app.listItems[1..listCount], the
// first line shown and highlighted app.listFirst, the title app.windowTitle.
struct ListPlace {
  int listCount;
  int listLeft;
  int listTop;
  int listRows;
  int listWidth;
  uint16_t listEndKey = 0;  // a key that ends the list as well, 0 for none
};

// What SelectFromList returns when listEndKey ended the list.
inline constexpr int kListEndedByKey = -1;

// Lets the user pick a line. Returns its number (listChoice) with the window
// still open, or 0 when the user cancelled: the window is still open and the
// caller continues at Continuation::ResumeAtTarget, which closes it. The
// list's end key gives kListEndedByKey, the window still open too.
int SelectFromList(WindowScreen& app, const ListPlace& list);

// A raised ("hoch") or sunken ("tief") single-line frame on cyan, drawn
// straight onto the screen.
struct BevelFrame {
  int frameLeft;
  int frameTop;
  int frameWidth;
  int frameHeight;
  std::string frameStyle;  // "hoch" or "tief"
};
void DrawBevelFrame(ScreenContext& app, const BevelFrame& frame);

}  // namespace zd

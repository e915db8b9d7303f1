// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The list window, the text window and bevel frames that the archive
// browser, the fingering editor and the error box share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screenkit/screen_context.h"

namespace zd {

// What the list and text windows show and leave behind: windowTitle is the
// title of the last notice, question or list shown ("" before the first),
// which the error box shows; listFirst is where the last list stood.
struct WindowTexts {
  std::string windowTitle;
  // Lines of the list window, 1..1000 (0 unused).
  std::vector<std::string> listItems = std::vector<std::string>(1001);
  int listFirst = 1;
  int textWindowFrame = 0;
  // The colour of the program's own text output (foreground + 16 * background).
  Colour printColour = Attr(Fore::LightGrey, Back::Black);
};

// A screen with the list and text windows.
struct WindowScreen : ScreenContext, WindowTexts {
  using ScreenContext::ScreenContext;
};

// Where a text window stands and its colours; the frame style is
// app.textWindowFrame.
struct TextWindowPlace {
  int textWindowRow;
  int textWindowCol;
  Fore textWindowFore;
  Back textWindowBack;
};

// Opens a framed window with a shadow around the title and the lines (at
// most 20: the first listRows = lines.size()); it stays open (the caller
// closes it with CloseWindow).
void ShowTextWindow(WindowScreen& app, const TextWindowPlace& place, const std::string& title,
                    const std::vector<std::string>& lines);

// The geometry of a list; the lines are app.listItems[1..listCount], the
// first line shown and highlighted app.listFirst. A list that opens on a
// line further down the page names it listMarked (from listFirst to the
// page's last line; 0: listFirst).
struct ListPlace {
  int listCount;
  int listLeft;
  int listTop;
  int listRows;
  int listWidth;
  uint16_t listEndKey = 0;  // a key that ends the list as well, 0 for none
  int listMarked = 0;
};

// What SelectFromList returns when listEndKey ended the list.
inline constexpr int kListEndedByKey = -1;

// Lets the user pick a line of a list under `title` (which stays as
// app.windowTitle). Returns its number (listChoice) with the window still
// open, or 0 when the user cancelled: the window is still open and the
// caller closes it where it goes on. The list's end key gives
// kListEndedByKey, the window still open too.
int SelectFromList(WindowScreen& app, const std::string& title, const ListPlace& list);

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

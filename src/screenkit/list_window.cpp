// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The text window, the scrolling list the user picks a line from, and the
// raised or sunken frames of the detail screens.
#include "screenkit/list_window.h"

#include <algorithm>

#include "platform/keys.h"

namespace zd {
namespace {

constexpr int kMaxLines = 20;  // the window's lines come from messageLines[1..20]
constexpr int kShadowRight = 2;
constexpr int kListColour = Attr(Fore::Black, Back::LightGrey);
constexpr int kHighlightColour = Attr(Fore::White, Back::Black);
constexpr int kListButtonColour = Attr(Fore::Black, Back::Cyan);
// The bevel frames' edges on cyan: the light one and the shaded one.
constexpr int kBevelLight = Attr(Fore::LightCyan, Back::Cyan);
constexpr int kBevelShade = Attr(Fore::DarkGrey, Back::Cyan);

// One run of the list: the place, the highlighted line and its row.
class ListRun {
 public:
  ListRun(WindowScreen& app, const ListPlace& place) : app_(app), place_(place) {}

  int Run() {
    Kit& kit = app_.kit;
    Open();
    listCurrent_ = app_.listFirst;
    listHighlightRow_ = place_.listTop;
    DrawPage(app_.listFirst);
    Highlight();
    while (true) {
      kit.MouseShow();
      const uint16_t key = kit.GetKey(-1);
      kit.MouseHide();
      switch (key) {
        case keys::kF8:
          if (const int choice = PickUnderPointer()) return choice;
          break;
        case keys::kDown:
          if (listCurrent_ < place_.listCount) MoveDown();
          break;
        case keys::kUp:
          MoveUp();
          break;
        case keys::kEsc:
          return 0;
        case keys::kEnter:
          return listCurrent_;
        default:
          if (place_.listEndKey != 0 && key == place_.listEndKey) return kListEndedByKey;
          break;
      }
    }
  }

 private:
  int Bottom() const { return place_.listTop + place_.listRows + 1; }  // last visible row

  // Line k of the list, cut to the list's width; "" outside the table.
  std::string Line(int k) const {
    if (k < 1 || k >= static_cast<int>(app_.listItems.size())) return "";
    return app_.listItems[static_cast<std::size_t>(k)].substr(
        0, static_cast<std::size_t>(std::max(place_.listWidth, 0)));
  }

  void Open() {
    Kit& kit = app_.kit;
    const int left = place_.listLeft;
    const int top = place_.listTop;
    const int rows = place_.listRows;
    const int width = place_.listWidth;
    kit.MouseHide();
    for (int k = 1; k <= rows; ++k) {
      app_.messageLines[static_cast<std::size_t>(k)] =
          std::string(static_cast<std::size_t>(width), ' ');
    }
    app_.textWindowFrame = 1;
    ShowTextWindow(app_, TextWindowPlace{top + 1, left - 1, 0, 7, rows});

    // Every field below is registered while the list's window is on top, so
    // the window takes them with it when it closes.
    if (rows > 1) kit.ScrollBar(top + 2, left + width, rows - 2, 0);
    kit.Print(top + 1, left, "[-]", kListButtonColour);
    kit.AddMouseField(top + 1, left, 1, 3, keys::kEsc);
    kit.Print(top + rows + 2, left + width - 12, "[ Abbruch ]", kListButtonColour);
    kit.AddMouseField(top + rows + 2, left + width - 12, 1, 11, keys::kEsc);
    kit.AddMouseField(top + 2, left, rows, width, keys::kF8);
  }

  // Lines from `first` on, from the top row down, until the list or the
  // window ends. Rows below a short list keep what they showed.
  void DrawPage(int first) {
    app_.listFirst = first;
    const std::string blanks(static_cast<std::size_t>(std::max(place_.listWidth, 0)), ' ');
    int row = place_.listTop + 2;
    for (int k = first;; ++k, ++row) {
      app_.kit.Print(row, place_.listLeft, blanks, kListColour);
      app_.kit.Print(row, place_.listLeft, Line(k), kListColour);
      if (k >= place_.listCount || row >= Bottom()) break;
    }
  }

  void Highlight() {
    app_.kit.Print(listHighlightRow_ + 2, place_.listLeft, Line(listCurrent_), kHighlightColour);
  }
  void Unhighlight() {
    app_.kit.Print(listHighlightRow_ + 2, place_.listLeft, Line(listCurrent_), kListColour);
  }

  void MoveDown() {
    Unhighlight();
    listHighlightRow_ += 1;
    if (listHighlightRow_ == place_.listTop + place_.listRows) {
      listHighlightRow_ = place_.listTop + place_.listRows - 1;
      DrawPage(listCurrent_ - place_.listRows + 2);
    }
    listCurrent_ += 1;
    Highlight();
  }

  void MoveUp() {
    Unhighlight();
    listHighlightRow_ -= 1;
    if (listHighlightRow_ <= place_.listTop) {
      listHighlightRow_ = place_.listTop;
      if (listCurrent_ > 1) DrawPage(listCurrent_ - 1);
    }
    listCurrent_ = std::max(listCurrent_ - 1, 1);
    Highlight();
  }

  // F8, from the key or a click on the lines: the line under the pointer,
  // or 0 when the pointer is not on a line.
  int PickUnderPointer() {
    const int row = app_.platform.input.MouseRow();
    if (row < place_.listTop + 2 || row > Bottom()) return 0;
    const int line = listCurrent_ + (row - 2 - listHighlightRow_);
    if (line < 1 || line > place_.listCount || Line(line).empty()) return 0;
    listCurrent_ = line;
    return listCurrent_;
  }

  WindowScreen& app_;
  ListPlace place_;
  int listCurrent_ = 1;
  int listHighlightRow_ = 0;
};

}  // namespace

void ShowTextWindow(WindowScreen& app, const TextWindowPlace& place) {
  Kit& kit = app.kit;
  kit.MouseHide();
  const int lines = std::clamp(place.listRows, 0, kMaxLines);
  std::size_t width = app.windowTitle.size();
  for (int k = 1; k <= lines; ++k) {
    width = std::max(width, app.messageLines[static_cast<std::size_t>(k)].size());
  }
  const int colour = 16 * place.textWindowBack + place.textWindowFore;
  kit.OpenWindow(place.textWindowRow, place.textWindowCol, lines + 2, static_cast<int>(width) + 2,
                 colour, app.textWindowFrame, kShadowRight);
  kit.WindowTitle(2, app.windowTitle, 0);
  app.printColour = colour;
  for (int k = 1; k <= lines; ++k) {
    kit.Print(place.textWindowRow + k, place.textWindowCol + 1,
              app.messageLines[static_cast<std::size_t>(k)], colour);
  }
}

int SelectFromList(WindowScreen& app, const ListPlace& list) {
  ListPlace place = list;
  place.listRows = std::clamp(place.listRows, 1, kMaxLines);
  return ListRun(app, place).Run();
}

void DrawBevelFrame(ScreenContext& app, const BevelFrame& frame) {
  const bool raised = frame.frameStyle == "hoch";
  const int light = raised ? kBevelLight : kBevelShade;
  const int dark = raised ? kBevelShade : kBevelLight;
  const std::size_t width = static_cast<std::size_t>(std::max(frame.frameWidth, 0));
  // Code page 437 single-line box characters.
  const char topLeft = static_cast<char>(0xDA), horizontal = static_cast<char>(0xC4),
             topRight = static_cast<char>(0xBF), vertical = static_cast<char>(0xB3),
             bottomLeft = static_cast<char>(0xC0), bottomRight = static_cast<char>(0xD9);
  Kit& kit = app.kit;
  const int left = frame.frameLeft;
  const int right = left + frame.frameWidth + 1;
  app.platform.screen.ShowCursor(false);

  kit.Print(frame.frameTop, left, topLeft + std::string(width, horizontal), light);
  kit.Print(frame.frameTop, right, std::string(1, topRight), dark);
  for (int row = frame.frameTop + 1; row <= frame.frameTop + frame.frameHeight; ++row) {
    kit.Print(row, left, vertical + std::string(width, ' '), light);
    kit.Print(row, right, std::string(1, vertical), dark);
  }
  const int bottom = frame.frameTop + frame.frameHeight + 1;
  kit.Print(bottom, left, std::string(1, bottomLeft), light);
  kit.Print(bottom, left + 1, std::string(width, horizontal) + bottomRight, dark);
}

}  // namespace zd

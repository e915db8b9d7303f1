// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The kit's basic layer: the window stack, titles, plain and hotkey output,
// push buttons, mouse fields, scroll bars, the pointer, key input, weekdays.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "screenkit/kit.h"

namespace zd {
namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kDesktopChar = 0xB1;
constexpr uint8_t kHotMark = '^';
constexpr uint8_t kShadowAttr = Attr(Fore::LightGrey, Back::Black);
constexpr uint8_t kButtonShadowRight = 0xDC;  // lower half block
constexpr uint8_t kButtonShadowBelow = 0xDF;  // upper half block
// A window's shadow falls two columns to the right and one row down.
constexpr int kShadowCols = 2;
constexpr int kShadowRows = 1;

// Box-drawing characters: top-left, horizontal, top-right, vertical,
// bottom-left, bottom-right.
struct FrameChars {
  uint8_t tl, h, tr, v, bl, br;
};
constexpr FrameChars kFrames[] = {
    {' ', ' ', ' ', ' ', ' ', ' '},
    {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},
};

void Recolour(Screen& screen, int row, int col, uint8_t attr) {
  Cell cell = screen.Get(row, col);
  cell.attr = attr;
  screen.Put(row, col, cell);
}

// The window's cells: the frame of the style (0 none, 1 single, 2 double)
// around blanks, all in the colour.
void DrawFrame(Screen& screen, int row, int col, int height, int width, Colour colour, int frame) {
  const uint8_t attr = colour.Byte();
  const int bottom = row + height - 1;
  const int right = col + width - 1;
  const FrameChars& f = kFrames[frame >= 0 && frame <= 2 ? frame : 0];
  for (int r = row; r <= bottom; ++r) {
    for (int c = col; c <= right; ++c) {
      uint8_t ch = kBlank;
      const bool top = r == row, low = r == bottom, left = c == col, east = c == right;
      if (top && left) {
        ch = f.tl;
      } else if (top && east) {
        ch = f.tr;
      } else if (low && left) {
        ch = f.bl;
      } else if (low && east) {
        ch = f.br;
      } else if (top || low) {
        ch = f.h;
      } else if (left || east) {
        ch = f.v;
      }
      screen.Put(r, c, Cell{ch, attr});
    }
  }
}

// The shadow: two columns right of the window and one row below it, the
// characters kept, the colour light grey on black.
void DrawShadow(Screen& screen, int row, int col, int height, int width) {
  const int bottom = row + height - 1;
  const int right = col + width - 1;
  for (int r = row + 1; r <= bottom + kShadowRows; ++r) {
    for (int c = right + 1; c <= right + kShadowCols; ++c) Recolour(screen, r, c, kShadowAttr);
  }
  for (int c = col + 2; c <= right + kShadowCols; ++c) Recolour(screen, bottom + 1, c, kShadowAttr);
}

}  // namespace

// --- windows and screen ---------------------------------------------------

int Kit::OpenWindow(int row, int col, int height, int width, Colour colour, int frame, int shadow) {
  if (OpenWindowCount() >= kMaxWindows) return 0;
  Screen& screen = platform_.screen;
  SavedWindow w{row, col,    height, width, colour,           frame, shadow, row,
                col, height, width,  {},    MouseFieldCount()};
  // Only a shadow that is drawn needs its cells kept; a window without one
  // must not undo later output beside it when it closes.
  if (shadow == 2) {
    w.savedHeight += kShadowRows;
    w.savedWidth += kShadowCols;
  }
  w.saved.reserve(static_cast<std::size_t>(std::max(0, w.savedHeight * w.savedWidth)));
  for (int r = w.savedRow; r < w.savedRow + w.savedHeight; ++r) {
    for (int c = w.savedCol; c < w.savedCol + w.savedWidth; ++c)
      w.saved.push_back(screen.Get(r, c));
  }
  windows_.push_back(std::move(w));
  NewScreen();
  if (colour == Colour{}) return -1;

  DrawFrame(platform_.screen, row, col, height, width, colour, frame);
  if (shadow == 2) DrawShadow(platform_.screen, row, col, height, width);
  return -1;
}

void Kit::WindowTitle(int pos, const std::string& title, Colour colour) {
  if (windows_.empty()) return;
  const SavedWindow& w = windows_.back();
  const int length = static_cast<int>(title.size());
  const uint8_t attr = (colour != Colour{} ? colour : w.colour).Byte();
  const int centred = w.col + (w.width - length) / 2;
  const int bottom = w.row + w.height - 1;
  int row = w.row;
  int col = centred;
  switch (pos) {
    case 1:
      col = w.col + 4;
      break;
    case 2:
      break;
    case 3:
      col = w.col + w.width - 2 - length;
      break;
    case 4:
      row = bottom;
      col = w.col + 4;
      break;
    case 5:
      row = bottom;
      break;
    case 6:
      row = bottom;
      col = w.col + w.width - 2 - length;
      break;
    case 7:
      row = w.row + 1;
      Print(row, w.col + 1, std::string(static_cast<std::size_t>(std::max(0, w.width - 2)), ' '),
            attr);
      break;
    default:
      return;
  }
  Print(row, col, title, attr);
}

void Kit::WindowPrint(int rowOffset, int colOffset, const std::string& text) {
  if (windows_.empty()) return;
  const SavedWindow& w = windows_.back();
  Screen& screen = platform_.screen;
  int col = w.col + colOffset;
  for (const char ch : text) {
    Cell cell = screen.Get(w.row + rowOffset, col);
    cell.ch = static_cast<uint8_t>(ch);
    screen.Put(w.row + rowOffset, col++, cell);
  }
}

int Kit::CloseWindow() {
  if (windows_.empty()) return 0;
  const SavedWindow& w = windows_.back();
  Screen& screen = platform_.screen;
  auto cell = w.saved.begin();
  for (int r = w.savedRow; r < w.savedRow + w.savedHeight; ++r) {
    for (int c = w.savedCol; c < w.savedCol + w.savedWidth; ++c) screen.Put(r, c, *cell++);
  }
  DropFieldsFrom(w.firstField);
  windows_.pop_back();
  NewScreen();
  return -1;
}

void Kit::ShadeScreen(Colour colour) {
  Screen& screen = platform_.screen;
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) screen.Put(r, c, Cell{kDesktopChar, colour.Byte()});
  }
  if (windows_.empty()) fields_.clear();
  NewScreen();
}

void Kit::Print(int row, int col, const std::string& text, Colour colour) {
  Screen& screen = platform_.screen;
  for (const char ch : text) screen.Put(row, col++, Cell{static_cast<uint8_t>(ch), colour.Byte()});
}

void Kit::ClearScreen(Colour colour) {
  Screen& screen = platform_.screen;
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) screen.Put(r, c, Cell{kBlank, colour.Byte()});
  }
  screen.SetCursor(1, 1);
  NewScreen();
}

int Kit::PrintHot(int row, int col, const std::string& text, Colour colour, Colour hotColour) {
  Screen& screen = platform_.screen;
  int written = 0;
  bool hot = false;
  for (const char ch : text) {
    if (static_cast<uint8_t>(ch) == kHotMark && !hot) {
      hot = true;
      continue;
    }
    screen.Put(row, col + written++,
               Cell{static_cast<uint8_t>(ch), (hot ? hotColour : colour).Byte()});
    hot = false;
  }
  return written;
}

int Kit::VisibleLength(const std::string& text) {
  int length = 0;
  bool hot = false;
  for (const char ch : text) {
    if (static_cast<uint8_t>(ch) == kHotMark && !hot) {
      hot = true;
      continue;
    }
    ++length;
    hot = false;
  }
  return length;
}

// --- buttons, mouse fields, pointer -----------------------------------------

int Kit::AddButton(int row, int col, const std::string& text, uint16_t keyCode) {
  if (row <= 0) return 0;
  Screen& screen = platform_.screen;
  const int n = VisibleLength(text);
  Print(row, col, " ", settings.buttonColour);
  PrintHot(row, col + 1, text, settings.buttonColour, settings.buttonHotColour);
  Print(row, col + n + 1, " ", settings.buttonColour);
  // The shadow is black on whatever the button stands on; on black it would
  // vanish, so it is drawn light grey there.
  const uint8_t background = screen.Get(row, col + n + 2).attr & 0xF0;
  const uint8_t shadow = background == 0 ? kShadowAttr : background;
  screen.Put(row, col + n + 2, Cell{kButtonShadowRight, shadow});
  for (int c = col + 1; c <= col + n + 2; ++c)
    screen.Put(row + 1, c, Cell{kButtonShadowBelow, shadow});
  return AddMouseField(row, col, 2, n + 2, keyCode);
}

int Kit::AddMouseField(int row, int col, int height, int width, uint16_t keyCode) {
  if (MouseFieldCount() >= kMaxMouseFields) return 0;
  fields_.push_back(MouseField{row, col, height, width, keyCode, false});
  NewScreen();
  return MouseFieldCount();
}

int Kit::ScrollBar(int row, int col, int length, int orientation) {
  Screen& screen = platform_.screen;
  const uint8_t arrow = settings.scrollArrowColour.Byte();
  const uint8_t track = settings.scrollTrackColour.Byte();
  int trackField = 0;
  if (orientation == 0) {
    screen.Put(row, col, Cell{settings.scrollUpChar, arrow});
    for (int r = row + 1; r <= row + length; ++r)
      screen.Put(r, col, Cell{settings.scrollTrackChar, track});
    screen.Put(row + length + 1, col, Cell{settings.scrollDownChar, arrow});
    AddMouseField(row, col, 1, 1, keys::kUp);
    trackField = AddMouseField(row + 1, col, length, 1, 0);
    AddMouseField(row + length + 1, col, 1, 1, keys::kDown);
  } else {
    screen.Put(row, col, Cell{settings.scrollLeftChar, arrow});
    for (int c = col + 1; c <= col + length; ++c)
      screen.Put(row, c, Cell{settings.scrollTrackChar, track});
    screen.Put(row, col + length + 1, Cell{settings.scrollRightChar, arrow});
    AddMouseField(row, col, 1, 1, keys::kLeft);
    trackField = AddMouseField(row, col + 1, 1, length, 0);
    AddMouseField(row, col + length + 1, 1, 1, keys::kRight);
  }
  return trackField;
}

void Kit::MouseHide() {
  if (platform_.input.HasMouse()) platform_.input.MouseHide();
}

void Kit::MouseShow() {
  if (platform_.input.HasMouse()) platform_.input.MouseShow();
}

void Kit::MouseLimit(int topRow, int leftCol, int height, int width) {
  if (platform_.input.HasMouse()) platform_.input.MouseLimit(topRow, leftCol, height, width);
}

// `first` is a 0-based position in the field list, as a window's firstField:
// the count of fields that existed before the owner registered its own.
void Kit::DropFieldsFrom(int first) {
  if (first < 0) first = 0;
  if (first < MouseFieldCount()) fields_.resize(static_cast<std::size_t>(first));
  NewScreen();
}

uint16_t Kit::FieldKeyAt(int row, int col) const {
  for (auto f = fields_.rbegin(); f != fields_.rend(); ++f) {
    if (row >= f->row && row < f->row + f->height && col >= f->col && col < f->col + f->width) {
      return f->key;
    }
  }
  return 0;
}

// --- keys -------------------------------------------------------------------

namespace {

// The separate cursor block sends its keys with 0xE0 in place of the
// character; the program knows them by their keypad twins.
uint16_t KeypadTwin(uint16_t key) {
  if (key == 0xE00D) return keys::kEnter;
  if (keys::CharCode(key) == 0xE0 && keys::ScanCode(key) != 0) {
    return static_cast<uint16_t>(keys::ScanCode(key) << 8);
  }
  return key;
}

}  // namespace

void Kit::Show() {
  platform_.screen.Present();
  if (shownScreen_ == screenNumber_) return;
  shownScreen_ = screenNumber_;
  platform_.input.DropPressesSoFar();
}

Kit::Event Kit::NextEvent() {
  Show();
  for (;;) {
    const InputEvent in = platform_.input.Wait();
    switch (in.type) {
      case InputEvent::Type::Key: {
        uint16_t key = KeypadTwin(in.key);
        // The BIOS keeps the Insert state itself.
        if (key == keys::kIns) platform_.input.ToggleInsert();
        const uint8_t ch = keys::CharCode(key);
        if (settings.keyUpperCase != 0 && ch >= 'a' && ch <= 'z') key -= 'a' - 'A';
        return Event{false, key, 0, 0};
      }
      case InputEvent::Type::MouseDown:
        if (PressOfEarlierScreen(in.row, in.col)) break;
        return Event{true, 0, in.row, in.col};
      case InputEvent::Type::MouseUp:
      case InputEvent::Type::MouseMove:
      case InputEvent::Type::Woken:
        if (idleHook) idleHook();
        break;
    }
  }
}

// A field acts on the press, so the second press of a double-click comes
// after the first one has already changed the screen. That press was aimed
// at the screen the gesture began on and must not act on the new one: a
// press soon after the last one, on the same cell or one beside it, once the
// screen has changed in between. A triple-click counts as one gesture too.
// A quick click elsewhere on the new screen is the user's answer to it.
bool Kit::PressOfEarlierScreen(int row, int col) {
  const Ticks now = platform_.clock.Now();
  const bool samePlace = std::abs(row - lastPressRow_) <= 1 && std::abs(col - lastPressCol_) <= 1;
  const bool sameGesture =
      lastPressScreen_ >= 0 && samePlace && now - lastPressAt_ < settings.doubleClickTicks;
  const bool earlier = sameGesture && lastPressScreen_ != screenNumber_;
  lastPressAt_ = now;
  lastPressRow_ = row;
  lastPressCol_ = col;
  if (!earlier) lastPressScreen_ = screenNumber_;
  return earlier;
}

uint16_t Kit::GetKey() {
  for (;;) {
    const Event event = NextEvent();
    uint16_t key = event.key;
    if (event.click) {
      key = FieldKeyAt(event.row, event.col);
      if (key == 0) continue;
    }
    SetLastKey(key);
    return key;
  }
}

bool Kit::WaitForUser(Ticks ticks) {
  Show();
  const Ticks due = platform_.clock.Now() + ticks;
  for (Ticks left = ticks; left > 0; left = due - platform_.clock.Now()) {
    const int ms =
        static_cast<int>(std::ceil(static_cast<double>(left) * 1000.0 / kTicksPerSecond));
    const InputEvent in = platform_.input.WaitAtMost(ms);
    if (in.type == InputEvent::Type::Key || in.type == InputEvent::Type::MouseDown) return true;
  }
  return false;
}

std::string Kit::WeekdayName() {
  static constexpr const char* kGerman[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                            "Donnerstag", "Freitag", "Samstag"};
  static constexpr const char* kEnglish[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
  const int day = ((platform_.clock.Weekday() % 7) + 7) % 7;
  return platform_.dos.CountryCode() == 49 ? kGerman[day] : kEnglish[day];
}

void Kit::CallCursorHook(int state) {
  if (cursorHook) cursorHook(state);
}

}  // namespace zd

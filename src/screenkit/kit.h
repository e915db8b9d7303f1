// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The screen kit: windows that restore what they cover, push buttons and
// mouse fields, scroll bars, keys, the menu bar, dialogs and message boxes.
// One object over the platform; it knows nothing of the program above it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zd {

// Settings the program assigns directly; the start values are those the
// program gives them at start-up.
struct KitSettings {
  // stand-alone input line
  int inputWidth = 80;
  int inputColour = 0;
  int inputMarkColour = 0;
  int inputMarked = -1;
  // push buttons
  int buttonColour = Attr(Fore::Black, Back::Green);
  int buttonHotColour = Attr(Fore::Yellow, Back::Green);
  // scroll bars
  uint8_t scrollLeftChar = 0x11;
  uint8_t scrollRightChar = 0x10;
  uint8_t scrollUpChar = 0x1E;
  uint8_t scrollDownChar = 0x1F;
  uint8_t scrollTrackChar = 0xB1;
  int scrollArrowColour = Attr(Fore::Black, Back::LightGrey);
  int scrollTrackColour = Attr(Fore::Black, Back::LightGrey);
  // mouse and keys
  int doubleClickTicks = 6;
  int clickTicks = 4;
  int keyUpperCase = 0;
  // menu bar
  int menuBarRow = 1;
  int menuBarColour = Attr(Fore::Black, Back::LightGrey);
  int menuBarTitleColour = Attr(Fore::LightGrey, Back::Red);
  int menuItemColour = Attr(Fore::Black, Back::LightGrey);
  int menuHotColour = Attr(Fore::Red, Back::LightGrey);
  int menuSelectColour = Attr(Fore::White, Back::Black);
  int menuItemGap = 4;
  int menuCurrentItem = 0;
  int menuKeepOpen = 0;
  // pull-downs
  int pullDownShadow = 0;
  int pullDownFrameColour = Attr(Fore::DarkGrey, Back::LightGrey);
  int pullDownItemColour = Attr(Fore::Black, Back::LightGrey);
  int pullDownGreyColour = Attr(Fore::DarkGrey, Back::LightGrey);
  int pullDownHotColour = Attr(Fore::Red, Back::LightGrey);
  int pullDownSelectColour = Attr(Fore::White, Back::Black);
  int pullDownTitleColour = Attr(Fore::White, Back::LightGrey);
  int pullDownTitlePos = 2;
  int pullDownFrame = 1;
  int pullDownMaxRow = 24;
  int pullDownMaxCol = 80;
  // dialogs (DialogColours fills the colours)
  int dialogColour = Attr(Fore::White, Back::LightGrey);
  int dialogTextColour = Attr(Fore::Black, Back::LightGrey);
  int dialogTitleColour = Attr(Fore::Yellow, Back::LightGrey);
  int dialogFrame = 2;
  int fieldColour = Attr(Fore::LightGrey, Back::Blue);
  int fieldEditColour = Attr(Fore::White, Back::Blue);
  int choiceColour = Attr(Fore::Black, Back::Cyan);
  int choiceHotColour = Attr(Fore::Yellow, Back::Cyan);
  int choiceSelectColour = Attr(Fore::White, Back::Cyan);
  int messageTitleColour = Attr(Fore::White, Back::Green);
  int messageTextColour = Attr(Fore::Black, Back::LightGrey);
  int dialogTitlePos = 2;
  int dialogShadow = 2;
  int fieldCursor = 1;
  int dialogFieldWidth = 25;
  int messageTitlePos = 7;
  std::string messageTitle = " Fehler ";  // CP437
};

struct MenuState;    // menu.cpp
struct DialogState;  // dialog.cpp

class Kit {
 public:
  static constexpr int kMaxWindows = 50;
  static constexpr int kMaxMouseFields = 300;

  explicit Kit(Platform& platform);
  ~Kit();

  KitSettings settings;
  // Called with 1 to show and 0 to hide the text cursor.
  std::function<void(int)> cursorHook;
  // Called each time a wait for input wakes without a key.
  std::function<void()> idleHook;

  Platform& platform() { return platform_; }

  // --- start-up ---------------------------------------------------------
  void KitInit();
  // Reserves the window stack. On failure clears the screen in white on
  // red, writes the kit's own error text and returns false: the caller then
  // ends the program with exit code 1.
  bool WindowStackInit();

  // --- windows and screen (windows.cpp) -----------------------------------
  // Result -1 when opened, 0 when kMaxWindows are already open.
  int OpenWindow(int row, int col, int height, int width, int colour, int frame, int shadow);
  void WindowTitle(int pos, const std::string& title, int colour);
  void WindowPrint(int rowOffset, int colOffset, const std::string& text);
  // Result -1 when a window was closed, 0 when none was open.
  int CloseWindow();
  // Fills the screen with 0xB1 in colour. The screen the mouse fields of the
  // bare desktop stood on is gone, so those fields go with it.
  void ShadeScreen(int colour);
  int OpenWindowCount() const { return static_cast<int>(windows_.size()); }

  // The program's own positioned, coloured output.
  void Print(int row, int col, const std::string& text, int colour);
  void ClearScreen(int colour);
  // Writes text with "^" marking the next character in hotColour; returns the
  // number of cells written.
  int PrintHot(int row, int col, const std::string& text, int colour, int hotColour);
  // The length of a text without its "^" marks.
  static int VisibleLength(const std::string& text);

  // --- buttons, mouse fields, pointer (windows.cpp) -----------------------
  int AddButton(int row, int col, const std::string& text, uint16_t keyCode);
  int AddMouseField(int row, int col, int height, int width, uint16_t keyCode);
  int ScrollBar(int row, int col, int length, int orientation);
  int MouseFieldCount() const { return static_cast<int>(fields_.size()); }
  void MouseHide();
  void MouseShow();
  void MouseLimit(int topRow, int leftCol, int height, int width);

  // --- keys (windows.cpp) -------------------------------------------------
  // Waits for a key; a click in a mouse field arrives as the field's key.
  uint16_t GetKey(int mode);
  uint16_t LastKey() const { return lastKey_; }
  // Presents the screen and waits until a key or a press of the left button
  // comes, or the ticks have passed. True when the user answered.
  bool WaitForUser(Ticks ticks);
  std::string WeekdayName();

  // What woke a wait: a key word, or a press of the left button at a cell.
  struct Event {
    bool click = false;
    uint16_t key = 0;
    int row = 0;
    int col = 0;
  };
  // Presents the screen, then waits for a key or a press of the left button;
  // calls idleHook on every wake without either. Applies keyUpperCase and
  // the Insert toggle of Ins.
  Event NextEvent();
  // The key code of the mouse field under a cell (the last registered wins);
  // 0 when there is none or the field only notes clicks.
  uint16_t FieldKeyAt(int row, int col) const;

  // --- menu bar (menu.cpp) ------------------------------------------------
  void MenuResultTarget(int16_t* target);
  void MenuColours(int set);
  void MenuBarStart(const std::string& title);
  int MenuBarAdd(std::string& label, std::string& pullDown);
  void MenuBarRun();
  void MenuCloseLevels(int n);

  // --- dialogs and message boxes (dialog.cpp, line_editor.cpp) ------------
  void DialogColours(int scheme);
  void DialogOpen(int& row, int& col, int height, int width, const std::string& title, int frame);
  void AddInputField(int labelRow, int labelCol, const std::string& label, int row, int col,
                     int width, std::string& text);
  void AddChoiceField(int labelRow, int labelCol, const std::string& label, int row, int col,
                      const std::string& options, int& number);
  int DialogRun();
  void DialogClose();
  // endKey, when given, closes the box as Esc does, and LastKey() says so.
  void MessageOk(const std::string& line1, const std::string& line2, uint16_t endKey = 0);
  int MessageYesNoCancel(const std::string& title, const std::string& line1,
                         const std::string& line2);

 private:
  struct SavedWindow {
    int row, col, height, width, colour, frame, shadow;
    // Cells under the window grown by the shadow's two columns and one row.
    int savedRow, savedCol, savedHeight, savedWidth;
    std::vector<Cell> saved;
    int firstField;  // mouse fields from here on belong to this window
  };
  struct MouseField {
    int row, col, height, width;
    uint16_t key;
    bool dragArea;
  };

  void SetLastKey(uint16_t key) { lastKey_ = key; }
  void DropFieldsFrom(int first);
  // Windows and mouse fields changed: what is on screen is a new screen as
  // far as the mouse is concerned.
  void NewScreen() { ++screenNumber_; }
  // Presents the screen; when it is a new one, presses made before it could
  // be seen are dropped.
  void Show();
  // True for a press that belongs to a gesture begun on an earlier screen:
  // the second press of a double-click whose first press led here.
  bool PressOfEarlierScreen(int row, int col);
  void CallCursorHook(int state);

  Platform& platform_;
  std::vector<SavedWindow> windows_;
  std::vector<MouseField> fields_;
  uint16_t lastKey_ = 0;
  bool stackReady_ = false;
  int screenNumber_ = 0;
  int shownScreen_ = -1;  // the screen number when the screen was last presented
  // The last press taken: when, where, and the screen it was taken on.
  Ticks lastPressAt_ = 0;
  int lastPressRow_ = 0;
  int lastPressCol_ = 0;
  int lastPressScreen_ = -1;
  std::unique_ptr<MenuState> menu_;
  std::unique_ptr<DialogState> dialog_;

  friend struct MenuState;
  friend struct DialogState;
};

}  // namespace zd

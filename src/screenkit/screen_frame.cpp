// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fixed frame of the screen: desktop, title rows with name and date, and
// the status row with what the program above names there; and the start-up that prepares the
// kit and the frame's texts. The program and its modules share both.
#include "screenkit/screen_frame.h"

namespace zd {
namespace {

constexpr Colour kDesktop = Attr(Fore::LightCyan, Back::Black);
constexpr Colour kTitleRow = Attr(Fore::White, Back::Brown);
constexpr Colour kTitleRule = Attr(Fore::Cyan, Back::Brown);
constexpr Colour kNamePrefix = Attr(Fore::Yellow, Back::Blue);
constexpr Colour kName = Attr(Fore::LightRed, Back::Blue);
constexpr Colour kNameRule = Attr(Fore::Cyan, Back::Blue);
constexpr Colour kStatusRow = Attr(Fore::Black, Back::Brown);
constexpr Colour kSongBox = Attr(Fore::Yellow, Back::Red);
constexpr uint8_t kDoubleLine = 0xCD;

// Keeps the last two digits of a non-negative number, zero-padded: 7 gives "07", 123 gives "23".
// The fixed width is what lets StartUpScreen cut the date by position.
std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

bool StartUpScreen(ScreenContext& app) {
  Kit& kit = app.kit;
  Platform& pc = app.platform;
  // The screen starts as a plain 80 x 25 colour text screen.
  kit.ClearScreen(Attr(Fore::LightGrey, Back::Black));

  app.titlePrefix = "X";
  app.titleName = "KORDELA";

  app.homeDirectory = pc.dos.CurrentDirectory();
  if (!app.homeDirectory.empty() && app.homeDirectory.back() == '/') app.homeDirectory.pop_back();

  const Date today = pc.clock.Today();
  app.dateText =
      TwoDigits(today.month) + "-" + TwoDigits(today.day) + "-" + std::to_string(today.year);
  app.dayText = app.dateText.substr(3, 2);
  app.monthText = app.dateText.substr(0, 2);
  app.yearText = app.dateText.substr(6, 4);

  kit.cursorHook = [&pc](int state) { pc.screen.ShowCursor(state != 0); };
  kit.idleHook = [] {};
  kit.KitInit();
  // Every setting starts with the value the program gives it; the dialog
  // colours come from the kit's one scheme.
  kit.settings = KitSettings{};
  if (!kit.WindowStackInit()) return false;
  kit.DialogColours(1);
  return true;
}

void DrawScreenFrame(ScreenContext& app, const std::string& statusLabel,
                     const std::string& statusBox) {
  Kit& kit = app.kit;
  Screen& screen = app.platform.screen;
  kit.MouseHide();
  kit.ShadeScreen(kDesktop);

  screen.ShowCursor(false);
  kit.Print(1, 1, std::string(Screen::kCols, ' '), kTitleRow);
  kit.Print(2, 1, std::string(Screen::kCols, static_cast<char>(kDoubleLine)), kTitleRule);
  kit.Print(1, 4, " " + app.titlePrefix, kNamePrefix);
  kit.Print(1, 5 + static_cast<int>(app.titlePrefix.size()), app.titleName + " ", kName);
  const std::size_t ruleLength = app.titlePrefix.size() + app.titleName.size() + 2;
  kit.Print(2, 4, std::string(ruleLength, static_cast<char>(kDoubleLine)), kNameRule);
  kit.Print(1, 15, " " + app.screenTitle + " ", kTitleRow);
  kit.Print(
      2, 57,
      " " + kit.WeekdayName() + " " + app.dayText + "." + app.monthText + "." + app.yearText + " ",
      kTitleRule);

  kit.Print(25, 1, std::string(Screen::kCols, ' '), kStatusRow);
  // The title rows cannot be reached with the mouse.
  kit.MouseLimit(3, 1, 23, 80);
  kit.MouseShow();
  if (!statusBox.empty()) {
    kit.Print(25, 1, statusLabel, kStatusRow);
    kit.Print(25, 1 + static_cast<int>(statusLabel.size()), statusBox, kSongBox);
  }
}

}  // namespace zd

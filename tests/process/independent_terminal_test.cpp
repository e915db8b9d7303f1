// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The project's own terminal emulator (support/vt_screen), which the
// terminal tests take as their picture of the screen, checked against an
// emulator that owes it nothing, libvterm: the bytes the program sends on a
// journey through several screens, replayed into both, show the same
// characters in the same colours in every cell.
#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <string>
#include <vector>

#include "process/pty_program.h"
#include "support/vt_screen.h"

namespace zd::testing {
namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;

// The characters of the DEC line-drawing set as a terminal shows them.
wchar_t DecLineDrawing(wchar_t ch) {
  static const wchar_t kFrom5F[] =
      L"\u00A0\u25C6\u2592\u2409\u240C\u240D\u240A\u00B0\u00B1"
      L"\u2424\u240B\u2518\u2510\u250C\u2514\u253C\u23BA\u23BB"
      L"\u2500\u23BC\u23BD\u251C\u2524\u2534\u252C\u2502\u2264"
      L"\u2265\u03C0\u2260\u00A3\u00B7";
  return ch >= 0x5F && ch <= 0x7E ? kFrom5F[ch - 0x5F] : ch;
}

int ColourNumber(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  // The program sends colour numbers only; an RGB colour would be a fault
  // of one emulator or the other, and shows as a number no cell has.
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : 1000;
}

// libvterm's screen after the bytes, as cells of the project's emulator.
class LibVterm {
 public:
  LibVterm() : vt_(vterm_new(kRows, kCols), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
  }
  void Feed(const std::string& bytes) {
    vterm_input_write(vt_.get(), bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }
  vt::VtCell At(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    vt::VtCell out;
    out.ch = cell.chars[0] == 0 ? L' ' : static_cast<wchar_t>(cell.chars[0]);
    out.fg = ColourNumber(cell.fg, true);
    out.bg = ColourNumber(cell.bg, false);
    out.bold = cell.attrs.bold != 0;
    out.underline = cell.attrs.underline != 0;
    out.reverse = cell.attrs.reverse != 0;
    return out;
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_ = nullptr;
};

// A cell as it looks, in the terms both emulators share: the line-drawing
// characters as the characters they show.
vt::VtCell Seen(vt::VtCell cell) {
  if (cell.lineDrawing) cell.ch = DecLineDrawing(cell.ch);
  cell.lineDrawing = false;
  return vt::Visible(cell);
}

bool Shows(const vt::VtScreen& screen, const std::wstring& text) {
  for (int row = 0; row < kRows; ++row) {
    if (screen.Text(row, 0, kCols).find(text) != std::wstring::npos) return true;
  }
  return false;
}

struct Stop {
  const char* screen;
  std::vector<std::string> keys;  // typed one after the other on the screen before
  const wchar_t* showsText;       // what tells that the screen is there
};

constexpr char kEsc[] = "\x1b";
constexpr char kEnter[] = "\r";
std::string Alt(char c) {
  return std::string(kEsc) + c;
}

TEST(IndependentTerminal, BothEmulatorsShowTheSameScreensOnAJourney) {
  TempHome home;
  home.Write("liedarch.gat", "lied    Ein Lied                                ");
  home.Write("aktlied.gat", "lied    Ein Lied                                ");
  home.Write("lied.git", " 21 0  0  0  0       1/4  1 0 0 0 0 3");
  PtyProgram program(home.Path());
  const std::vector<Stop> stops = {
      {"the main menu", {}, L"Noten auf Kordelagriffe"},
      {"the file menu", {Alt('d')}, L"vorhandene bearbeiten"},
      {"the new-song dialog", {kEnter}, L"neues Lied"},
      {"the archive's list", {kEsc, Alt('d'), "v"}, L"Lied auswählen"},
      {"the info notice", {kEsc, Alt('i')}, L"Liedarchiv und Griffeditor"},
      {"the question before the end", {kEnter, kEsc}, L"wirklich beenden"},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.screen);
    for (const std::string& key : stop.keys) program.Send(key);
    vt::VtScreen ours(kRows, kCols);
    for (int i = 0; i < 50; ++i) {
      ours = vt::VtScreen(kRows, kCols);
      ours.Feed(program.Output());
      if (Shows(ours, stop.showsText)) break;
      program.ReadUntilQuiet(std::chrono::milliseconds(200), std::chrono::seconds(1));
    }
    ASSERT_TRUE(Shows(ours, stop.showsText));
    EXPECT_TRUE(ours.Unknown().empty());
    LibVterm theirs;
    theirs.Feed(program.Output());
    int differing = 0;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        const vt::VtCell a = Seen(ours.At(row, col));
        const vt::VtCell b = Seen(theirs.At(row, col));
        if (a == b) continue;
        if (++differing <= 5) {
          ADD_FAILURE() << "row " << row + 1 << ", column " << col + 1 << ": ours "
                        << vt::Describe(a) << ", libvterm " << vt::Describe(b);
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
  program.Send(kEnter);  // Ja: the program ends
  EXPECT_TRUE(program.WaitForEnd(std::chrono::seconds(20)));
}

}  // namespace
}  // namespace zd::testing

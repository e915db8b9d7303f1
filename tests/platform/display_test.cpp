// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The terminal screen's output, captured in a file and parsed back into
// cells: glyphs instead of raw CP437 bytes, VGA colours, and only what
// changed.
#include "platform/terminal/display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/curses_wide.h"
#include "support/vt_screen.h"

namespace zd::terminal {
namespace {

// True when every byte above 0x7F belongs to a well-formed UTF-8 character:
// nothing like a lone 0x84 or 0x9B (C1 controls) reaches the terminal.
bool IsUtf8(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    const int length = b < 0x80                 ? 1
                       : b >= 0xC2 && b <= 0xDF ? 2
                       : b >= 0xE0 && b <= 0xEF ? 3
                       : b >= 0xF0 && b <= 0xF4 ? 4
                                                : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<uint8_t>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// A cell of the terminal's picture: the character, the colour numbers (the
// text colour of a plain blank does not show and counts as -1) and whether
// it is from the line-drawing set.
struct DrawnCell {
  wchar_t ch;
  int fg;
  int bg;
  bool acs = false;
  bool operator==(const DrawnCell&) const = default;
};

void PrintTo(const DrawnCell& cell, std::ostream* out) {
  *out << "U+" << std::hex << int(cell.ch) << std::dec << " " << cell.fg << "/" << cell.bg
       << (cell.acs ? " line-drawing" : "");
}

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    oldLocale_ = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, Locale()) == nullptr) GTEST_SKIP() << "no " << Locale() << " locale";
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    term_ = newterm("xterm-256color", out_, in_);
    ASSERT_NE(term_, nullptr);
    set_term(term_);
    start_color();
    use_default_colors();
    screen_ = std::make_unique<TerminalScreen>(ColourDepth::Full, 25, 80, fileno(out_));
    Sent();
  }
  void TearDown() override {
    screen_.reset();
    if (term_) {
      endwin();
      delscreen(term_);
    }
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    std::setlocale(LC_ALL, oldLocale_.c_str());
  }
  virtual const char* Locale() const { return "C.UTF-8"; }
  // What the terminal received since the last call; the emulated terminal
  // is fed with it.
  std::string Sent() {
    std::fflush(out_);
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = pread(fileno(out_), buffer, sizeof buffer, offset_)) > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      offset_ += n;
    }
    shown_.Feed(bytes);
    return bytes;
  }
  // Rows and columns from 0.
  DrawnCell Drawn(int row, int col) const {
    const vt::VtCell cell = vt::Visible(shown_.At(row, col));
    return {cell.ch, cell.fg, cell.bg, cell.lineDrawing};
  }

  std::string oldLocale_;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  SCREEN* term_ = nullptr;
  off_t offset_ = 0;
  vt::VtScreen shown_{25, 80};
  std::unique_ptr<TerminalScreen> screen_;
};

TEST_F(DisplayTest, CellsGoOutAsGlyphsInVgaColours) {
  screen_->ShowCursor(false);
  screen_->Put(1, 1, {0x84, 0x1E});  // ä, yellow on blue
  screen_->Put(1, 2, {0x9B, 0x1E});  // ¢: as a raw byte this would open a CSI
  screen_->Put(1, 3, {0x11, 0x1E});  // ◄
  screen_->Put(1, 4, {0xB1, 0x4F});  // ▒, white on red
  screen_->Present();
  const std::string sent = Sent();
  EXPECT_TRUE(IsUtf8(sent));
  EXPECT_NE(sent.find("ä¢◄"), std::string::npos);
  EXPECT_NE(sent.find("▒"), std::string::npos);
  EXPECT_NE(sent.find("38;5;227"), std::string::npos);  // yellow
  EXPECT_NE(sent.find("48;5;19"), std::string::npos);   // blue
  EXPECT_NE(sent.find("48;5;124"), std::string::npos);  // red
}

TEST_F(DisplayTest, OnlyChangesAreSent) {
  screen_->ShowCursor(false);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) screen_->Put(row, col, {0xB1, 0x17});
  }
  screen_->Present();
  Sent();
  const DrawnCell shade{L'\u2592', 248, 19};
  for (const auto& [row, col] : {std::pair{0, 0}, {0, 79}, {12, 40}, {24, 0}, {24, 79}}) {
    EXPECT_EQ(Drawn(row, col), shade) << row << "," << col;
  }

  screen_->Present();
  EXPECT_EQ(Sent(), "") << "an unchanged screen sends nothing";

  screen_->Put(12, 40, {'X', 0x17});
  screen_->Present();
  const std::string change = Sent();
  EXPECT_NE(change.find('X'), std::string::npos);
  // A cell and a cursor move; the colours are set already.
  EXPECT_LT(change.size(), 16u) << "one cell only: " << testing::PrintToString(change);
  EXPECT_EQ(Drawn(11, 39), (DrawnCell{L'X', 248, 19}));

  // A repaint draws everything on a terminal that has lost its picture.
  screen_->RepaintAll();
  screen_->Present();
  shown_ = vt::VtScreen(25, 80);
  Sent();
  EXPECT_EQ(Drawn(11, 39), (DrawnCell{L'X', 248, 19}));
  for (const auto& [row, col] : {std::pair{0, 0}, {0, 79}, {24, 0}, {24, 79}}) {
    EXPECT_EQ(Drawn(row, col), shade) << row << "," << col;
  }
}

// Bytes from the data files end up in cells as they stand. Whatever they
// are, the terminal must see glyphs, and control bytes only as parts of the
// sequences the display itself sends.
TEST_F(DisplayTest, NoCellByteReachesTheTerminalAsAControlCode) {
  screen_->ShowCursor(false);
  for (int code = 0; code < 256; ++code) {
    screen_->Put(1 + code / 80, 1 + code % 80, {static_cast<uint8_t>(code), 0x07});
  }
  // The bytes of an escape sequence, of a bell and of a one-byte CSI in a row.
  const uint8_t hostile[] = {0x1B, '[', '2', 'J', 0x07, 0x9B, '3', '1', 'm', 0x1B, ']', '0', ';'};
  for (std::size_t i = 0; i < sizeof hostile; ++i) {
    screen_->Put(10, 1 + static_cast<int>(i), {hostile[i], 0x4E});
  }
  screen_->Present();
  const std::string sent = Sent();
  ASSERT_TRUE(IsUtf8(sent));
  EXPECT_NE(sent.find("←[2J•¢31m←]0;"), std::string::npos);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const auto b = static_cast<uint8_t>(sent[i]);
    if (b == 0x1B) {
      // Only the display's own sequences: CSI ... final, or a charset choice.
      ASSERT_LT(i + 1, sent.size());
      const char next = sent[i + 1];
      ASSERT_TRUE(next == '[' || next == '(' || next == ')') << "ESC " << next << " at " << i;
      if (next == '[') {
        std::size_t j = i + 2;
        while (j < sent.size() &&
               ((sent[j] >= '0' && sent[j] <= '9') || sent[j] == ';' || sent[j] == '?'))
          ++j;
        ASSERT_LT(j, sent.size());
        EXPECT_TRUE(sent[j] >= 0x40 && sent[j] <= 0x7E) << "unfinished CSI at " << i;
      }
    } else if (b < 0x20) {
      EXPECT_TRUE(b == '\r' || b == '\n' || b == '\b') << "control byte " << int{b} << " at " << i;
    }
    EXPECT_NE(b, 0x7F);
  }
}

TEST_F(DisplayTest, CursorFollowsTheScreen) {
  screen_->ShowCursor(true);
  screen_->SetCursor(5, 10);
  screen_->Present();
  EXPECT_NE(Sent().find("\x1b[?25h"), std::string::npos);
  EXPECT_TRUE(shown_.CursorVisible());
  EXPECT_EQ(shown_.CursorRow(), 4);
  EXPECT_EQ(shown_.CursorCol(), 9);

  // Cells drawn elsewhere move the terminal's cursor: it goes back.
  screen_->Put(20, 70, {'X', 0x1E});
  screen_->SetCursor(6, 12);
  screen_->Present();
  Sent();
  EXPECT_EQ(shown_.At(19, 69).ch, L'X');
  EXPECT_EQ(shown_.CursorRow(), 5);
  EXPECT_EQ(shown_.CursorCol(), 11);

  screen_->ShowCursor(false);
  screen_->Present();
  EXPECT_NE(Sent().find("\x1b[?25l"), std::string::npos);
  EXPECT_FALSE(shown_.CursorVisible());
}

// Whatever the terminal showed before (its own cursor at start, after a
// resize, after the shell had it during a suspend), a hidden cursor is hidden
// by the first frame.
TEST_F(DisplayTest, AHiddenCursorIsHiddenFromTheFirstFrameOn) {
  screen_->ShowCursor(false);
  screen_->Present();
  EXPECT_NE(Sent().find("\x1b[?25l"), std::string::npos) << "at start";
  for (const char* when : {"after a resize", "after a repaint"}) {
    if (std::string(when) == "after a resize") {
      screen_->Resize(25, 80);
    } else {
      screen_->RepaintAll();
    }
    screen_->Present();
    EXPECT_NE(Sent().find("\x1b[?25l"), std::string::npos) << when;
  }
  // Once known, it is not sent again.
  screen_->Put(1, 1, {'Q', 0x07});
  screen_->Present();
  EXPECT_EQ(Sent().find("\x1b[?25l"), std::string::npos);
}

TEST_F(DisplayTest, SmallWindowShowsOnlyTheMessage) {
  screen_->Resize(10, 40);
  screen_->Put(1, 1, {'Q', 0x07});
  screen_->Present();
  const std::string sent = Sent();
  EXPECT_NE(sent.find("Fenster zu klein"), std::string::npos);
  EXPECT_NE(sent.find("nötig 80x25"), std::string::npos);
  EXPECT_NE(sent.find("jetzt 40x10"), std::string::npos);
  EXPECT_NE(sent.find("Strg-C beendet"), std::string::npos);
  EXPECT_EQ(sent.find('Q'), std::string::npos);
  EXPECT_TRUE(screen_->TooSmall());

  // Too narrow for the needed size: it is left out, not cut to "80x2".
  screen_->Resize(2, 10);
  screen_->Present();
  EXPECT_EQ(Sent().find("80x2"), std::string::npos);

  screen_->Resize(25, 80);
  screen_->Present();
  EXPECT_FALSE(screen_->TooSmall());
  EXPECT_NE(Sent().find('Q'), std::string::npos);
}

// A terminal bigger than 80 x 25 shows the screen in its middle, with a
// black margin around it, not in the top left corner on the terminal's own
// background.
TEST_F(DisplayTest, BiggerTerminalShowsTheScreenCentredOnBlack) {
  screen_->ShowCursor(false);
  screen_->Resize(31, 101);
  shown_ = vt::VtScreen(31, 101);
  EXPECT_EQ(screen_->MarginTop(), 3);
  EXPECT_EQ(screen_->MarginLeft(), 10);
  Sent();
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) screen_->Put(row, col, {0xB1, 0x17});
  }
  screen_->Put(1, 1, {'Q', 0x1E});
  screen_->Put(25, 80, {'Z', 0x1E});
  screen_->Present();
  Sent();
  EXPECT_EQ(Drawn(3, 10), (DrawnCell{L'Q', 227, 19}));
  EXPECT_EQ(Drawn(27, 89), (DrawnCell{L'Z', 227, 19}));
  EXPECT_EQ(Drawn(3, 11), (DrawnCell{L'\u2592', 248, 19}));
  for (const auto& [row, col] : {std::pair{0, 0}, {2, 50}, {3, 9}, {3, 90}, {28, 10}, {30, 100}}) {
    EXPECT_EQ(Drawn(row, col), (DrawnCell{L' ', -1, 16})) << "margin at " << row << "," << col;
  }

  // The cursor counts from the screen's corner too.
  screen_->ShowCursor(true);
  screen_->SetCursor(2, 5);
  screen_->Present();
  Sent();
  EXPECT_EQ(shown_.CursorRow(), 4);
  EXPECT_EQ(shown_.CursorCol(), 14);
}

// The size message in a tiny window: whatever is shown is true, never a
// figure cut short ("80x2" for 80x25).
TEST(SizeMessage, FitsAnyWidthWithoutCuttingAWord) {
  const std::vector<std::string> lines = {"Fenster zu klein", "n\x94tig 80x25", "jetzt 10x2",
                                          "Strg-C beendet"};
  struct Case {
    int width;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {80, lines},
      {16, {"Fenster zu klein", "n\x94tig 80x25", "jetzt 10x2", "Strg-C beendet"}},
      {10, {"Fenster zu", "klein", "n\x94tig", "80x25", "jetzt 10x2", "Strg-C", "beendet"}},
      {6, {"n\x94tig", "80x25", "jetzt", "10x2"}},
      {4, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitToWidth(lines, c.width), c.shown) << c.width;
}

class PlainLocaleDisplayTest : public DisplayTest {
 protected:
  const char* Locale() const override { return "C"; }
};

// Over SSH or in a container with the C locale, frames are drawn with the
// terminal's line-drawing set and umlauts spelled out; the cells themselves
// stay as they are.
TEST_F(PlainLocaleDisplayTest, FramesFromTheLineDrawingSetAndUmlautsSpelled) {
  screen_->ShowCursor(false);
  const std::string top = Cp437("┌──┐ Übung  ");
  for (std::size_t i = 0; i < top.size(); ++i) {
    screen_->Put(1, 1 + static_cast<int>(i), {static_cast<uint8_t>(top[i]), 0x70});
  }
  screen_->Present();
  const std::string sent = Sent();
  // xterm's smacs switches to the DEC line-drawing set.
  EXPECT_NE(sent.find("\x1b(0"), std::string::npos) << testing::PrintToString(sent);
  EXPECT_NE(sent.find("lqqk"), std::string::npos) << testing::PrintToString(sent);
  EXPECT_NE(sent.find("Uebung"), std::string::npos) << testing::PrintToString(sent);
  const wchar_t lines[] = {L'l', L'q', L'q', L'k'};
  for (int col = 0; col < 4; ++col) {
    EXPECT_EQ(Drawn(0, col), (DrawnCell{lines[col], 16, 248, true})) << col;
  }
  EXPECT_EQ(screen_->Get(1, 6).ch, 0x9A) << "the screen keeps the umlaut";
  for (const char c : sent) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "ASCII only";
}

}  // namespace
}  // namespace zd::terminal

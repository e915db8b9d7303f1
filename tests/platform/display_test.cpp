// The terminal screen's output, captured from ncurses writing into a file:
// glyphs instead of raw CP437 bytes, VGA colours, and only what changed.
#include "platform/terminal/display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal/curses_wide.h"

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

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    oldLocale_ = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    term_ = newterm("xterm-256color", out_, in_);
    ASSERT_NE(term_, nullptr);
    set_term(term_);
    start_color();
    use_default_colors();
    screen_ = std::make_unique<TerminalScreen>(ColourDepth::Full, 25, 80, "");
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
  // What the terminal received since the last call.
  std::string Sent() {
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = pread(fileno(out_), buffer, sizeof buffer, offset_)) > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      offset_ += n;
    }
    return bytes;
  }

  std::string oldLocale_;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  SCREEN* term_ = nullptr;
  off_t offset_ = 0;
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
  const std::size_t firstFrame = Sent().size();
  EXPECT_GT(firstFrame, 2000u);

  screen_->Present();
  EXPECT_EQ(Sent(), "") << "an unchanged screen sends nothing";

  screen_->Put(12, 40, {'X', 0x17});
  screen_->Present();
  const std::string change = Sent();
  EXPECT_NE(change.find('X'), std::string::npos);
  // A cell, a cursor move, two colours, and ncurses' attribute reset.
  EXPECT_LT(change.size(), 64u) << "one cell only: " << testing::PrintToString(change);

  screen_->RepaintAll();
  screen_->Present();
  EXPECT_GT(Sent().size(), 2000u) << "a repaint sends everything again";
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
        while (j < sent.size() && ((sent[j] >= '0' && sent[j] <= '9') || sent[j] == ';' || sent[j] == '?')) ++j;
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
  const std::string first = Sent();
  EXPECT_NE(first.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(first.find("\x1b[5;10H"), std::string::npos);

  screen_->SetCursor(6, 12);
  screen_->Present();
  EXPECT_NE(Sent().find("\x1b[6;12H"), std::string::npos);

  screen_->ShowCursor(false);
  screen_->Present();
  EXPECT_NE(Sent().find("\x1b[?25l"), std::string::npos);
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

}  // namespace
}  // namespace zd::terminal

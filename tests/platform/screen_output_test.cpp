// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The terminal's bytes parsed back into cells: whatever shortcut the output
// takes (half a colour change, a repeated character, an erased line end, a
// short cursor move), the terminal must end up showing the frame.
#include "platform/terminal/screen_output.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/curses_wide.h"
#include "support/vt_screen.h"

namespace zd::terminal {
namespace {

// The capabilities of a terminal type, read as the program reads them.
TerminalCaps CapsOf(const char* term) {
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  SCREEN* screen = newterm(term, out, in);
  TerminalCaps caps;
  if (screen != nullptr) {
    set_term(screen);
    if (has_colors()) start_color();
    caps = TerminalCaps::FromTerminfo();
    endwin();
    delscreen(screen);
  }
  std::fclose(out);
  std::fclose(in);
  return caps;
}

vt::VtCell AsShown(const TermCell& cell) {
  vt::VtCell shown;
  shown.ch = cell.glyph.ch;
  shown.lineDrawing = cell.glyph.acs;
  shown.fg = cell.style.fg;
  shown.bg = cell.style.bg;
  shown.bold = cell.style.bold;
  shown.underline = cell.style.underline;
  shown.reverse = cell.style.reverse;
  return vt::Visible(shown);
}

// Every cell of the emulated terminal against the frame; the first
// difference is reported.
testing::AssertionResult ShowsFrame(const vt::VtScreen& shown, const std::vector<TermCell>& frame) {
  if (!shown.Unknown().empty()) {
    return testing::AssertionFailure()
           << "sequence not understood: " << testing::PrintToString(shown.Unknown().front());
  }
  for (int row = 0; row < shown.Rows(); ++row) {
    for (int col = 0; col < shown.Cols(); ++col) {
      const vt::VtCell want = AsShown(frame[row * shown.Cols() + col]);
      const vt::VtCell got = vt::Visible(shown.At(row, col));
      if (got != want) {
        return testing::AssertionFailure()
               << "row " << row << " column " << col << ": " << vt::Describe(got) << " instead of "
               << vt::Describe(want);
      }
    }
  }
  return testing::AssertionSuccess();
}

class ScreenOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    oldLocale_ = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  }
  void TearDown() override { std::setlocale(LC_ALL, oldLocale_.c_str()); }
  std::string oldLocale_;
};

struct Terminal {
  const char* term;
  int colours;  // 0: none
};

// Terminals with and without 256 colours, background colour erase,
// repeat, ECMA-48 attributes (vt100 pads them), colours at all.
constexpr Terminal kTerminals[] = {
    {"xterm-256color", 256}, {"tmux-256color", 256}, {"screen", 8}, {"linux", 8},
    {"xterm-mono", 0},       {"vt100", 0},
};

// Random frames of few glyphs and colours, changed in blocks and lines as
// windows open and close: every kind of shortcut gets its turn, and the
// terminal must always show the frame.
TEST_F(ScreenOutputTest, TerminalShowsEveryFrameOnEveryKindOfTerminal) {
  const Glyph glyphs[] = {{L' ', false},      {L'a', false}, {L'\u2500', false},
                          {L'\u00e4', false}, {L'q', true},  {L'x', true}};
  for (const Terminal& terminal : kTerminals) {
    SCOPED_TRACE(terminal.term);
    const TerminalCaps caps = CapsOf(terminal.term);
    ASSERT_FALSE(caps.cup.empty());
    std::vector<TermStyle> styles;
    if (terminal.colours == 256) {
      styles = {{16, 248}, {124, 248}, {231, 16}, {87, 16}, {16, 16}, {227, 19}};
    } else if (terminal.colours == 8) {
      styles = {{0, 7}, {1, 7}, {7, 0, true}, {6, 0}, {0, 0}, {3, 4, true}};
    } else {
      styles = {{},
                {-1, -1, true},
                {-1, -1, false, true},
                {-1, -1, false, false, true},
                {-1, -1, true, true},
                {}};
    }
    const int rows = 12;
    const int cols = 30;
    ScreenOutput output(caps);
    output.Forget(rows, cols);
    vt::VtScreen shown(rows, cols);
    std::mt19937 random(20261224);
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    std::vector<TermCell> frame(rows * cols, TermCell{glyphs[0], styles[4]});
    for (int step = 0; step < 60; ++step) {
      // A block of one glyph and style, now and then with text in it.
      const int top = pick(rows);
      const int left = pick(cols);
      const int height = 1 + pick(rows - top);
      const int width = 1 + pick(cols - left);
      const TermCell fill{glyphs[pick(6)], styles[pick(6)]};
      for (int r = top; r < top + height; ++r) {
        for (int c = left; c < left + width; ++c) {
          frame[r * cols + c] = pick(4) == 0 ? TermCell{glyphs[pick(6)], styles[pick(6)]} : fill;
        }
      }
      std::string bytes;
      output.Frame(frame, styles[4], bytes);
      shown.Feed(bytes);
      ASSERT_TRUE(ShowsFrame(shown, frame)) << "after step " << step;
      if (step % 20 == 19) output.Forget(rows, cols);  // as after a suspend
    }
  }
}

// Text that changes only its text colour gets only that half of the colour
// sent, and a blank that changes only its background only the other half;
// the terminal shows the right colours either way.
TEST_F(ScreenOutputTest, ColourChangesSendOnlyTheHalfThatChanged) {
  const TerminalCaps caps = CapsOf("xterm-256color");
  ScreenOutput output(caps);
  output.Forget(1, 10);
  vt::VtScreen shown(1, 10);
  std::vector<TermCell> frame(10, TermCell{{L'x', false}, {16, 248}});
  std::string bytes;
  output.Frame(frame, {16, 16}, bytes);
  shown.Feed(bytes);

  struct Case {
    const char* what;
    TermCell cell;
    const char* sent;     // must be among the bytes
    const char* notSent;  // must not be
  };
  const Case cases[] = {
      {"text colour only", {{L'x', false}, {124, 248}}, "\x1b[38;5;124m", "48;5;"},
      {"background only", {{L'x', false}, {124, 19}}, "\x1b[48;5;19m", "38;5;"},
      {"blank keeps the text colour", {{L' ', false}, {231, 16}}, "\x1b[48;5;16m", "38;5;"},
      {"both in one sequence", {{L'y', false}, {227, 124}}, "\x1b[38;5;227;48;5;124m", "\x1b[48"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame[4] = c.cell;
    bytes.clear();
    output.Frame(frame, {16, 16}, bytes);
    shown.Feed(bytes);
    EXPECT_NE(bytes.find(c.sent), std::string::npos) << testing::PrintToString(bytes);
    EXPECT_EQ(bytes.find(c.notSent), std::string::npos) << testing::PrintToString(bytes);
    EXPECT_TRUE(ShowsFrame(shown, frame));
  }
}

// A line of one plain ASCII character goes out as the character and a
// repeat where the terminal has one, a line of a character of more bytes
// (which tmux and others do not repeat) as itself every time, and a blank
// line end as an erase where erasing fills with the background colour; the
// cells are all there.
TEST_F(ScreenOutputTest, AsciiRunsRepeatAndBlankEndsErase) {
  struct Case {
    const char* term;
    bool repeats;
    bool erases;
  };
  for (const Case& c : {Case{"xterm-256color", true, true}, Case{"linux", false, true},
                        Case{"tmux-256color", false, false}, Case{"screen", false, false}}) {
    SCOPED_TRACE(c.term);
    const TerminalCaps caps = CapsOf(c.term);
    ScreenOutput output(caps);
    output.Forget(3, 40);
    vt::VtScreen shown(3, 40);
    const bool full = c.term[1] == 't' || c.term[0] == 'x';
    const TermStyle grey = full ? TermStyle{16, 248} : TermStyle{0, 7};
    const TermStyle black = full ? TermStyle{231, 16} : TermStyle{7, 0};
    std::vector<TermCell> frame(120, TermCell{{L' ', false}, black});
    std::string bytes;
    output.Frame(frame, black, bytes);
    shown.Feed(bytes);
    for (int col = 2; col < 38; ++col) frame[col] = {{L'\u2550', false}, grey};  // ═
    for (int col = 42; col < 78; ++col) frame[col] = {{L'-', false}, grey};
    for (int col = 85; col < 120; ++col) frame[col] = {{L' ', false}, grey};
    bytes.clear();
    output.Frame(frame, black, bytes);
    shown.Feed(bytes);
    EXPECT_TRUE(ShowsFrame(shown, frame));
    std::size_t doubleLines = 0;
    for (std::size_t at = 0; (at = bytes.find("\u2550", at)) != std::string::npos; ++at) {
      ++doubleLines;
    }
    EXPECT_EQ(doubleLines, 36u) << testing::PrintToString(bytes);
    EXPECT_EQ(bytes.find("-\x1b[35b") != std::string::npos, c.repeats)
        << testing::PrintToString(bytes);
    EXPECT_EQ(bytes.find("\x1b[K") != std::string::npos, c.erases) << testing::PrintToString(bytes);
  }
}

// How many of the SGR sequences in bytes set the text colour to colour
// (38;5;N on 256 colours, 3N on 8).
int TextColourSets(const std::string& bytes, int colour) {
  int count = 0;
  for (std::size_t at = 0; (at = bytes.find("\x1b[", at)) != std::string::npos;) {
    std::size_t end = at + 2;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) {
      ++end;
    }
    if (end < bytes.size() && bytes[end] == 'm') {
      std::vector<int> params;
      std::size_t from = at + 2;
      while (from < end) {
        std::size_t semicolon = bytes.find(';', from);
        if (semicolon == std::string::npos || semicolon > end) semicolon = end;
        params.push_back(std::atoi(bytes.substr(from, semicolon - from).c_str()));
        from = semicolon + 1;
      }
      for (std::size_t i = 0; i < params.size(); ++i) {
        if (params[i] == 38 || params[i] == 48) {
          if (params[i] == 38 && i + 2 < params.size() && params[i + 2] == colour) ++count;
          i += 2;
        } else if (colour < 8 && params[i] == 30 + colour) {
          ++count;
        }
      }
    }
    at = end;
  }
  return count;
}

// A window with its shadow over the desktop: on every row of it the colours
// go desktop, frame, text, frame, shadow, desktop. On 256 colours the
// shadow's colour is set once for the whole window, not on every row, and
// on every terminal each cell shows right, whether the window opens over the
// desktop or the whole screen is drawn at once.
TEST_F(ScreenOutputTest, AColourBetweenOthersOnEveryRowIsSetOnce) {
  struct Colours {
    TermStyle desktop, frame, text, shadow;
  };
  struct Case {
    const char* term;
    Colours colours;
    // A 256-colour change costs more than the jumps around it; an 8-colour
    // one (ESC[37;40m) can cost less, and then it stays in line.
    bool shadowSetOnce;
  };
  const Case cases[] = {
      {"xterm-256color", {{87, 19}, {231, 248}, {16, 248}, {248, 16}}, true},
      {"tmux-256color", {{87, 19}, {231, 248}, {16, 248}, {248, 16}}, true},
      {"screen", {{6, 4}, {4, 7}, {0, 7}, {7, 0}}, false},
      {"linux", {{6, 4}, {4, 7}, {0, 7}, {7, 0}}, false},
  };
  const int rows = 14;
  const int cols = 40;
  // The window's rows: ╔═╗, ║ text ║ and ╚═╝, the shadow right of and below it.
  const char* const window[] = {
      "F========================F", "F                        F", "F  Programm beenden ?    F",
      "F                        F", "F   Ja    Nein   Abbruch F", "F                        F",
      "F========================F",
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const TerminalCaps caps = CapsOf(c.term);
    const Colours& colours = c.colours;
    std::vector<TermCell> desktop(rows * cols, TermCell{{L'\u2592', false}, colours.desktop});
    std::vector<TermCell> frame = desktop;
    const int top = 3;
    const int left = 6;
    for (int r = 0; r < 7; ++r) {
      for (int col = 0; col < 26; ++col) {
        const char ch = window[r][col];
        TermCell& cell = frame[(top + r) * cols + left + col];
        if (ch == 'F') {
          cell = {{r == 0 || r == 6 ? L'\u2554' : L'\u2551', false}, colours.frame};
        } else if (ch == '=') {
          cell = {{L'\u2550', false}, colours.frame};
        } else {
          cell = {{static_cast<wchar_t>(ch), false}, colours.text};
        }
      }
      for (int col = 26; col < 28; ++col) {
        frame[(top + r + 1) * cols + left + col] = {{L'\u2592', false}, colours.shadow};
      }
    }
    for (int col = 2; col < 28; ++col) {
      frame[(top + 7) * cols + left + col] = {{L'\u2592', false}, colours.shadow};
    }

    for (const bool overDesktop : {true, false}) {
      SCOPED_TRACE(overDesktop ? "the window opens over the desktop" : "all at once");
      ScreenOutput output(caps);
      output.Forget(rows, cols);
      vt::VtScreen shown(rows, cols);
      std::string bytes;
      if (overDesktop) {
        output.Frame(desktop, colours.desktop, bytes);
        shown.Feed(bytes);
        ASSERT_TRUE(ShowsFrame(shown, desktop));
        bytes.clear();
      }
      output.Frame(frame, colours.desktop, bytes);
      shown.Feed(bytes);
      EXPECT_TRUE(ShowsFrame(shown, frame));
      if (c.shadowSetOnce) {
        EXPECT_EQ(TextColourSets(bytes, colours.shadow.fg), 1) << testing::PrintToString(bytes);
      }
    }
  }
}

}  // namespace
}  // namespace zd::terminal

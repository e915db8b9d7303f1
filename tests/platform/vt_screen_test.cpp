// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The test terminal repeats a character (REP) only where tmux does: an
// output that counts on more would pass here and fall apart in tmux.
#include "support/vt_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace zd::vt {
namespace {

// Each line as tmux 3.3a shows it after printf of the same bytes.
TEST(VtScreenTest, RepeatsOnlyWhatTmuxRepeats) {
  struct Case {
    const char* what;
    std::string bytes;
    std::wstring shown;
  };
  const Case cases[] = {
      {"ASCII letter", "a\x1b[5bY", L"aaaaaaY"},
      {"multi-byte character", "\xe2\x95\x90\x1b[5bY", L"\u2550Y"},
      {"umlaut", "a\xc3\xa9\x1b[2bY", L"a\u00e9Y"},
      {"colour change in between", "a\x1b[1m\x1b[5bY", L"aY"},
      {"repeat of a repeat", "a\x1b[2b\x1b[2bY", L"aaaY"},
      {"line-drawing letter", "\x0eq\x1b[3b\x0fY", L"qqqqY"},
      {"shift in between", "a\x0e\x1b[2bY", L"aY"},
      {"backspace in between", "ab\b\x1b[2bY", L"aY"},
      {"escape in between",
       "a\x1b"
       "7\x1b[2bY",
       L"aY"},
      {"cursor move, then a letter", "a\r\x1b[3Ca\x1b[2bY", L"a  aaaY"},
      {"stops at the line's end", "\x1b[1;7Hz\x1b[20b", L"      zzzz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VtScreen screen(2, 10);
    screen.Feed(c.bytes);
    std::wstring text = screen.Text(0, 0, 10);
    text.erase(text.find_last_not_of(L' ') + 1);
    EXPECT_EQ(text, c.shown);
    EXPECT_EQ(screen.Text(1, 0, 10), std::wstring(10, L' ')) << "nothing goes to the next row";
    EXPECT_TRUE(screen.Unknown().empty());
  }
}

}  // namespace
}  // namespace zd::vt

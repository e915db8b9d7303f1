// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one UTF-8 reader: whole sequences to their characters, every fault
// to nothing with one byte passed.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zd {
namespace {

// Runs DecodeUtf8 once per row from index 0 and checks both the character and how far the index
// moved. A fault moves it by one byte, so a caller's loop still advances.
TEST(Utf8, SequencesAndFaults) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<char32_t> value;
    // Bytes consumed, not the input's length: "A!" passes 1 and leaves the "!".
    std::size_t passed;
  };
  // Limits are tested from both sides: F4 8F BF BF is U+10FFFF, while F4 90 80 80 would be
  // 0x110000. F0 8F BF BF would be U+FFFF, which fits in three bytes, so it is overlong.
  const Case cases[] = {
      {"ASCII", "A!", U'A', 1},
      {"two bytes", "\xC3\xA4x", U'ä', 2},
      {"three bytes", "\xE2\x82\xAC", U'€', 3},
      {"four bytes", "\xF0\x9F\x8E\xB8", U'\U0001F3B8', 4},
      {"the last character", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      {"a continuation byte alone", "\x80", std::nullopt, 1},
      {"an overlong two-byte form", std::string("\xC0\x80", 2), std::nullopt, 1},
      {"an overlong three-byte form", "\xE0\x80\x80", std::nullopt, 1},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", std::nullopt, 1},
      {"a surrogate", "\xED\xA0\x80", std::nullopt, 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, 1},
      {"a lead UTF-8 never uses", "\xF5\x80\x80\x80", std::nullopt, 1},
      {"a sequence cut short by the end", "\xE2\x82", std::nullopt, 1},
      {"a sequence cut short by another byte",
       "\xC3"
       "A",
       std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t i = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes, i), c.value);
    EXPECT_EQ(i, c.passed);
  }
}

}  // namespace
}  // namespace zd

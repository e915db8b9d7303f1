// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one reading of UTF-8 in the program, for the source's texts, the
// names of files on disk and the characters the terminal sends: a sequence
// is a lead byte C2..F4 and its continuation bytes; overlong forms,
// surrogates and values past U+10FFFF are faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zd {

// What a byte tells as the first of a sequence.
struct Utf8Lead {
  int following = -1;  // continuation bytes after it; -1: it begins no sequence
  char32_t bits = 0;   // its own value bits
  char32_t least = 0;  // the least value a sequence of this length carries
};
Utf8Lead Utf8LeadOf(uint8_t lead);

inline bool IsUtf8Continuation(uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// Whether a value decoded from a sequence whose lead gave `least` is a
// character: not overlong, no surrogate, not past U+10FFFF.
bool IsUtf8Character(char32_t value, char32_t least);

// Decodes the sequence at text[i] and moves i past it; a fault gives
// nothing and moves i on by one byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i);

}  // namespace zd

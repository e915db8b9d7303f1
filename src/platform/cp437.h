// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Code page 437: the program's text inside is CP437 bytes; Unicode only at
// the terminal's edge.
#pragma once

#include <string>
#include <string_view>

namespace zd {

// The glyph of a CP437 byte, as the PC shows it (0x01 is ☺, 0x11 is ◄, ...).
char32_t Cp437ToUnicode(unsigned char ch);

// The CP437 byte that shows the character, or -1 when code page 437 has none.
// ASCII maps to itself, control codes included.
int UnicodeToCp437(char32_t ch);

// Converts UTF-8 text (a source literal) into CP437 bytes. A character that
// has no CP437 code becomes '?' and sets *lossless to false.
std::string Cp437(std::string_view utf8, bool* lossless = nullptr);

// CP437 bytes as UTF-8, every byte shown as its glyph (control codes as
// their ☺ ♪ ► shapes). For output only.
std::string Cp437ToUtf8(std::string_view cp437);

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

// The program's German texts are written as "..."_cp.
inline std::string operator""_cp(const char* text, std::size_t size) {
  return Cp437(std::string_view(text, size));
}

}  // namespace zd

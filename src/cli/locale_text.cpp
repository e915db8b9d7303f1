// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/locale_text.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cstring>

namespace zd::cli {
namespace {

struct Spelling {
  std::string_view utf8;
  std::string_view ascii;
};
constexpr Spelling kSpellings[] = {
    {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "Ae"},  {"Ö", "Oe"}, {"Ü", "Ue"},
    {"ß", "ss"}, {"„", "\""}, {"“", "\""}, {"”", "\""},  {"‚", "'"},  {"‘", "'"},
    {"’", "'"},  {"–", "-"},  {"—", "-"},  {"…", "..."}, {"×", "x"},
};

// The length of the UTF-8 sequence that starts with this byte; 1 for a
// byte that starts none, so that broken text still moves on.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

bool LocaleIsUtf8() {
  // Asked of a copy of the environment's locale, so that the locale the
  // program runs in stays as it is.
  const locale_t asked = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (asked == static_cast<locale_t>(0)) return false;
  const char* codeset = nl_langinfo_l(CODESET, asked);
  const bool utf8 = codeset != nullptr &&
                    (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  freelocale(asked);
  return utf8;
}

std::string AsciiSpelling(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += utf8[i++];
      continue;
    }
    const std::size_t length = std::min(SequenceLength(lead), utf8.size() - i);
    const std::string_view character = utf8.substr(i, length);
    std::string_view spelled = "?";
    for (const Spelling& s : kSpellings) {
      if (s.utf8 == character) spelled = s.ascii;
    }
    out += spelled;
    i += length;
  }
  return out;
}

std::string ForLocale(std::string_view utf8) {
  return LocaleIsUtf8() ? std::string(utf8) : AsciiSpelling(utf8);
}

void Print(std::FILE* stream, std::string_view utf8) {
  const std::string text = ForLocale(utf8);
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace zd::cli

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading UTF-8.
#include "platform/utf8.h"

namespace zd {

// Decodes one UTF-8 sequence at a time. Utf8LeadOf classifies the lead byte, DecodeUtf8 adds six
// bits from each continuation byte, and IsUtf8Character judges the finished value. On entry i must
// be below text.size(), because the lead byte is read before the length is checked.
Utf8Lead Utf8LeadOf(uint8_t lead) {
  if (lead < 0x80) return {0, lead, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {1, static_cast<char32_t>(lead & 0x1F), 0x80};
  if (lead >= 0xE0 && lead <= 0xEF) return {2, static_cast<char32_t>(lead & 0x0F), 0x800};
  if (lead >= 0xF0 && lead <= 0xF4) return {3, static_cast<char32_t>(lead & 0x07), 0x10000};
  return {};
}

bool IsUtf8Character(char32_t value, char32_t least) {
  return value >= least && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
  const Utf8Lead lead = Utf8LeadOf(byte(i));
  if (lead.following < 0 || i + static_cast<std::size_t>(lead.following) >= text.size()) {
    ++i;
    return std::nullopt;
  }
  char32_t value = lead.bits;
  for (int k = 1; k <= lead.following; ++k) {
    const uint8_t next = byte(i + static_cast<std::size_t>(k));
    if (!IsUtf8Continuation(next)) {
      ++i;
      return std::nullopt;
    }
    value = value << 6 | (next & 0x3F);
  }
  // The bytes E0 80 80 pass the lead and continuation tests but give 0, below their least value
  // 0x800, so they are refused here.
  if (!IsUtf8Character(value, lead.least)) {
    ++i;
    return std::nullopt;
  }
  i += static_cast<std::size_t>(lead.following) + 1;
  return value;
}

}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Turning archive bytes into text for MusicXML and LilyPond.
#include "modules/score/text_out.h"

#include "platform/cp437.h"
#include "store/record_files.h"

namespace zd::score {

std::string ArchiveTextUtf8(std::string_view cp437) {
  return Cp437ToUtf8(FieldText(cp437));
}

std::string XmlEscaped(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace zd::score

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Checking the frame of an engraved PDF.
#include "modules/score/engraved_pdf.h"

namespace zd::score {

bool IsWholePdf(std::string_view bytes) {
  constexpr std::size_t kTail = 1024;
  if (bytes.substr(0, 5) != "%PDF-") return false;
  const std::string_view tail =
      bytes.size() > kTail ? bytes.substr(bytes.size() - kTail) : bytes.substr(5);
  return tail.find("%%EOF") != std::string_view::npos;
}

}  // namespace zd::score

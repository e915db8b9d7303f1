// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Names for the cases of a parameterised test: the case's own description
// with everything but letters and digits turned into '_', so that test
// lists and filters read like the table.
#pragma once

#include <cctype>
#include <string>

namespace zd {

inline std::string CaseName(const char* description) {
  std::string name;
  for (const char* p = description; *p; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

}  // namespace zd

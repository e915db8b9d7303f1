// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The line about an export that did not happen.
#include "modules/common/export_text.h"

namespace zd::modules {

std::string NotWritten(const std::string& file, const RunTimeError& error) {
  if (error.reason != nullptr) return file + " nicht geschrieben: " + error.reason;
  return file + " nicht geschrieben, Fehlercode " + std::to_string(error.number);
}

}  // namespace zd::modules

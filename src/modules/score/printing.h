// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sending the score's PDF to a printer through CUPS.
#pragma once

#include <string>

#include "store/printer_settings.h"

namespace zd::score {

// Prints the PDF on the settings' printer with its copies and paper.
// Returns the CUPS job number, or 0 with `why` (CP437).
int PrintPdf(const std::string& pdfPath, const printer::PrinterSettings& settings,
             const std::string& title, std::string* why);

}  // namespace zd::score

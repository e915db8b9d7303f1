// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sending the score's PDF to a printer through CUPS.
#pragma once

#include <string>

#include "modules/common/cups_connection.h"
#include "store/printer_settings.h"

namespace zd::score {

// Prints the PDF on the settings' printer with its copies and paper.
// Returns the CUPS job number (positive), or 0 with `why` (German, CP437):
// also when the server does not answer in time, keepGoing gives up, or the
// answer names no job by a positive whole number.
int PrintPdf(const std::string& pdfPath, const printer::PrinterSettings& settings,
             const std::string& title, std::string* why, const printer::KeepGoing& keepGoing);

}  // namespace zd::score

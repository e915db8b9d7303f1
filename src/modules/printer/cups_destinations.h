// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printers the machine's CUPS server offers.
#pragma once

#include <string>
#include <vector>

#include "modules/common/cups_connection.h"

namespace zd::printer {

struct Destinations {
  std::vector<std::string> names;  // every queue, as CUPS names them (UTF-8)
  int defaultIndex = -1;           // the default as lp takes it, -1 for none
  std::string why;                 // set when the list is empty: why (CP437)
};

// Asks the CUPS server (the one libcups is set to, normally the local one)
// for its printers: a few seconds to connect and for each answer at most,
// and keepGoing may give up before.
Destinations CupsDestinations(const KeepGoing& keepGoing);

}  // namespace zd::printer

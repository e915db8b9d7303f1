// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printers the machine's CUPS server offers.
#pragma once

#include <string>
#include <vector>

namespace zd::printer {

struct Destinations {
  std::vector<std::string> names;  // as CUPS names them
  int defaultIndex = -1;           // the server's default, -1 for none
  std::string why;                 // set when the list is empty: why (CP437)
};

// Asks the CUPS server (the one libcups is set to, normally the local one)
// for its printers, waiting a few seconds at most.
Destinations CupsDestinations();

}  // namespace zd::printer

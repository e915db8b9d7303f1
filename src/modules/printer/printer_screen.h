// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The printer module's screen: the dialog that chooses printer (from a
// list of every queue the server has), paper, copies and staff size,
// stored in "drucker.gat" on F8.
#pragma once

#include <functional>

#include "modules/common/module.h"
#include "modules/printer/cups_destinations.h"
#include "modules/printer/return_file.h"

namespace zd::printer {

// What the screen asks the machine; tests put fixed answers in place.
struct PrinterDevices {
  std::function<Destinations(const KeepGoing&)> destinations = CupsDestinations;
  ProgramFinder findProgram;
};

// Reads "rueck.dat" (a problem gets its box and the way back to the main
// program), shows its title, runs the dialog and sets app.chainPath to the
// program named there.
void PrinterScreen(ModuleApp& app, const PrinterDevices& devices);

}  // namespace zd::printer

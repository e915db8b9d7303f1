// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ziridavi-drucker ("zivuvevu.pbc"): the printer settings for the score.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "modules/common/command_exports.h"
#include "modules/common/terminal_main.h"
#include "modules/printer/printer_screen.h"

namespace {

// A program of the suite next to this one, when it is a file that can be run.
std::string FindSuiteProgram(const std::string& name) {
  const std::string path = zd::modules::SuiteProgramPath(name);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
  return ::access(path.c_str(), X_OK) == 0 ? path : "";
}

// The usage text (--help).
constexpr const char* kUsage =
    "Aufruf: ziridavi-drucker\n"
    "Wählt den Drucker, das Papier, die Exemplare und die Notengröße für\n"
    "die Noten von ziridavi-grafik und speichert sie in drucker.gat im\n"
    "Liederordner (dem aktuellen Verzeichnis). Braucht ein Terminal.\n"
    "\n"
    "  -h, --help          diesen Text zeigen\n"
    "  -V, --version       die Version zeigen\n"
    "\n"
    "Exit-Status: 0 beendet, 1 Fehler, 128+n Signal n.\n"
    "Mehr in: man ziridavi-drucker\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    return zd::modules::RunCommandLine("ziridavi-drucker", kUsage,
                                       std::vector<std::string>(argv + 1, argv + argc), {});
  }
  zd::printer::PrinterDevices devices;
  devices.findProgram = FindSuiteProgram;
  return zd::modules::RunOnTerminal(
      "ziridavi-drucker", "Druckerparameter",
      [&](zd::ModuleApp& app) { zd::printer::PrinterScreen(app, devices); });
}

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a module on the terminal and goes back to the main program by exec.
#include "modules/common/terminal_main.h"

#include <cstdio>
#include <cstdlib>

#include "cli/command_line.h"
#include "cli/locale_text.h"
#include "modules/common/module.h"
#include "platform/terminal/program_path.h"
#include "platform/terminal/terminal.h"
#include "store/home_lock.h"

namespace zd::modules {

std::string SuiteProgramPath(const std::string& name) {
  const std::string folder = terminal::ProgramDirectory();
  return folder.empty() ? std::string() : folder + "/" + name;
}

int RunOnTerminal(const std::string& moduleName, const std::string& screenTitle,
                  const std::function<void(ModuleApp&)>& screen) {
  // Without the suite's folder there is no way back; a guess could start
  // whatever program called ziridavi lies in the song folder.
  terminal::TerminalOptions options;
  options.programDirectory = terminal::ProgramDirectory();
  if (options.programDirectory.empty()) {
    cli::Print(stderr, moduleName +
                           ": der Programmordner ist nicht zu finden (kein /proc, und gestartet "
                           "ohne vollen Pfad); bitte mit vollem Pfad starten\n");
    return 1;
  }
  std::string why;
  // The same mouse as the main program's, which hands no options over:
  // off inside GNU screen, where it would hold Esc back.
  options.mouse = cli::WantsMouse(cli::MouseChoice::Auto, std::getenv("STY"));
  auto machine = terminal::TerminalMachine::Open(options, &why);
  if (!machine) {
    cli::Print(stderr, moduleName + ": " + why + "\n");
    return 1;
  }
  const std::string mainProgram = options.programDirectory + "/ziridavi";
  const ModuleOutcome outcome = RunModule(machine->platform(), screenTitle, mainProgram, screen);
  if (outcome.chainPath.empty()) {
    machine->Restore();
    if (!outcome.errorReport.empty()) cli::Print(stderr, outcome.errorReport);
    return outcome.exitCode;
  }
  // Chain restores the terminal itself and returns only when it failed; the
  // lock goes with it to the program on the way back.
  const int error =
      machine->platform().dos.Chain(outcome.chainPath, HomeLockDescriptor(outcome.homeLock));
  machine->Restore();
  cli::Print(stderr, moduleName + ": Hauptprogramm " + outcome.chainPath +
                         " nicht startbar, Fehlercode " + std::to_string(error) + "\n");
  return 1;
}

}  // namespace zd::modules

// Runs a module on the terminal and goes back to the main program by exec.
#include "modules/common/terminal_main.h"

#include <cstdio>
#include <cstdlib>

#include "cli/command_line.h"
#include "modules/common/module.h"
#include "platform/terminal/program_path.h"
#include "platform/terminal/terminal.h"

namespace zd::modules {

std::string SuiteProgramPath(const std::string& name) {
  const std::string folder = terminal::ProgramDirectory();
  return (folder.empty() ? std::string(".") : folder) + "/" + name;
}

int RunOnTerminal(const std::string& moduleName, const std::string& screenTitle,
                  const std::function<void(ModuleApp&)>& screen) {
  std::string why;
  // The same mouse as the main program's, which hands no options over:
  // off inside GNU screen, where it would hold Esc back.
  terminal::TerminalOptions options;
  options.mouse = cli::WantsMouse(cli::MouseChoice::Auto, std::getenv("STY"));
  auto machine = terminal::TerminalMachine::Open(options, &why);
  if (!machine) {
    std::fprintf(stderr, "%s: %s\n", moduleName.c_str(), why.c_str());
    return 1;
  }
  const std::string mainProgram = SuiteProgramPath("ziridavi");
  const ModuleOutcome outcome = RunModule(machine->platform(), screenTitle, mainProgram, screen);
  if (outcome.chainPath.empty()) {
    machine->Restore();
    return outcome.exitCode;
  }
  // Chain restores the terminal itself and returns only when it failed.
  const int error = machine->platform().dos.Chain(outcome.chainPath);
  machine->Restore();
  std::fprintf(stderr, "%s: Hauptprogramm %s nicht startbar, Fehlercode %d\n", moduleName.c_str(),
               outcome.chainPath.c_str(), error);
  return 1;
}

}  // namespace zd::modules

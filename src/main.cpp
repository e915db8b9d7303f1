// Starts the program on the real terminal and ends with its exit code, or
// hands over to a chained module.
#include <cstdio>
#include <string>

#include "platform/terminal/terminal.h"
#include "shell/program.h"

int main() {
  std::string why;
  auto machine = zd::terminal::TerminalMachine::Open(&why);
  if (!machine) {
    std::fprintf(stderr, "ziridavi: %s\n", why.c_str());
    return 1;
  }
  // A chain to a module happens inside; the program comes back from it only
  // when the module could not be started.
  const zd::Outcome outcome = zd::RunProgram(machine->platform());
  machine->Restore();
  if (!outcome.errorReport.empty()) std::fputs(outcome.errorReport.c_str(), stderr);
  return outcome.exitCode;
}

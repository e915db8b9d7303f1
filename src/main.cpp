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
  const zd::Outcome outcome = zd::RunProgram(machine->platform());
  if (!outcome.chainPath.empty()) {
    // Chain restores the terminal itself and returns only when it failed.
    const int error = machine->platform().dos.Chain(outcome.chainPath);
    machine->Restore();
    std::fprintf(stderr, "  Fehler aufgetreten ! \n   Fehlercode :   %d \n", error);
    return 1;
  }
  machine->Restore();
  if (!outcome.errorReport.empty()) std::fputs(outcome.errorReport.c_str(), stderr);
  return outcome.exitCode;
}

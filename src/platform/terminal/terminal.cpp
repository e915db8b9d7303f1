// PLACEHOLDER until written.
#include "platform/terminal/terminal.h"

namespace zd::terminal {

std::unique_ptr<TerminalMachine> TerminalMachine::Open(std::string* why) {
  *why = "no terminal backend yet";
  return nullptr;
}

}  // namespace zd::terminal

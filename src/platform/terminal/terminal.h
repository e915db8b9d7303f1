// The real machine: a terminal driven through ncursesw, tones through ALSA or
// the terminal bell, and the Linux process as DOS.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace zd::terminal {

class TerminalMachine {
 public:
  virtual ~TerminalMachine() = default;
  // Sets the terminal up for the program. Returns nullptr, with the reason
  // in *why, when standard input and output are not a terminal.
  static std::unique_ptr<TerminalMachine> Open(std::string* why);
  virtual Platform& platform() = 0;
  // Gives the terminal back as it was; safe to call more than once.
  virtual void Restore() = 0;
};

}  // namespace zd::terminal

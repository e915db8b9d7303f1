// Where the running program lies, so that it finds the programs that came
// with it next to itself, as built or as installed, never through PATH.
#pragma once

#include <string>

namespace zd::terminal {

// The folder of the running executable (from /proc/self/exe); "" when the
// system does not tell.
std::string ProgramDirectory();

}  // namespace zd::terminal

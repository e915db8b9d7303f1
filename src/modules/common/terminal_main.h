// A module's main on the real terminal.
#pragma once

#include <functional>
#include <string>

#include "modules/common/module.h"

namespace zd::modules {

// The program of this suite called `name`, next to the running executable
// (as built or installed); never looked up in PATH.
std::string SuiteProgramPath(const std::string& name);

// Opens the terminal, runs the module (RunModule) and then replaces this
// process by the main program "ziridavi" next to the module's executable,
// in the same directory and without arguments. Returns only when that is not
// possible: the exit code, after a one-line message on standard error.
int RunOnTerminal(const std::string& moduleName, const std::string& screenTitle,
                  const std::function<void(ModuleApp&)>& screen);

}  // namespace zd::modules

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A module's main on the real terminal.
#pragma once

#include <functional>
#include <string>

#include "modules/common/module.h"

namespace zd::modules {

// The program of this suite called `name`, next to the running executable
// (as built or installed); never looked up in PATH nor in the current
// folder. "" when the system cannot tell where the executable lies.
std::string SuiteProgramPath(const std::string& name);

// Opens the terminal, runs the module (RunModule) and then replaces this
// process by the main program "ziridavi" next to the module's executable,
// in the same directory and without arguments, handing on the folder's
// lock. Returns only when that is not possible (the module's folder cannot
// be told, another program holds the song folder, the main program cannot
// be started): the exit code, after a message on standard error.
int RunOnTerminal(const std::string& moduleName, const std::string& screenTitle,
                  const std::function<void(ModuleApp&)>& screen);

}  // namespace zd::modules

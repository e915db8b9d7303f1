// The end of every run-time error: the error box, then the end of the program.
#pragma once

#include "shell/globals.h"

namespace zd {

// Shows the error box for the error number and prepares the end of the
// program (exit code and the report for standard error).
void ShowRunTimeError(App& app, int errorNumber);

}  // namespace zd

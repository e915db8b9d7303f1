// The screen of a module whose own work is still to come: it says so
// plainly in a box and goes back to the main program.
#pragma once

#include <string>

#include "shell/globals.h"

namespace zd::modules {

// Shows `line1` and `line2` (CP437) in a box titled `title`; returns after Ok.
void ShowNotYetBox(App& app, const std::string& title, const std::string& line1,
                   const std::string& line2);

}  // namespace zd::modules

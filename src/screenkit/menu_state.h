// The menu bar's working state, kept inside the kit.
#pragma once

#include <string>
#include <vector>

namespace zd {

struct MenuState {};

}  // namespace zd

// The open dialog's working state, kept inside the kit.
#pragma once

#include <string>
#include <vector>

namespace zd {

struct DialogState {};

}  // namespace zd

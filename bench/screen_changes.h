// What a key changes on the screen, found by running the same keys on the
// headless machine: the yardstick for the bytes a terminal receives.
#pragma once

#include <string>
#include <vector>

namespace zd::bench {

struct ScreenChange {
  int cells = 0;       // cells whose character or colour changed
  int glyphBytes = 0;  // the UTF-8 bytes of those cells' characters
};

// One entry per key name (tmux names, "M-d", "click:ROW,COL", or text).
std::vector<ScreenChange> HeadlessChanges(const std::vector<std::string>& keyNames);

}  // namespace zd::bench

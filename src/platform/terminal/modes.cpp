// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The registry of switched-on terminal modes and their undo.
#include "platform/terminal/modes.h"

#include <unistd.h>

#include <cerrno>

namespace zd::terminal {

void WriteOut(std::string_view bytes, int fd) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nobody is left to see it
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TerminalModes::Enable(std::string_view on, std::string_view off) {
  modes_.push_back({std::string(on), std::string(off)});
  WriteOut(on);
  active_ = true;
}

void TerminalModes::DisableAll() {
  if (!active_) return;
  active_ = false;
  WriteOut(UndoBytes());
}

void TerminalModes::EnableAll() {
  // Sent even when they should still be on: a shell may have switched some
  // off (zsh does with bracketed paste) while we were stopped.
  active_ = true;
  std::string bytes;
  for (const Mode& mode : modes_) bytes += mode.on;
  WriteOut(bytes);
}

std::string TerminalModes::UndoBytes() const {
  std::string bytes;
  for (auto it = modes_.rbegin(); it != modes_.rend(); ++it) bytes += it->off;
  return bytes;
}

}  // namespace zd::terminal

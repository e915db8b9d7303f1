// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Terminal modes the program switches on, each with the bytes that switch
// it off again, so that one routine can undo them all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zd::terminal {

// Writes all bytes to the file descriptor (standard output unless named),
// going on after interruptions.
void WriteOut(std::string_view bytes, int fd = 1);

class TerminalModes {
 public:
  // Switches a mode on now and keeps how to switch it off.
  void Enable(std::string_view on, std::string_view off);
  // Switches every mode off, the last one switched on first. Does nothing
  // when they are off already.
  void DisableAll();
  // Switches the same modes on again (after a stop).
  void EnableAll();
  bool Active() const { return active_; }
  // The bytes DisableAll() writes.
  std::string UndoBytes() const;

 private:
  struct Mode {
    std::string on;
    std::string off;
  };
  std::vector<Mode> modes_;
  bool active_ = false;
};

}  // namespace zd::terminal

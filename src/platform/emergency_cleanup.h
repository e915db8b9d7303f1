// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What must not outlive the process however it ends: the helpers it
// started, its temporary folders, the named files of writers not yet done.
// The crash handler and an ending that cannot wait any longer clean up
// through here, where no destructor runs any more; everything a handler
// reads is plain data in fixed tables.
#pragma once

#include <string>

namespace zd {

// Notes a clean-up step that is async-signal-safe (up to 8); the steps run
// in the order noted.
void AddEmergencyStep(void (*step)());

// A temporary folder of the process (the engraving's), removed with the
// files in it. Returns its slot, or -1 when none is free.
int NoteTemporaryFolder(const std::string& path);
void ForgetTemporaryFolder(int slot);

// Kills the child groups (child_groups.h), so that nothing writes into the
// folders any more, removes the folders noted and runs the steps. Only
// async-signal-safe calls: for a signal handler that ends the process.
void RunEmergencyCleanup();

// The same folder as a value that notes it for its lifetime.
class NotedTemporaryFolder {
 public:
  explicit NotedTemporaryFolder(const std::string& path) : slot_(NoteTemporaryFolder(path)) {}
  ~NotedTemporaryFolder() { ForgetTemporaryFolder(slot_); }
  NotedTemporaryFolder(const NotedTemporaryFolder&) = delete;
  NotedTemporaryFolder& operator=(const NotedTemporaryFolder&) = delete;

 private:
  int slot_;
};

}  // namespace zd

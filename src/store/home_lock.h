// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song folder taken by one program at a time. The lock is handed on to
// the program that takes this one's place (a module, or the main program
// again), so that no other program slips in between.
#pragma once

#include <memory>
#include <string>

namespace zd {

// What a program that finds the folder taken tells the user.
inline constexpr const char* kHomeDirectoryInUse =
    "ziridavi läuft in diesem Ordner bereits.\n"
    "Ein zweites Programm würde die Lieder des ersten überschreiben.\n";

// Takes the home directory for this program while the handle is held (an
// advisory lock on the directory): two programs on one folder would
// overwrite each other's changes. A lock the program that started this
// one handed on (the descriptor named by kHeldLockVariable, platform.h) is
// taken over. Null when another program holds it.
std::shared_ptr<void> LockHomeDirectory(const std::string& homeDirectory);

// The open descriptor that holds the lock, to hand on; -1 for none (a
// folder that cannot be locked).
int HomeLockDescriptor(const std::shared_ptr<void>& lock);

}  // namespace zd

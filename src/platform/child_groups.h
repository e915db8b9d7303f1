// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The process groups of programs the suite has started and that must not
// outlive it: a crash of the program kills them on its way out, where no
// destructor runs any more.
#pragma once

#include <sys/types.h>

namespace zd {

// Notes a running child's process group; Forget it once the child is reaped.
void RememberChildGroup(pid_t group);
void ForgetChildGroup(pid_t group);

// SIGKILL to every group noted. Only async-signal-safe calls: for the crash
// handler.
void KillChildGroups();

}  // namespace zd

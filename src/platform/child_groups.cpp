// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A fixed table of plain words, since a signal handler reads it at any time.
#include "platform/child_groups.h"

#include <signal.h>

#include <atomic>

namespace zd {
namespace {

// The suite runs one helper at a time (LilyPond); a few slots spare.
constexpr int kSlots = 8;
std::atomic<pid_t> groups[kSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free);

}  // namespace

void RememberChildGroup(pid_t group) {
  for (std::atomic<pid_t>& slot : groups) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, group)) return;
  }
}

void ForgetChildGroup(pid_t group) {
  for (std::atomic<pid_t>& slot : groups) {
    pid_t mine = group;
    if (slot.compare_exchange_strong(mine, 0)) return;
  }
}

void KillChildGroups() {
  for (std::atomic<pid_t>& slot : groups) {
    const pid_t group = slot.load();
    if (group > 0) ::kill(-group, SIGKILL);
  }
}

}  // namespace zd

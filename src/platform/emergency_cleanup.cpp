// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fixed tables a signal handler may read at any time, and a folder removal
// made of system calls only (no readdir, no allocation).
#include "platform/emergency_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>

#include "platform/child_groups.h"

namespace zd {
namespace {

constexpr int kSlots = 8;

std::atomic<void (*)()> steps[kSlots];

struct FolderSlot {
  std::atomic<bool> used{false};
  char path[PATH_MAX] = {};
};
FolderSlot folders[kSlots];

// The entries of the folder open at `fd` unlinked, as far as the kernel
// lists them; what is a folder itself stays.
void UnlinkEntries(int fd) {
  alignas(8) char buffer[4096];
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n <= 0) return;
    for (long at = 0; at < n;) {
      struct Entry {
        ino64_t inode;
        off64_t next;
        unsigned short length;
        unsigned char type;
        char name[1];
      };
      const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
      const char* name = entry->name;
      const bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
      if (!dots) ::unlinkat(fd, name, 0);
      at += entry->length;
    }
  }
}

void RemoveFolder(const char* path) {
  // A helper killed a moment ago may still have made a file meanwhile.
  for (int pass = 0; pass < 3; ++pass) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    UnlinkEntries(fd);
    ::close(fd);
    if (::rmdir(path) == 0 || errno != ENOTEMPTY) return;
  }
}

}  // namespace

void AddEmergencyStep(void (*step)()) {
  for (std::atomic<void (*)()>& slot : steps) {
    void (*empty)() = nullptr;
    if (slot.load() == step) return;
    if (slot.compare_exchange_strong(empty, step)) return;
  }
}

int NoteTemporaryFolder(const std::string& path) {
  if (path.empty() || path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    FolderSlot& slot = folders[i];
    bool free = false;
    if (!slot.used.compare_exchange_strong(free, true)) continue;
    // Taken but not yet filled: a handler reading it now sees an empty path.
    slot.path[0] = '\0';
    std::copy(path.begin() + 1, path.end(), slot.path + 1);
    slot.path[path.size()] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.path[0] = path[0];
    return i;
  }
  return -1;
}

void ForgetTemporaryFolder(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  folders[slot].path[0] = '\0';
  folders[slot].used.store(false);
}

void RunEmergencyCleanup() {
  KillChildGroups();
  for (FolderSlot& slot : folders) {
    if (slot.used.load() && slot.path[0] != '\0') RemoveFolder(slot.path);
  }
  for (std::atomic<void (*)()>& slot : steps) {
    if (void (*step)() = slot.load()) step();
  }
}

}  // namespace zd

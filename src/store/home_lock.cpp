// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song folder's lock: taken, or taken over from the program this one
// replaced.
#include "store/home_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/platform.h"

namespace zd {
namespace {

std::shared_ptr<void> Holding(int fd) {
  return std::shared_ptr<void>(new int(fd), [](void* held) {
    ::close(*static_cast<int*>(held));
    delete static_cast<int*>(held);
  });
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The descriptor the variable names, -1 when it names none.
int NamedDescriptor(const char* text) {
  if (text == nullptr || *text < '0' || *text > '9') return -1;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  return *end == '\0' && fd <= 1 << 20 ? static_cast<int>(fd) : -1;
}

// Outcome of looking at a handed-on lock.
enum class Inherited { None, Held, Taken };

// Takes over the lock on `folder` handed on in the descriptor the
// environment names. The variable is used up: nothing this program starts
// sees it.
Inherited TakeOver(const std::string& folder, int* held) {
  const int fd = NamedDescriptor(std::getenv(kHeldLockVariable));
  ::unsetenv(kHeldLockVariable);
  struct stat named {};
  struct stat home {};
  if (fd < 0 || ::fstat(fd, &named) != 0 || !S_ISDIR(named.st_mode)) return Inherited::None;
  if (::stat(folder.c_str(), &home) != 0 || !SameFile(named, home)) {
    // A lock on another folder is not ours to keep.
    ::close(fd);
    return Inherited::None;
  }
  // The lock belongs to the open description: asking again through it
  // succeeds where the previous program held it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return errno == EWOULDBLOCK ? Inherited::Taken : Inherited::None;
  }
  // Programs this one starts (LilyPond) must not keep the folder taken.
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  *held = fd;
  return Inherited::Held;
}

}  // namespace

std::shared_ptr<void> LockHomeDirectory(const std::string& homeDirectory) {
  const std::string folder = homeDirectory.empty() ? "/" : homeDirectory;
  int inherited = -1;
  switch (TakeOver(folder, &inherited)) {
    case Inherited::Held:
      return Holding(inherited);
    case Inherited::Taken:
      return nullptr;
    case Inherited::None:
      break;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened will fail the first file operation with
  // its proper error; one that cannot be locked (no locks on a network
  // file system) is used as the program always did.
  if (fd < 0) return std::make_shared<int>(-1);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return nullptr;
  }
  return Holding(fd);
}

int HomeLockDescriptor(const std::shared_ptr<void>& lock) {
  return lock ? *static_cast<const int*>(lock.get()) : -1;
}

}  // namespace zd

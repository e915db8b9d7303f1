// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Linux process seen as DOS.
#include "platform/terminal/terminal_dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace zd::terminal {

int CountryFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value && *value) return std::strncmp(value, "de", 2) == 0 ? 49 : 1;
  }
  return 1;
}

int StartError(int error) {
  return ErrorNumberOf(error, ErrnoUse::Start);
}

std::string TerminalDos::CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

int TerminalDos::CountryCode() {
  return CountryFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

int TerminalDos::CheckModule(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return StartError(errno);
  if (!S_ISREG(st.st_mode)) return kPermissionDenied;
  if (access(path.c_str(), X_OK) != 0) return StartError(errno);
  if (!StartsAsALinuxProgram(path)) return kPermissionDenied;
  return 0;
}

bool TerminalDos::FolderModulesAllowed() {
  const char* value = std::getenv(kFolderModulesVariable);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

int TerminalDos::Chain(const std::string& path, int heldLock) {
  // The next program's environment: ours, the lock's descriptor named in
  // it. Built aside rather than set, so that no other thread's reading of
  // the environment meets a change.
  const std::string lockSetting = std::string(kHeldLockVariable) + "=" + std::to_string(heldLock);
  const std::string prefix = std::string(kHeldLockVariable) + "=";
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) environment.push_back(*entry);
  }
  if (heldLock >= 0) environment.push_back(const_cast<char*>(lockSetting.c_str()));
  environment.push_back(nullptr);
  if (restore_) restore_();
  // The descriptor stays open across the exec, and with it the lock.
  const int flags = heldLock >= 0 ? fcntl(heldLock, F_GETFD) : -1;
  if (flags >= 0) fcntl(heldLock, F_SETFD, flags & ~FD_CLOEXEC);
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  char* const argv[] = {name.data(), nullptr};
  execve(name.data(), argv, environment.data());
  const int error = StartError(errno);
  if (flags >= 0) fcntl(heldLock, F_SETFD, flags);
  if (retake_) retake_();
  return error;
}

}  // namespace zd::terminal

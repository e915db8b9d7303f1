// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The running executable's folder, from the kernel's link or, without
// /proc, from the path the program was started by.
#include "platform/terminal/program_path.h"

#include <errno.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace zd::terminal {
namespace {

std::string Folder(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : file.substr(0, slash);
}

std::string ReadLink(const char* link) {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink(link, buffer.data(), buffer.size());
    if (n <= 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(n));
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The folder of the regular file at path with every link on the way
// resolved: a module name in a song folder is often a link to the
// installed module, and its folder is the installed one.
std::string RealFolder(const char* path) {
  if (path == nullptr || *path == '\0') return {};
  char real[PATH_MAX];
  if (realpath(path, real) == nullptr) return {};
  struct stat st {};
  if (stat(real, &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return Folder(real);
}

}  // namespace

std::string ProgramDirectoryFrom(const char* selfLink, const char* startPath, const char* argv0) {
  if (selfLink != nullptr) {
    const std::string self = ReadLink(selfLink);
    if (!self.empty() && self[0] == '/') return Folder(self);
  }
  if (std::string folder = RealFolder(startPath); !folder.empty()) return folder;
  // A name without a folder in argv[0] says nothing of where the program
  // lies (a shell found it in PATH); read against the current folder it
  // would find whatever lies there.
  if (argv0 != nullptr && argv0[0] == '/') return RealFolder(argv0);
  return {};
}

std::string ProgramDirectory() {
  const auto startPath = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  return ProgramDirectoryFrom("/proc/self/exe", startPath, program_invocation_name);
}

}  // namespace zd::terminal

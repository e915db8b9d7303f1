// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The set-up of a song folder for the companion modules.
#include "cli/module_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "store/module_names.h"

namespace zd::cli {
namespace {

// The set-up links exactly the names the menu starts.
static_assert(std::string_view(kModuleLinks[0].name) == kGraphicsModule);
static_assert(std::string_view(kModuleLinks[1].name) == kSoundModule);
static_assert(std::string_view(kModuleLinks[2].name) == kPrinterModule);
static_assert(std::string_view(kModuleLinks[0].program) == kGraphicsProgramName);
static_assert(std::string_view(kModuleLinks[1].program) == kSoundProgramName);
static_assert(std::string_view(kModuleLinks[2].program) == kPrinterProgramName);

// True when something of that name exists, a dangling link included.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The target of the link at path, "" when it is none.
std::string LinkTarget(const std::string& path) {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

SetupResult SetUpModules(const std::string& dir, const std::string& programDir) {
  SetupResult result;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (!std::filesystem::is_directory(dir)) {
    if (Exists(dir)) {
      result.exitCode = 2;
      result.error = dir + ": ist kein Verzeichnis";
    } else {
      result.exitCode = 1;
      result.error = dir + ": Verzeichnis kann nicht angelegt werden (" + error.message() + ")";
    }
    return result;
  }
  for (const ModuleLink& module : kModuleLinks) {
    const std::string link = (std::filesystem::path(dir) / module.name).string();
    const std::string target = (std::filesystem::path(programDir) / module.program).string();
    if (Exists(link)) {
      if (LinkTarget(link) == target) {
        result.report += link + ": schon verknüpft mit " + target + "\n";
      } else {
        result.report += link + ": vorhanden, bleibt wie es ist\n";
      }
      continue;
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
      result.exitCode = 1;
      result.error = link + ": Verknüpfung nicht möglich (" + std::strerror(errno) + ")";
      return result;
    }
    result.report += link + " -> " + target;
    result.report += access(target.c_str(), X_OK) == 0 ? "\n" : " (Programm fehlt noch)\n";
  }
  return result;
}

}  // namespace zd::cli

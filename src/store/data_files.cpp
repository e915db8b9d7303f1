// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Telling the data files' names from others.
#include "store/data_files.h"

#include <cstring>

#include "store/additions.h"

namespace zd {
namespace {

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char c =
        tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != ending[i]) return false;
  }
  return true;
}

}  // namespace

bool IsDataFileName(std::string_view name) {
  // A song's additions ("*.zus"): no record file, but the song's all the same.
  if (EndsWithNoCase(name, kAdditionsExtension)) return true;
  for (const DataFile& file : kDataFiles) {
    if (file.ownExtension) {
      if (EndsWithNoCase(name, file.extension)) return true;
    } else if (name.size() == std::strlen(file.base) + std::strlen(file.extension) &&
               EndsWithNoCase(name, file.FileName())) {
      return true;
    }
  }
  return false;
}

}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the archive tests share: reaching the two "Datei" commands, writing
// archives and song files, and looking at the screen and the home directory.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/scenario.h"

namespace zd::testing {

class SongsScenario : public Scenario {
 public:
  // Public, so that the answers kept in a test's table of cases can press keys.
  using Scenario::Click;
  using Scenario::Key;
  using Scenario::Keys;
  using Scenario::Type;

 protected:
  // "Datei" -> "Lied hinzufügen" and "Datei" -> "vorhandene bearbeiten".
  void OpenNewSong() { Keys(keys::AltKey('d'), keys::CharKey('l')); }
  void OpenBrowser() { Keys(keys::AltKey('d'), keys::CharKey('v')); }
  // Both dialogs of a new song, each left with the key of its first button.
  void AddSong(const std::string& name, const std::string& text) {
    OpenNewSong();
    Type(name);
    Key(keys::kF8);
    Type(text);
    Key(keys::kF8);
  }

  // One archive record as stored: name and text blank-filled (UTF-8 in).
  static std::string Entry(const std::string& name, const std::string& text) {
    std::string entry = Cp437(name);
    entry.resize(8, ' ');
    std::string field = Cp437(text);
    field.resize(40, ' ');
    return entry + field;
  }
  static std::string Removed() { return Entry("0", ""); }
  void WriteArchive(const std::vector<std::pair<std::string, std::string>>& entries) const {
    std::string bytes;
    for (const auto& [name, text] : entries) bytes += Entry(name, text);
    WriteFile("liedarch.gat", bytes);
  }
  // A song file with one fingering in it.
  void WriteSongWithFingering(const std::string& name) const {
    WriteFile(name + ".git", SongRecord());
  }
  // Note 1 on position 7, a quarter: 36 bytes.
  static std::string SongRecord() {
    return std::string(" 7 ") + " 0  0  0  0 " + "     " + "1/4 " + " 1 0 0 0 0" + " 3";
  }

  // The names of everything in the home directory.
  std::set<std::string> HomeFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
};

}  // namespace zd::testing

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the editor's unit tests share: a program state over the headless
// machine in a fresh home directory, and song-file records written out
// field by field.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/headless/headless.h"
#include "program/app.h"
#include "screenkit/kit.h"
#include "store/fingering_table.h"

namespace zd::testing {

// A number field as the song file holds it: leading blank, blank-filled.
inline std::string Num(int value, std::size_t width) {
  std::string field = " " + std::to_string(value);
  field.resize(width, ' ');
  return field;
}

// One 36-byte record of a song file.
inline std::string Rec(std::array<int, 5> positions, const std::string& signs = "     ",
                       const std::string& duration = "    ", std::array<int, 5> kinds = {},
                       int durationKind = 0) {
  std::string record;
  for (const int p : positions) record += Num(p, 3);
  record += signs + duration;
  for (const int k : kinds) record += Num(k, 2);
  return record + Num(durationKind, 2);
}

class EditorState : public ::testing::Test {
 protected:
  EditorState()
      : home(MakeHome()), machine(home), kit(machine.platform), app(machine.platform, kit) {
    app.homeDirectory = home;
    app.currentSongName = "lied";
    app.fingeringTable.assign(kTableEntries, FingeringEntry{});
  }
  ~EditorState() override { std::filesystem::remove_all(home); }

  static std::string MakeHome() {
    char pattern[] = "/tmp/ziridavi-editor-XXXXXX";
    return mkdtemp(pattern);
  }
  std::string SongPath() const { return home + "/lied.git"; }
  void WriteSong(const std::string& bytes) const {
    std::ofstream(SongPath(), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Song() const {
    std::ifstream in(SongPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Record k (from 1) of the song file as it is on disk.
  std::string SongRecord(int k) const {
    return Song().substr(static_cast<std::size_t>(k - 1) * 36, 36);
  }
  FingeringEntry& Entry(int k) { return app.fingeringTable[static_cast<std::size_t>(k)]; }
  int Beeps() const { return machine.speaker.BeepCount(); }

  std::string home;
  headless::HeadlessMachine machine;
  Kit kit;
  App app;
};

}  // namespace zd::testing

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A module run on the headless machine in a fresh home directory, with
// helpers to lay out the data files a module reads.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "modules/common/module.h"
#include "store/fingering_table.h"
#include "support/scenario.h"

namespace zd::testing {

class ModuleScenario : public Scenario {
 protected:
  static constexpr const char* kMainProgram = "/opt/suite/ziridavi";

  // Runs `screen` as a module until it ends or the script is used up.
  // Returns true when it ended by itself.
  bool RunScreen(const std::function<void(ModuleApp&)>& screen) {
    // The last run's outcome still holds the folder's lock.
    moduleOutcome = {};
    try {
      moduleOutcome = modules::RunModule(machine->platform, "Modul", kMainProgram, screen);
      return true;
    } catch (const headless::ScriptEnded&) {
      return false;
    }
  }

  // "aktlied.gat" naming the song (and a text), as the archive browser writes it.
  void CurrentSong(const std::string& name, const std::string& text = "ein Lied") {
    WriteFile("aktlied.gat", SongEntry{name, text}.Encode());
  }
  // name.git with the fingerings, each "positions/signs/duration": up to five
  // positions, their signs, the duration text, e.g. {{21, 15}, {" ", "#"}, "1/4"}.
 public:
  struct Griff {
    std::vector<int> positions;
    std::vector<std::string> signs;
    std::string duration;
  };

 protected:
  static std::string SongBytes(const std::vector<Griff>& griffe) {
    std::string bytes;
    for (const Griff& g : griffe) {
      FingeringEntry e;
      for (std::size_t i = 0; i < g.positions.size(); ++i) e.position[i] = g.positions[i];
      for (std::size_t i = 0; i < 5; ++i) e.sign[i] = i < g.signs.size() ? g.signs[i] : " ";
      e.durationText = g.duration;
      bytes += EncodeEntry(e);
    }
    return bytes;
  }
  void Song(const std::string& name, const std::vector<Griff>& griffe) {
    WriteFile(name + ".git", SongBytes(griffe));
  }

  // The current song read as a module reads it at its start, which must
  // find nothing wrong with it.
  modules::ModuleSong ReadCurrentSong() {
    modules::ModuleSong song;
    EXPECT_TRUE(
        RunScreen([&](ModuleApp& app) { EXPECT_FALSE(modules::ReadModuleSong(app, song)); }));
    return song;
  }
  // "lied" with these fingerings and text made the current song, and read.
  modules::ModuleSong Read(const std::vector<Griff>& griffe, const std::string& text = "Lied") {
    CurrentSong("lied", text);
    Song("lied", griffe);
    return ReadCurrentSong();
  }

  // LilyPond's musicxml2ly run in the home directory on lied.musicxml,
  // writing import.ly: whether it exited with 0, and its messages.
  struct Musicxml2lyRun {
    bool ok;
    std::string log;
  };
  Musicxml2lyRun RunMusicxml2ly() const {
    const std::string command =
        "cd '" + home + "' && musicxml2ly --output=import.ly lied.musicxml > log.txt 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, ReadFile("log.txt")};
  }

  // Every file of the home directory with its bytes (a folder as "(folder)").
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(home)) {
      const std::string name = e.path().filename().string();
      files[name] = e.is_directory() ? "(folder)" : ReadFile(name);
    }
    return files;
  }

  modules::ModuleOutcome moduleOutcome;
};

}  // namespace zd::testing

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the whole program on the headless machine in a fresh home directory,
// driven by a key script, and lets a test look at the screen, tones and files.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "shell/program.h"

namespace zd::testing {

class Scenario : public ::testing::Test {
 protected:
  Scenario() {
    char pattern[] = "/tmp/ziridavi-test-XXXXXX";
    home = mkdtemp(pattern);
    machine.emplace(home);
  }
  ~Scenario() override { std::filesystem::remove_all(home); }
  // An empty home directory and a new machine on it, for the next case of
  // a table.
  void FreshHome() {
    std::filesystem::remove_all(home);
    std::filesystem::create_directory(home);
    machine.emplace(home);
  }

  headless::HeadlessMachine& m() { return *machine; }
  headless::HeadlessScreen& screen() { return machine->screen; }
  headless::HeadlessInput& input() { return machine->input; }

  void Key(uint16_t key) { input().Key(key); }
  template <typename... K>
  void Keys(K... k) {
    (Key(static_cast<uint16_t>(k)), ...);
  }
  // Types UTF-8 text as CP437 characters.
  void Type(const std::string& utf8) { input().Type(Cp437(utf8)); }
  void Click(int row, int col) { input().Click(row, col); }
  void DoubleClick(int row, int col) { input().DoubleClick(row, col); }
  // Lets enough time pass that the next click is a gesture of its own.
  void Pause() { input().Advance(20); }

  // Runs the program until it ends or the script is used up. Returns true
  // when the program ended by itself.
  bool Run() {
    try {
      outcome = RunProgram(machine->platform);
      return true;
    } catch (const headless::ScriptEnded&) {
      return false;
    }
  }

  // Screen text as UTF-8, for readable expectations.
  std::string Text(int row, int col, int count) const {
    return Cp437ToUtf8(machine->screen.Text(row, col, count));
  }
  uint8_t Attr(int row, int col) const { return machine->screen.Attr(row, col); }
  bool RowHas(int row, const std::string& utf8) const {
    return Text(row, 1, 80).find(utf8) != std::string::npos;
  }
  bool ScreenHas(const std::string& utf8) const {
    for (int row = 1; row <= 25; ++row) {
      if (RowHas(row, utf8)) return true;
    }
    return false;
  }
  int Beeps() const { return machine->speaker.BeepCount(); }
  int Tones(int hertz) const { return machine->speaker.ToneCount(hertz); }

  std::string Path(const std::string& name) const { return home + "/" + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  std::string home;
  std::optional<headless::HeadlessMachine> machine;
  Outcome outcome;
};

}  // namespace zd::testing

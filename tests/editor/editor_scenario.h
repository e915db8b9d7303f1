// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the editor's scenario tests share: a current song, reaching the
// editor from the menu, and the keys that pick positions and apply choices.
#pragma once

#include <string>

#include "editor/staff.h"
#include "editor_fixture.h"
#include "support/scenario.h"

namespace zd::testing {

class EditorScenario : public Scenario {
 protected:
  // "aktlied.gat" naming the song, so that the editor opens on it.
  void SetCurrentSong(const std::string& name = "lied") {
    std::string record = name;
    record.resize(8, ' ');
    WriteFile("aktlied.gat", record + std::string(40, ' '));
  }
  void WriteSong(const std::string& bytes, const std::string& name = "lied") {
    WriteFile(name + ".git", bytes);
  }
  std::string Song(const std::string& name = "lied") const { return ReadFile(name + ".git"); }
  std::string SongRecord(int k) const {
    return Song().substr(static_cast<std::size_t>(k - 1) * 36, 36);
  }
  void OpenEditor() { Key(keys::AltKey('e')); }
  // Replaces the proposal in "Griff-Nr. :" and runs the command.
  void Command(const std::string& number, uint16_t key) {
    Type(number);
    Key(key);
  }
  // From the list opened at line `from`, picks line `to`.
  void Pick(int from, int to) {
    for (int i = from; i < to; ++i) Key(keys::kDown);
    for (int i = from; i > to; --i) Key(keys::kUp);
    Key(keys::kEnter);
  }
  // Staff line p with the cell, as the screen shows it (34 characters).
  static std::string Shown(int p, const std::string& cell = "") {
    return Cp437ToUtf8(StaffLine(p, cell).substr(0, kStaffWidth));
  }
  static std::string Head(const std::string& sign = "") { return sign + "\x11\x10"; }

  // The number proposed in "Griff-Nr. :".
  std::string Field() const { return Text(10, 20, 4); }
  std::string Header() const { return Text(6, 9, 33); }
};

}  // namespace zd::testing

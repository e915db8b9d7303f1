// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key table of the scripts.
#include "support/key_names.h"

#include <cstdio>
#include <map>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace zd::testing {

// Turns one key name from a script into input. The table is tried first, then Alt with a single
// character, then a mouse click, and whatever fits none of these is typed as text, so a misspelt
// key name ends up as its letters.
void AddNamedKey(headless::HeadlessInput& input, const std::string& name) {
  static const std::map<std::string, uint16_t> kNamed = {
      {"Enter", keys::kEnter},
      {"Esc", keys::kEsc},
      {"Escape", keys::kEsc},
      {"Tab", keys::kTab},
      {"BTab", keys::kShiftTab},
      {"BSpace", keys::kBackspace},
      {"Space", keys::kSpace},
      {"Up", keys::kUp},
      {"Down", keys::kDown},
      {"Right", keys::kRight},
      {"Left", keys::kLeft},
      {"Home", keys::kHome},
      {"End", keys::kEnd},
      {"PgUp", keys::kPgUp},
      {"PgDn", keys::kPgDn},
      {"Ins", keys::kIns},
      {"Del", keys::kDel},
      {"F1", keys::kF1},
      {"F2", keys::kF2},
      {"F3", keys::kF3},
      {"F4", keys::kF4},
      {"F5", keys::kF5},
      {"F6", keys::kF6},
      {"F7", keys::kF7},
      {"F8", keys::kF8},
      {"F9", keys::kF9},
      {"F10", keys::kF10},
      {"M-BSpace", keys::kAltBackspace},
      {"S-Left", keys::kShiftLeft},
      {"S-Right", keys::kShiftRight},
  };
  if (const auto it = kNamed.find(name); it != kNamed.end()) {
    input.Key(it->second);
    return;
  }
  // The size counts bytes: "M-d" is Alt+d, but a UTF-8 umlaut makes four and is typed.
  if (name.size() == 3 && name[0] == 'M' && name[1] == '-') {
    input.Key(keys::AltKey(static_cast<uint8_t>(name[2])));
    return;
  }
  int row = 0;
  int col = 0;
  // Both numbers must be read: "click:5,12" clicks row 5, column 12, while "click:5" yields one
  // and is typed.
  if (std::sscanf(name.c_str(), "click:%d,%d", &row, &col) == 2) {
    input.Click(row, col);
    return;
  }
  input.Type(Cp437(name));
}

}  // namespace zd::testing

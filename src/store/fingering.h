// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One fingering: up to five notes and a duration, as the program holds it
// and as a record of a song file (".git") holds it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zd {

inline constexpr int kFingeringCapacity = 1000;

struct FingeringEntry {
  std::array<int, 5> position{};      // 0 = note not in use, else 1..28
  std::array<std::string, 5> sign{};  // "", " ", "#" or "b"
  std::array<int, 5> kind{};          // 0 never chosen, 1 normal, 2 #, 3 b
  std::string durationText;           // "1/1" ... "1/32", as held
  int durationKind = 0;               // 0 never chosen, 1 = 1/1 ... 6 = 1/32

  bool InUse() const {
    return position[0] + position[1] + position[2] + position[3] + position[4] > 0;
  }
  void Clear() { *this = FingeringEntry{}; }

  // The record: five positions (3 characters each), five signs (1 each),
  // the duration text (4), five kinds and the duration kind (2 each).
  static constexpr int kLength = 36;
  static FingeringEntry Decode(std::string_view record);
  // A number too wide for its field with the leading blank (only a file
  // made elsewhere holds such, say "100" as a position) is written without
  // the blank, so that saving does not turn it into another number.
  std::string Encode() const;
};

}  // namespace zd

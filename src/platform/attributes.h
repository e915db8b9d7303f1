// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Colour attributes of a text cell by name: the PC's attribute byte holds
// the background in its high four bits and the foreground in its low four.
#pragma once

#include <cstdint>

namespace zd {

enum class Fore : uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

// The upper eight are bright backgrounds (the blink bit of the PC is used
// for them).
enum class Back : uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

constexpr uint8_t Attr(Fore fore, Back back) {
  return static_cast<uint8_t>(static_cast<uint8_t>(back) * 16 + static_cast<uint8_t>(fore));
}

}  // namespace zd

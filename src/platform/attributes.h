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

// The colours of text as the screen kit takes them: the attribute byte of a
// cell, made from the colours by name (Attr) or read from a cell. A bare
// number is not taken for a colour.
class Colour {
 public:
  constexpr Colour() = default;
  constexpr Colour(Fore fore, Back back) : attr_(Attr(fore, back)) {}
  constexpr Colour(uint8_t attr) : attr_(attr) {}  // NOLINT: the byte of a cell is a colour
  template <typename T>
  Colour(T) = delete;

  constexpr uint8_t Byte() const { return attr_; }
  constexpr Fore Foreground() const { return static_cast<Fore>(attr_ & 0x0F); }
  constexpr Back Background() const { return static_cast<Back>(attr_ >> 4); }
  constexpr bool operator==(const Colour&) const = default;

 private:
  uint8_t attr_ = 0;
};

}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// BIOS key words (scan code * 256 + character code) of a German PC keyboard.
#pragma once

#include <cstdint>

namespace zd::keys {

inline constexpr uint16_t kEnter = 0x1C0D;
inline constexpr uint16_t kEsc = 0x011B;
inline constexpr uint16_t kTab = 0x0F09;
inline constexpr uint16_t kShiftTab = 0x0F00;
inline constexpr uint16_t kBackspace = 0x0E08;
// Alt with Backspace: the classic DOS editors' undo key.
inline constexpr uint16_t kAltBackspace = 0x0E00;
inline constexpr uint16_t kSpace = 0x3920;
inline constexpr uint16_t kCtrlY = 0x2C19;  // Y sits where US keyboards have Z
inline constexpr uint16_t kCtrlC = 0x2E03;

inline constexpr uint16_t kF1 = 0x3B00;
inline constexpr uint16_t kF2 = 0x3C00;
inline constexpr uint16_t kF3 = 0x3D00;
inline constexpr uint16_t kF4 = 0x3E00;
inline constexpr uint16_t kF5 = 0x3F00;
inline constexpr uint16_t kF6 = 0x4000;
inline constexpr uint16_t kF7 = 0x4100;
inline constexpr uint16_t kF8 = 0x4200;
inline constexpr uint16_t kF9 = 0x4300;
inline constexpr uint16_t kF10 = 0x4400;
inline constexpr uint16_t kF11 = 0x8500;
inline constexpr uint16_t kF12 = 0x8600;

inline constexpr uint16_t kHome = 0x4700;
inline constexpr uint16_t kUp = 0x4800;
inline constexpr uint16_t kPgUp = 0x4900;
inline constexpr uint16_t kLeft = 0x4B00;
inline constexpr uint16_t kRight = 0x4D00;
inline constexpr uint16_t kEnd = 0x4F00;
inline constexpr uint16_t kDown = 0x5000;
inline constexpr uint16_t kPgDn = 0x5100;
inline constexpr uint16_t kIns = 0x5200;
inline constexpr uint16_t kDel = 0x5300;
inline constexpr uint16_t kCtrlLeft = 0x7300;
inline constexpr uint16_t kCtrlRight = 0x7400;
// Shift with ← and →: the BIOS gives no words of their own for them (the
// PC's keyboard does not tell them from the arrows), so these are the
// program's, for the terminals that send them (ESC [ 1 ; 2 D and C).
inline constexpr uint16_t kShiftLeft = 0xB400;
inline constexpr uint16_t kShiftRight = 0xB500;

inline constexpr uint8_t ScanCode(uint16_t key) {
  return key >> 8;
}
inline constexpr uint8_t CharCode(uint16_t key) {
  return key & 0xFF;
}

// The key word a typed character (code page 437) produces: its character
// code with the scan code of its key on a German keyboard (0 where none).
uint16_t CharKey(uint8_t ch);

// A function key held with one modifier; the BIOS reports only one, and Alt
// wins over Ctrl, Ctrl over Shift.
enum class Modifier { None, Shift, Ctrl, Alt };

// The key word of function key n (1 to 12) with the modifier; 0 for any
// other n.
uint16_t FunctionKey(int n, Modifier modifier);

// The key word of Alt with a letter a-z, a digit or ß (CP437 0xE1); 0 for any
// other character, since the BIOS gives Alt only with those keys.
uint16_t AltKey(uint8_t ch);

// The lower-case letter, digit or ß an Alt key word stands for; 0 if none.
uint8_t AltKeyChar(uint16_t key);

}  // namespace zd::keys

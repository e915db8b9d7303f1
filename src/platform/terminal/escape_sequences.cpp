// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a complete escape sequence from the terminal means: the keys of the
// common terminals (xterm, VTE, rxvt, tmux, the Linux console), both mouse
// encodings, and the markers of a bracketed paste. Unknown sequences mean
// nothing and are dropped whole.
#include <array>

#include "platform/keys.h"
#include "platform/terminal/input_decoder.h"

namespace zd::terminal {
namespace {

// The parameters of ESC [ ... final or ESC O ... final.
struct Parameters {
  char marker = 0;  // private marker before the numbers: < = > ?
  std::array<int, 8> values{};
  int count = 0;
  bool intermediate = false;  // bytes 0x20-0x2F: nothing we know uses them
  bool malformed = false;
  char final = 0;
};

// The largest parameter value kept; anything larger is just as meaningless.
constexpr int kMaxValue = 99999;

Parameters Parse(std::string_view body) {
  Parameters p;
  if (body.empty()) return p;
  p.final = body.back();
  body.remove_suffix(1);
  if (!body.empty() && body.front() >= '<' && body.front() <= '?') {
    p.marker = body.front();
    body.remove_prefix(1);
  }
  if (body.empty()) return p;
  p.count = 1;
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      if (p.count <= static_cast<int>(p.values.size())) {
        int& v = p.values[p.count - 1];
        v = v >= kMaxValue / 10 ? kMaxValue : v * 10 + (c - '0');
      }
    } else if (c == ';' || c == ':') {
      ++p.count;
    } else if (c >= 0x20 && c <= 0x2F) {
      p.intermediate = true;
    } else {
      p.malformed = true;
    }
  }
  if (p.count > static_cast<int>(p.values.size())) p.malformed = true;
  return p;
}

// The modifier of a cursor or function key: 1 plain, 2 Shift, 3 Alt, 5 Ctrl.
// xterm sends ESC [ 1 ; 5 D, old xterm and rxvt ESC [ 5 D.
int CursorModifier(const Parameters& p) {
  int mod = 1;
  if (p.count >= 2) mod = p.values[1];
  if (p.count == 1) mod = p.values[0];
  return mod == 0 ? 1 : mod;
}

constexpr int kCtrlModifier = 5;
constexpr int kShiftModifier = 2;

// ESC [ n ~ as xterm, VT220 and the Linux console number their keys.
uint16_t TildeKey(int code) {
  switch (code) {
    case 1:
    case 7:
      return keys::kHome;
    case 2:
      return keys::kIns;
    case 3:
      return keys::kDel;
    case 4:
    case 8:
      return keys::kEnd;
    case 5:
      return keys::kPgUp;
    case 6:
      return keys::kPgDn;
    default:
      return 0;
  }
}

// The function key ESC [ n ~ stands for (1-12), 0 for none: F1-F5 are 11-15,
// F6-F10 17-21, F11 and F12 23 and 24.
int TildeFunctionKey(int code) {
  if (code >= 11 && code <= 15) return code - 10;
  if (code >= 17 && code <= 21) return code - 11;
  if (code == 23 || code == 24) return code - 12;
  return 0;
}

// xterm's modifier parameter is 1 + a bit set: 1 Shift, 2 Alt, 4 Ctrl,
// 8 Meta. The BIOS knows one modifier per key, Alt before Ctrl before Shift.
keys::Modifier ModifierOf(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  if (bits & (2 | 8)) return keys::Modifier::Alt;
  if (bits & 4) return keys::Modifier::Ctrl;
  if (bits & 1) return keys::Modifier::Shift;
  return keys::Modifier::None;
}

// F1-F4 as the final letter of ESC O P or ESC [ 1 ; 2 P and the like.
int LetterFunctionKey(char final) {
  return final >= 'P' && final <= 'S' ? final - 'P' + 1 : 0;
}

// Final letters shared by ESC [ and ESC O: cursor keys, Home, End, F1-F4.
uint16_t LetterKey(char final) {
  switch (final) {
    case 'A':
      return keys::kUp;
    case 'B':
      return keys::kDown;
    case 'C':
      return keys::kRight;
    case 'D':
      return keys::kLeft;
    case 'H':
      return keys::kHome;
    case 'F':
      return keys::kEnd;
    case 'P':
      return keys::kF1;
    case 'Q':
      return keys::kF2;
    case 'R':
      return keys::kF3;
    case 'S':
      return keys::kF4;
    default:
      return 0;
  }
}

// Bracketed paste markers: ESC [ 200 ~ before pasted text, ESC [ 201 ~ after.
constexpr int kPasteStart = 200;
constexpr int kPasteEnd = 201;

// Mouse button bits of both encodings.
constexpr int kButtonMask = 3;
constexpr int kReleased = 3;  // X10: some button went up
constexpr int kMotion = 32;
constexpr int kWheelOrExtra = 64 | 128;
// X10 adds this to button, column and row so that they are printable.
constexpr int kX10Offset = 32;

// The keypad in application mode (ESC O p is 0, ...), should a terminal be
// left in that mode: its keys type their characters.
char KeypadCharacter(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<char>('0' + final - 'p');
  switch (final) {
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return 0;
  }
}

}  // namespace

void InputDecoder::AddSequence(std::string_view sequence, uint16_t key) {
  // Only what the state machine collects as one whole sequence can be
  // matched: ESC [ or ESC O, parameters, one final byte at the end.
  if (sequence.size() < 3 || sequence.size() > kMaxSequence || key == 0) return;
  if (sequence[0] != '\x1b' || (sequence[1] != '[' && sequence[1] != 'O')) return;
  const bool csi = sequence[1] == '[';
  for (std::size_t i = 2; i + 1 < sequence.size(); ++i) {
    const auto b = static_cast<uint8_t>(sequence[i]);
    if (b < (csi ? 0x20 : 0x30) || b > 0x3F) return;
  }
  const auto last = static_cast<uint8_t>(sequence.back());
  if (last < 0x40 || last > 0x7E) return;
  // These open longer forms (mouse, Linux console F-keys) and stay built in.
  if (sequence == "\x1b[M" || sequence == "\x1b[[") return;
  for (auto& [known, knownKey] : taught_) {
    if (known == sequence) {
      knownKey = key;
      return;
    }
  }
  constexpr std::size_t kMaxTaught = 64;
  if (taught_.size() < kMaxTaught) taught_.emplace_back(sequence, key);
}

bool InputDecoder::TaughtKey() {
  for (const auto& [known, key] : taught_) {
    if (known == seq_) {
      EmitKey(key);
      return true;
    }
  }
  return false;
}

void InputDecoder::FinishCsi() {
  if (seq_ == "\x1b[[") {
    state_ = State::LinuxFKey;
    return;
  }
  if (seq_ == "\x1b[M") {
    state_ = State::X10Mouse;
    return;
  }
  const Parameters p = Parse(std::string_view(seq_).substr(2));
  if (p.malformed || p.intermediate) return;
  if (p.marker == '<') {
    // SGR mouse: ESC [ < button ; column ; row M (press) or m (release).
    if ((p.final == 'M' || p.final == 'm') && p.count == 3) {
      Mouse(p.values[0], p.values[1], p.values[2], p.final == 'm');
    }
    return;
  }
  if (p.marker != 0) return;
  if (p.final == '~') {
    const int code = p.count >= 1 ? p.values[0] : 0;
    if (code == kPasteStart) {
      pasting_ = true;
      return;
    }
    if (code == kPasteEnd) {
      if (pasting_) {
        FlushPaste();
        pasting_ = false;
      }
      return;
    }
    if (TaughtKey()) return;
    const int mod = p.count >= 2 ? p.values[1] : 1;
    if (const int n = TildeFunctionKey(code)) {
      EmitKey(keys::FunctionKey(n, ModifierOf(mod)));
      return;
    }
    if (mod > 1) return;
    if (const uint16_t key = TildeKey(code)) EmitKey(key);
    return;
  }
  if (TaughtKey()) return;
  if (p.final == 'Z') {
    EmitKey(keys::kShiftTab);
    return;
  }
  // rxvt ends Ctrl (and Ctrl+Shift) function keys with ^ (and @).
  if (p.final == '^' || p.final == '@') {
    if (const int n = TildeFunctionKey(p.count >= 1 ? p.values[0] : 0)) {
      EmitKey(keys::FunctionKey(n, keys::Modifier::Ctrl));
    }
    return;
  }
  const uint16_t key = LetterKey(p.final);
  if (key == 0) return;
  const int mod = CursorModifier(p);
  if (const int n = LetterFunctionKey(p.final)) {
    EmitKey(keys::FunctionKey(n, ModifierOf(mod)));
    return;
  }
  if (mod == 1) {
    EmitKey(key);
  } else if (mod == kCtrlModifier && key == keys::kLeft) {
    EmitKey(keys::kCtrlLeft);
  } else if (mod == kCtrlModifier && key == keys::kRight) {
    EmitKey(keys::kCtrlRight);
  } else if (mod == kShiftModifier && key == keys::kLeft) {
    EmitKey(keys::kShiftLeft);
  } else if (mod == kShiftModifier && key == keys::kRight) {
    EmitKey(keys::kShiftRight);
  }
}

void InputDecoder::FinishSs3() {
  if (TaughtKey()) return;
  const Parameters p = Parse(std::string_view(seq_).substr(2));
  if (p.malformed || p.marker != 0) return;
  const int mod = p.count >= 1 ? p.values[p.count - 1] : 1;
  // ESC O 2 P: Shift+F1 of older xterms.
  if (const int n = LetterFunctionKey(p.final)) {
    EmitKey(keys::FunctionKey(n, ModifierOf(mod)));
    return;
  }
  // Any other modified key: one the program has no use for.
  if (mod > 1) return;
  switch (p.final) {
    case 'M':
      EmitKey(keys::kEnter);
      return;  // keypad Enter
    case 'd':
      EmitKey(keys::kCtrlLeft);
      return;  // rxvt
    case 'c':
      EmitKey(keys::kCtrlRight);
      return;
    default:
      break;
  }
  if (const uint16_t key = LetterKey(p.final)) {
    EmitKey(key);
  } else if (const char ch = KeypadCharacter(p.final)) {
    Character(static_cast<unsigned char>(ch), false);
  }
}

void InputDecoder::FinishX10() {
  const int button = static_cast<uint8_t>(seq_[3]) - kX10Offset;
  const int col = static_cast<uint8_t>(seq_[4]) - kX10Offset;
  const int row = static_cast<uint8_t>(seq_[5]) - kX10Offset;
  if (button < 0) return;
  if ((button & kButtonMask) == kReleased && !(button & (kMotion | kWheelOrExtra))) {
    // X10 does not say which button went up: only the left one matters.
    if (leftDown_) Mouse(0, col, row, true);
    return;
  }
  Mouse(button, col, row, false);
}

void InputDecoder::Mouse(int button, int col, int row, bool release) {
  if (col < 1 || row < 1 || (button & kWheelOrExtra)) return;
  const bool left = (button & kButtonMask) == 0;
  if (button & kMotion) {
    Emit(DecodedEvent::MouseOf(DecodedEvent::Type::MouseMove, row, col, left));
    return;
  }
  // Middle and right buttons have no meaning to the program.
  if (!left) return;
  leftDown_ = !release;
  Emit(DecodedEvent::MouseOf(release ? DecodedEvent::Type::MouseUp : DecodedEvent::Type::MouseDown,
                             row, col));
}

}  // namespace zd::terminal

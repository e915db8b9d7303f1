// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The byte-level state machine of the input decoder: plain characters,
// control bytes, UTF-8, ESC and the collecting of escape sequences. What a
// complete sequence means is decided in escape_sequences.cpp.
#include "platform/terminal/input_decoder.h"

#include <utility>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace zd::terminal {

constexpr uint8_t kEscByte = 0x1B;
constexpr uint8_t kDelByte = 0x7F;
constexpr uint8_t kCtrlZByte = 0x1A;
constexpr uint8_t kBackspaceByte = 0x08;
// Keypad Enter in tmux and other terminals whose keypad is not in
// application mode; Ctrl-J, the same byte, means nothing to the program.
constexpr uint8_t kLineFeedByte = 0x0A;

uint16_t InputDecoder::TypedKey(uint8_t cp437) {
  if (cp437 < 0x20 || cp437 == kDelByte) return cp437;
  return keys::CharKey(cp437);
}

void InputDecoder::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    // A byte that breaks off an unfinished sequence is read again from
    // Ground, which never asks for that: at most one repeat per byte.
    while (Step(b)) {
    }
  }
}

bool InputDecoder::Step(uint8_t b) {
  switch (state_) {
    case State::Ground:
      return StepGround(b);
    case State::Esc:
    case State::EscEsc:
      return StepEsc(b);
    case State::Utf8:
      return StepUtf8(b);
    case State::String:
    case State::StringEsc:
      return StepString(b);
    case State::Csi:
    case State::Ss3:
    case State::Discard:
    case State::LinuxFKey:
    case State::X10Mouse:
      return StepSequence(b);
  }
  return false;
}

bool InputDecoder::StepGround(uint8_t b) {
  if (b == kEscByte) {
    state_ = State::Esc;
    return false;
  }
  if (b >= 0x20 && b < kDelByte) {
    Character(b, false);
    return false;
  }
  if (b >= 0x80) {
    if (utf8_) {
      StartUtf8(b, false);
    } else {
      Character(b, false);
    }
    return false;
  }
  switch (b) {
    case 0x0D:
    case kLineFeedByte:
      EmitKey(keys::kEnter);
      break;
    case 0x09:
      EmitKey(keys::kTab);
      break;
    case kBackspaceByte:
    case kDelByte:
      EmitKey(keys::kBackspace);
      break;
    case kCtrlZByte:
      Emit(DecodedEvent::Of(DecodedEvent::Type::Suspend));
      break;
    default:
      // Ctrl with a letter: the control code with the scan code of the
      // letter's key on the German keyboard (Ctrl-Y is 0x2C19).
      if (b >= 0x01 && b < kCtrlZByte) {
        const uint8_t scan = keys::ScanCode(keys::CharKey(static_cast<uint8_t>('a' + b - 1)));
        EmitKey(static_cast<uint16_t>(scan << 8 | b));
      }
      // NUL and Ctrl with \ ] ^ _ give no key the program knows.
      break;
  }
  return false;
}

namespace {

// The bytes after ESC that open the control strings terminals reply with:
// OSC, DCS, PM, APC.
bool OpensString(uint8_t b) {
  return b == ']' || b == 'P' || b == '^' || b == '_';
}

}  // namespace

bool InputDecoder::StepEsc(uint8_t b) {
  if (OpensString(b)) {
    state_ = State::String;
    stringIntro_ = b;
    stringEmpty_ = true;
    return false;
  }
  if (b == '[' || b == 'O') {
    seq_.assign(1, static_cast<char>(kEscByte));
    seq_.push_back(static_cast<char>(b));
    state_ = b == '[' ? State::Csi : State::Ss3;
    return false;
  }
  if (state_ == State::EscEsc) {
    state_ = State::Ground;
    return true;
  }
  if (b == kEscByte) {
    EmitKey(keys::kEsc);
    state_ = State::EscEsc;
    return false;
  }
  state_ = State::Ground;
  if (b == kDelByte || b == kBackspaceByte) {
    // Alt with Backspace: xterm (with metaSendsEscape), tmux, GNU screen and
    // the Linux console all send ESC and the key's own byte, DEL or BS.
    EmitKey(keys::kAltBackspace);
    return false;
  }
  if (b < 0x20) {
    // Alt with Enter or Tab means nothing to the program; more likely Esc
    // and the key were typed quickly one after the other.
    EmitKey(keys::kEsc);
    return true;
  }
  if (b >= 0x80 && utf8_) {
    StartUtf8(b, true);
  } else {
    Character(b, true);
  }
  return false;
}

bool InputDecoder::StepString(uint8_t b) {
  constexpr uint8_t kBel = 0x07;
  constexpr uint8_t kCan = 0x18;
  constexpr uint8_t kSub = 0x1A;
  if (state_ == State::StringEsc) {
    if (b == '\\') {
      state_ = State::Ground;  // ST: the string is over
      return false;
    }
    // Any other ESC ends the string too and begins what follows it.
    state_ = State::Esc;
    return true;
  }
  stringEmpty_ = false;
  if (b == kEscByte) {
    state_ = State::StringEsc;
  } else if (b == kBel || b == kCan || b == kSub) {
    state_ = State::Ground;  // BEL ends it, CAN and SUB cancel it
  }
  return false;
}

void InputDecoder::StartUtf8(uint8_t lead, bool alt) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    utf8Missing_ = 1;
    utf8Char_ = lead & 0x1F;
    utf8Min_ = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    utf8Missing_ = 2;
    utf8Char_ = lead & 0x0F;
    utf8Min_ = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    utf8Missing_ = 3;
    utf8Char_ = lead & 0x07;
    utf8Min_ = 0x10000;
  } else {
    // A continuation byte without a lead, or a lead UTF-8 never uses.
    state_ = State::Ground;
    if (!alt) Refuse();
    return;
  }
  utf8Alt_ = alt;
  state_ = State::Utf8;
}

bool InputDecoder::StepUtf8(uint8_t b) {
  if ((b & 0xC0) != 0x80) {
    state_ = State::Ground;
    if (!utf8Alt_) Refuse();
    return true;
  }
  utf8Char_ = utf8Char_ << 6 | (b & 0x3F);
  if (--utf8Missing_ > 0) return false;
  state_ = State::Ground;
  const char32_t ch = utf8Char_;
  const bool valid = ch >= utf8Min_ && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
  if (valid) {
    Character(ch, utf8Alt_);
  } else if (!utf8Alt_) {
    Refuse();
  }
  return false;
}

void InputDecoder::Character(char32_t ch, bool alt) {
  const int code = UnicodeToCp437(ch);
  if (alt) {
    // Only letters, digits and ß have Alt key words; Alt with anything else
    // gives nothing, as on the PC.
    if (code >= 0) {
      const uint16_t key = keys::AltKey(static_cast<uint8_t>(code));
      if (key != 0) EmitKey(key);
    }
    return;
  }
  if (code < 0) {
    Refuse();
    return;
  }
  if (pasting_) {
    paste_.push_back(static_cast<char>(code));
    if (paste_.size() >= kMaxPasteChunk) FlushPaste();
    return;
  }
  EmitKey(TypedKey(static_cast<uint8_t>(code)));
}

void InputDecoder::Refuse() {
  Emit(DecodedEvent::Of(DecodedEvent::Type::Refused));
}

bool InputDecoder::StepSequence(uint8_t b) {
  const bool parameter = b >= 0x20 && b <= 0x3F;
  const bool final = b >= 0x40 && b <= 0x7E;
  switch (state_) {
    case State::Csi:
    case State::Ss3:
      // SS3 takes parameter digits (ESC O 2 P) but no intermediates.
      if (parameter && (state_ == State::Csi || b >= 0x30)) {
        if (seq_.size() >= kMaxSequence) {
          state_ = State::Discard;
        } else {
          seq_.push_back(static_cast<char>(b));
        }
        return false;
      }
      if (final) {
        seq_.push_back(static_cast<char>(b));
        const State kind = state_;
        state_ = State::Ground;
        if (kind == State::Csi) {
          FinishCsi();
        } else {
          FinishSs3();
        }
        return false;
      }
      // Broken off: ESC O alone was Alt with O; the rest is dropped.
      if (state_ == State::Ss3 && seq_.size() == 2) Character('O', true);
      state_ = State::Ground;
      return true;
    case State::Discard:
      if (parameter) return false;
      state_ = State::Ground;
      return !final;
    case State::LinuxFKey:
      state_ = State::Ground;
      if (b >= 'A' && b <= 'E') {
        EmitKey(static_cast<uint16_t>(keys::kF1 + (b - 'A') * 0x100));
        return false;
      }
      return !(parameter || final);
    case State::X10Mouse:
      // Button, column and row come as raw bytes of any value.
      seq_.push_back(static_cast<char>(b));
      if (seq_.size() == 6) {
        state_ = State::Ground;
        FinishX10();
      }
      return false;
    default:
      state_ = State::Ground;
      return true;
  }
}

void InputDecoder::Timeout() {
  if (state_ != State::Ground) {
    if (state_ == State::Esc) EmitKey(keys::kEsc);
    // ESC P alone was Alt with P, typed, not a reply.
    if (state_ == State::String && stringEmpty_) Character(stringIntro_, true);
    if (state_ == State::Ss3 && seq_.size() == 2) Character('O', true);
    if (state_ == State::Utf8 && !utf8Alt_) Refuse();
    state_ = State::Ground;
    return;
  }
  if (pasting_) {
    FlushPaste();
    pasting_ = false;
  }
}

int InputDecoder::PendingTimeoutMs() const {
  if ((state_ == State::String && !stringEmpty_) || state_ == State::StringEsc) {
    return kStringTimeoutMs;
  }
  if (state_ != State::Ground) return kEscTimeoutMs;
  if (pasting_) return kPasteTimeoutMs;
  return -1;
}

std::vector<DecodedEvent> InputDecoder::TakeEvents() {
  return std::exchange(events_, {});
}

void InputDecoder::EmitKey(uint16_t key) {
  Emit(DecodedEvent::KeyOf(key));
}

void InputDecoder::Emit(DecodedEvent event) {
  using Type = DecodedEvent::Type;
  // Inside a paste only characters count: a pasted newline is no Enter.
  if (pasting_ &&
      (event.type == Type::Key || event.type == Type::Refused || event.type == Type::Suspend)) {
    return;
  }
  FlushPaste();
  events_.push_back(std::move(event));
}

void InputDecoder::FlushPaste() {
  if (paste_.empty()) return;
  events_.push_back(DecodedEvent::PasteOf(std::exchange(paste_, {})));
}

}  // namespace zd::terminal

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Turns the bytes a terminal sends into BIOS key words, mouse events and
// pasted text. Pure: it never touches the terminal, so it can be tested and
// fuzzed with any byte string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zd::terminal {

struct DecodedEvent {
  enum class Type {
    Key,        // key holds a BIOS key word
    MouseDown,  // left button pressed at row, col
    MouseUp,    // left button released at row, col
    MouseMove,  // pointer moved to row, col; button tells whether left is held
    Paste,      // text holds pasted characters as CP437 bytes, controls dropped
    Refused,    // a typed character code page 437 has no code for
    Suspend,    // Ctrl-Z: the user wants the shell back for a while
  };
  Type type = Type::Key;
  uint16_t key = 0;
  int row = 0;  // 1-based, as the terminal reports it (not clipped to 80 x 25)
  int col = 0;
  bool button = false;
  std::string text;
  bool operator==(const DecodedEvent&) const = default;

  static DecodedEvent Of(Type type) {
    DecodedEvent event;
    event.type = type;
    return event;
  }
  static DecodedEvent KeyOf(uint16_t key) {
    DecodedEvent event;
    event.key = key;
    return event;
  }
  static DecodedEvent MouseOf(Type type, int row, int col, bool button = false) {
    DecodedEvent event = Of(type);
    event.row = row;
    event.col = col;
    event.button = button;
    return event;
  }
  static DecodedEvent PasteOf(std::string text) {
    DecodedEvent event = Of(Type::Paste);
    event.text = std::move(text);
    return event;
  }
};

class InputDecoder {
 public:
  // How long to wait for the rest of a sequence before taking what came as
  // it stands: a lone ESC is the Esc key only once this much silence passed.
  static constexpr int kEscTimeoutMs = 25;
  // A paste whose end marker never comes must not swallow the keyboard for
  // good; this much silence ends it.
  static constexpr int kPasteTimeoutMs = 500;
  // A terminal's reply string (a colour report, say) comes in one burst; once
  // one has begun, this much silence ends it, and it is dropped.
  static constexpr int kStringTimeoutMs = 500;
  // Longest escape sequence kept; longer ones are skipped to their end.
  static constexpr std::size_t kMaxSequence = 32;
  // Pasted text is handed on in pieces of at most this many characters.
  static constexpr std::size_t kMaxPasteChunk = 4096;

  // utf8: the terminal sends UTF-8; otherwise bytes above 0x7F are taken as
  // ISO 8859-1 characters.
  explicit InputDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Teaches the decoder an escape sequence from the terminal's description
  // (terminfo). Only sequences of the ESC [ and ESC O kinds can be taught;
  // they win over the built-in meaning of the same bytes.
  void AddSequence(std::string_view sequence, uint16_t key);

  void Feed(std::string_view bytes);
  // Tells the decoder that PendingTimeoutMs() passed without a byte.
  void Timeout();
  // Milliseconds to wait before calling Timeout(), or -1 when nothing is
  // incomplete and the caller may block for good.
  int PendingTimeoutMs() const;

  // The events decoded so far, oldest first; the list is emptied.
  std::vector<DecodedEvent> TakeEvents();

  // The key word of a character typed as CP437 code: as keys::CharKey, but a
  // glyph of a control code (♪ is 0x0D) stays a character, never Enter.
  static uint16_t TypedKey(uint8_t cp437);

 private:
  enum class State {
    Ground,
    Esc,        // ESC seen: Esc, Alt+key or the start of a sequence
    EscEsc,     // ESC ESC seen and taken as Esc; ESC ESC [ is Alt+sequence
    Csi,        // ESC [ and parameters so far
    Ss3,        // ESC O and parameters so far
    Discard,    // a sequence too long to keep, skipped to its final byte
    LinuxFKey,  // ESC [ [ of the Linux console's F1-F5
    X10Mouse,   // ESC [ M and up to three bytes of button, column, row
    Utf8,       // the lead byte of a UTF-8 character and some continuations
    String,     // ESC ] (OSC), P (DCS), ^ (PM) or _ (APC): a reply, to BEL or ST
    StringEsc,  // ESC inside such a string: ST (ESC \\) or the start of what follows
  };

  // Handles one byte; true when the byte ended an unfinished sequence and
  // must be handled again from Ground.
  bool Step(uint8_t b);
  bool StepGround(uint8_t b);
  bool StepEsc(uint8_t b);
  bool StepSequence(uint8_t b);
  bool StepUtf8(uint8_t b);
  bool StepString(uint8_t b);
  void StartUtf8(uint8_t lead, bool alt);
  // A complete character: typed, pasted, or with Alt.
  void Character(char32_t ch, bool alt);
  void Refuse();
  void FinishCsi();
  void FinishSs3();
  void FinishX10();
  void Mouse(int button, int col, int row, bool release);
  bool TaughtKey();

  void EmitKey(uint16_t key);
  void Emit(DecodedEvent event);
  void FlushPaste();

  bool utf8_;
  State state_ = State::Ground;
  std::string seq_;        // bytes of the sequence in progress, ESC included
  char32_t utf8Char_ = 0;  // UTF-8 character in progress
  int utf8Missing_ = 0;
  char32_t utf8Min_ = 0;
  bool utf8Alt_ = false;     // the character came after ESC
  uint8_t stringIntro_ = 0;  // the byte after ESC that opened the string
  bool stringEmpty_ = true;  // nothing after the opening yet
  bool pasting_ = false;
  bool leftDown_ = false;  // for X10 releases, which do not say which button
  std::string paste_;
  std::vector<std::pair<std::string, uint16_t>> taught_;
  std::vector<DecodedEvent> events_;
};

}  // namespace zd::terminal

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keyboard and mouse of a real terminal: bytes read from standard input,
// decoded, and handed out one event per wait.
#pragma once

#include <deque>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/terminal_session.h"

namespace zd::terminal {

class TerminalInput : public Input {
 public:
  // speaker: for the beep that refuses a character code page 437 lacks.
  TerminalInput(TerminalSession& session, Speaker& speaker, Clock& clock);

  // Presents the screen, then blocks in poll() until a byte or a signal
  // comes; no timeout unless half an escape sequence waits for its rest.
  InputEvent Wait() override;
  InputEvent WaitAtMost(int milliseconds) override;
  // Reads whatever has arrived first, so that presses still in the
  // terminal's buffer count as made before the new screen too.
  void DropPressesSoFar() override;

 private:
  // limitMs: -1 waits for good.
  InputEvent WaitWithin(int limitMs);
  // Acts on signals that came in; throws HangUp for the ending ones.
  void HandleSignals();
  // Ctrl-Z or SIGTSTP: the shell gets the terminal until we are continued.
  void SuspendNow();
  // Ends the program as the signal asks (from now on every wait does).
  [[noreturn]] void EndNow(int sig);
  void ReadInput();
  void Queue(const std::vector<DecodedEvent>& events);
  void Refuse();
  InputEvent Next();

  struct Queued {
    InputEvent event;
    bool button = false;  // the left button is held (for moves)
  };

  TerminalSession& session_;
  Speaker& speaker_;
  Clock& clock_;
  // A refused character that comes before this tick belongs to the burst
  // that has had its beep already.
  Ticks refusedQuietUntil_ = 0;
  InputDecoder decoder_;
  std::deque<Queued> queue_;
  int endSignal_ = 0;  // set once the program is to end
};

}  // namespace zd::terminal

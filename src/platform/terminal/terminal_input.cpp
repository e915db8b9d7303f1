// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Waiting for input: poll() on the terminal and the signal pipe, read(),
// decode. An idle program wakes up not once.
#include "platform/terminal/terminal_input.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/errors.h"
#include "platform/keys.h"

namespace zd::terminal {
namespace {

// A terminal that went away ends the program as its hang-up signal would.
constexpr int kHangUpSignal = SIGHUP;

}  // namespace

TerminalInput::TerminalInput(TerminalSession& session, Speaker& speaker, Clock& clock)
    : session_(session), speaker_(speaker), clock_(clock), decoder_(session.Utf8()) {
  hasMouse_ = session.HasMouse();
  session.TeachKeys(decoder_);
}

InputEvent TerminalInput::Wait() {
  // An asked wake-up limits the wait, and is spent once it is due.
  const int wakeUp = WakeUpTimeoutMs();
  if (wakeUp < 0) return WaitWithin(-1);
  const InputEvent event = WaitWithin(wakeUp);
  if (event.type == InputEvent::Type::Woken && WakeUpTimeoutMs() == 0) NoWakeUp();
  return event;
}

InputEvent TerminalInput::WaitAtMost(int milliseconds) {
  return WaitWithin(std::max(0, milliseconds));
}

InputEvent TerminalInput::WaitWithin(int limitMs) {
  if (endSignal_ != 0) throw HangUp{endSignal_};
  HandleSignals();
  if (!queue_.empty()) return Next();
  session_.Screen().Present();

  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session_.Signals().Fd(), POLLIN, 0}};
  // Half a sequence is finished after its own short timeout, whatever the
  // caller's limit.
  const int pending = decoder_.PendingTimeoutMs();
  const int timeout = pending >= 0 ? pending : limitMs;
  const int ready = poll(fds, 2, timeout);
  if (ready == 0 && pending < 0) return InputEvent{};
  if (ready == 0) {
    decoder_.Timeout();
    Queue(decoder_.TakeEvents());
  } else if (ready > 0) {
    if (fds[1].revents) HandleSignals();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReadInput();
  } else if (errno != EINTR && errno != EAGAIN) {
    EndNow(kHangUpSignal);
  }
  if (!queue_.empty()) return Next();
  return InputEvent{};  // woken without input: a signal, half a sequence
}

void TerminalInput::DropPressesSoFar() {
  pollfd fd = {STDIN_FILENO, POLLIN, 0};
  if (endSignal_ == 0 && poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) ReadInput();
  for (Queued& queued : queue_) {
    if (queued.event.type != InputEvent::Type::MouseDown) continue;
    queued.event.type = InputEvent::Type::MouseMove;
    queued.button = false;
  }
}

void TerminalInput::HandleSignals() {
  PendingSignals pending = session_.Signals().Take();
  if (pending.endSignal != 0) EndNow(pending.endSignal);
  if (pending.suspend) {
    SuspendNow();
  } else if (pending.resumed) {
    // Stopped and continued from outside: set up again, repaint.
    session_.Resume();
  } else if (pending.resize) {
    session_.Resized();
  }
}

void TerminalInput::SuspendNow() {
  session_.Suspend();
  // Continuing has set everything up again and read the size; only an
  // ending signal that came meanwhile still counts.
  if (const int sig = session_.Signals().Take().endSignal) EndNow(sig);
}

void TerminalInput::EndNow(int sig) {
  endSignal_ = sig;
  throw HangUp{sig};
}

void TerminalInput::ReadInput() {
  char buffer[4096];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // End of input or EIO: the terminal is gone.
    EndNow(kHangUpSignal);
  }
  decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  Queue(decoder_.TakeEvents());
}

void TerminalInput::Queue(const std::vector<DecodedEvent>& events) {
  using Type = DecodedEvent::Type;
  for (const DecodedEvent& event : events) {
    if (event.type == Type::Suspend) {
      SuspendNow();
      continue;
    }
    // A window too small shows only its message; input waits for it to
    // grow, except Ctrl-C, which the message offers as the way out: the
    // program ends as on the interrupt it stands for, saving an open song.
    if (session_.Screen().TooSmall()) {
      if (event.type == Type::Key && event.key == keys::kCtrlC) EndNow(SIGINT);
      continue;
    }
    InputEvent out;
    switch (event.type) {
      case Type::Key:
        out.type = InputEvent::Type::Key;
        out.key = event.key;
        queue_.push_back({out});
        break;
      case Type::Paste:
        for (const char c : event.text) {
          out.type = InputEvent::Type::Key;
          out.key = InputDecoder::TypedKey(static_cast<uint8_t>(c));
          queue_.push_back({out});
        }
        break;
      case Type::Refused:
        Refuse();
        break;
      case Type::MouseDown:
      case Type::MouseUp:
      case Type::MouseMove:
        // In a bigger window the screen stands centred: positions count
        // from its corner, and a press in the margin hits nothing.
        out.row = event.row - session_.Screen().MarginTop();
        out.col = event.col - session_.Screen().MarginLeft();
        if (event.type == Type::MouseDown &&
            (out.row < 1 || out.row > Screen::kRows || out.col < 1 || out.col > Screen::kCols)) {
          break;
        }
        out.type = event.type == Type::MouseDown ? InputEvent::Type::MouseDown
                   : event.type == Type::MouseUp ? InputEvent::Type::MouseUp
                                                 : InputEvent::Type::MouseMove;
        queue_.push_back({out, event.type == Type::MouseDown || event.button});
        break;
      case Type::Suspend:
        break;
    }
  }
}

void TerminalInput::Refuse() {
  // One beep for a whole burst (a paste of foreign text, a flood of bytes),
  // and the bell only, without the beep's wait: the keys behind it are
  // handled at once.
  constexpr int kBeepHertz = 800;
  constexpr Ticks kBurstTicks = 8;
  const Ticks now = clock_.Now();
  if (now >= refusedQuietUntil_) speaker_.Tone(kBeepHertz, 0);
  refusedQuietUntil_ = now + kBurstTicks;
}

InputEvent TerminalInput::Next() {
  auto [event, button] = queue_.front();
  queue_.pop_front();
  // The pointer's confinement applies as the program takes the event.
  if (event.type != InputEvent::Type::Key) return Confined(event, button);
  return event;
}

}  // namespace zd::terminal

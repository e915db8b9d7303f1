// Waiting for input: poll() on the terminal and the signal pipe, read(),
// decode. An idle program wakes up not once.
#include "platform/terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"

namespace zd::terminal {

TerminalInput::TerminalInput(TerminalSession& session, Speaker& speaker)
    : session_(session), speaker_(speaker), decoder_(session.Utf8()) {
  hasMouse_ = session.HasMouse();
  session.TeachKeys(decoder_);
}

InputEvent TerminalInput::Wait() {
  if (hungUp_) throw HangUp{};
  HandleSignals();
  if (!queue_.empty()) return Next();
  session_.Screen().Present();

  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session_.Signals().Fd(), POLLIN, 0}};
  // Half an escape sequence waits for its rest; an asked wake-up may come
  // first, and only the sequence's own timeout ends the sequence.
  const int sequenceTimeout = decoder_.PendingTimeoutMs();
  const int wakeTimeout = WakeUpTimeoutMs();
  const bool wakeFirst = wakeTimeout >= 0 && (sequenceTimeout < 0 || wakeTimeout < sequenceTimeout);
  const int ready = poll(fds, 2, wakeFirst ? wakeTimeout : sequenceTimeout);
  if (ready == 0 && wakeFirst) {
    NoWakeUp();
    return InputEvent{};
  }
  if (ready == 0) {
    decoder_.Timeout();
    Queue(decoder_.TakeEvents());
  } else if (ready > 0) {
    if (fds[1].revents) HandleSignals();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReadInput();
  } else if (errno != EINTR && errno != EAGAIN) {
    hungUp_ = true;
    throw HangUp{};
  }
  if (!queue_.empty()) return Next();
  return InputEvent{};  // woken without input: a signal, half a sequence
}

void TerminalInput::HandleSignals() {
  PendingSignals pending = session_.Signals().Take();
  if (pending.hangUp) {
    hungUp_ = true;
    throw HangUp{};
  }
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
  if (session_.Signals().Take().hangUp) {
    hungUp_ = true;
    throw HangUp{};
  }
}

void TerminalInput::ReadInput() {
  char buffer[4096];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // End of input or EIO: the terminal is gone.
    hungUp_ = true;
    throw HangUp{};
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
    // A window too small shows only its message; input waits for it to grow.
    if (session_.Screen().TooSmall()) continue;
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
        speaker_.Beep();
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

InputEvent TerminalInput::Next() {
  auto [event, button] = queue_.front();
  queue_.pop_front();
  if (event.type != InputEvent::Type::Key) {
    // The pointer's confinement applies as the program takes the event.
    SetMouse(event.row, event.col, button);
    event.row = MouseRow();
    event.col = MouseCol();
  }
  return event;
}

}  // namespace zd::terminal

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The parts of the platform interfaces that every backend shares.
#include "platform/platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace zd {

bool StartsAsALinuxProgram(const std::string& path) {
  // O_NONBLOCK keeps a FIFO without a writer from blocking the open, and O_NOCTTY keeps a terminal
  // device from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  char start[4] = {};
  // A failed read gives -1 and an empty file 0, so both length tests below turn them down.
  const ssize_t n = ::read(fd, start, sizeof start);
  ::close(fd);
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x7f
  // escape.
  return (n == 4 && std::memcmp(start,
                                "\x7f"
                                "ELF",
                                4) == 0) ||
         (n >= 2 && start[0] == '#' && start[1] == '!');
}

Cell Screen::Get(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return Cell{};
  // Row by row from index 0: row 2, column 1 is cell 80.
  return cells_[(row - 1) * kCols + (col - 1)];
}

void Screen::Put(int row, int col, Cell cell) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  cells_[(row - 1) * kCols + (col - 1)] = cell;
}

void Screen::SetCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, kRows);
  cursorCol_ = std::clamp(col, 1, kCols);
}

void Screen::SetCursorShape(int startLine, int endLine) {
  cursorStart_ = startLine;
  cursorEnd_ = endLine;
}

void Input::MouseLimit(int top, int left, int height, int width) {
  limitTop_ = std::clamp(top, 1, Screen::kRows);
  limitLeft_ = std::clamp(left, 1, Screen::kCols);
  // The lower bound limitTop_ keeps at least one row, as std::clamp needs ordered bounds; top 20
  // with height 10 gives 29, cut to 25.
  limitBottom_ = std::clamp(top + std::max(height, 1) - 1, limitTop_, Screen::kRows);
  limitRight_ = std::clamp(left + std::max(width, 1) - 1, limitLeft_, Screen::kCols);
  // Pulls a pointer left outside the new limits back in at once.
  SetMouse(mouseRow_, mouseCol_, mouseButton_);
}

void Input::SetMouse(int row, int col, bool button) {
  mouseRow_ = std::clamp(row, limitTop_, limitBottom_);
  mouseCol_ = std::clamp(col, limitLeft_, limitRight_);
  mouseButton_ = button;
}

int Input::WakeUpTimeoutMs() const {
  if (!wakeAt_) return -1;
  // Rounded up, so that 0.4 ms left gives 1 and not a wait that ends early.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(*wakeAt_ - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

InputEvent Input::Confined(InputEvent event, bool button) {
  // Tested before SetMouse, whose clamping would hide that the press was outside.
  if (event.type == InputEvent::Type::MouseDown &&
      (event.row < limitTop_ || event.row > limitBottom_ || event.col < limitLeft_ ||
       event.col > limitRight_)) {
    event.type = InputEvent::Type::MouseMove;
    button = false;
  }
  SetMouse(event.row, event.col, button);
  event.row = mouseRow_;
  event.col = mouseCol_;
  return event;
}

void Speaker::Beep() {
  // Taken before the tone, so its 4 ticks count towards the 8.
  const Ticks start = clock_.Now();
  Tone(800, 4);
  clock_.SleepUntil(start + 8);
}

}  // namespace zd

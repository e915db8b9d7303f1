// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The PC's clock ticks and speaker on Linux: a monotonic clock counted in
// BIOS ticks, and tones as the terminal bell.
#pragma once

#include <chrono>
#include <functional>

#include "platform/platform.h"

namespace zd::terminal {

class TerminalClock : public Clock {
 public:
  TerminalClock() : start_(std::chrono::steady_clock::now()) {}
  // Ticks since the program started, 18.2 a second.
  Ticks Now() override;
  void SleepUntil(Ticks when) override;
  Date Today() override;
  int Weekday() override;

 private:
  std::chrono::steady_clock::time_point start_;
};

class TerminalSpeaker : public Speaker {
 public:
  // present: shows the screen, so that the user sees what a tone belongs to.
  TerminalSpeaker(Clock& clock, std::function<void()> present)
      : Speaker(clock), present_(std::move(present)) {}
  // Rings the terminal bell and waits for the length of the tone: the
  // program's timing stays that of the PC speaker.
  void Tone(int hertz, Ticks duration) override;

 private:
  std::function<void()> present_;
};

}  // namespace zd::terminal

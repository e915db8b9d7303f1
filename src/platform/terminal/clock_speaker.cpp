// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Clock ticks from the monotonic clock, the date from local time, and the
// bell for tones.
#include "platform/terminal/clock_speaker.h"

#include <time.h>

#include <cerrno>

#include "platform/terminal/curses_wide.h"
#include "platform/terminal/signals.h"

namespace zd::terminal {
namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

Ticks TerminalClock::Now() {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  // Never negative: the cast rounds down, as floor would (without the maths
  // library, a third of a megabyte of resident memory, for this one call).
  return static_cast<Ticks>(elapsed.count() * kTicksPerSecond);
}

void TerminalClock::SleepUntil(Ticks when) {
  const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(when / kTicksPerSecond));
  for (;;) {
    // A signal that ends the program ends the wait too: no tone holds it up.
    if (SignalWatcher::EndRequested()) return;
    const auto left = due - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
    timespec pause{static_cast<time_t>(seconds.count()), static_cast<long>(nanos.count())};
    // A signal cuts the sleep short; the loop sleeps the rest.
    nanosleep(&pause, nullptr);
  }
}

Date TerminalClock::Today() {
  const std::tm local = LocalNow();
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int TerminalClock::Weekday() {
  return LocalNow().tm_wday;
}

void TerminalSpeaker::Tone(int hertz, Ticks duration) {
  if (present_) present_();
  const Ticks start = clock_.Now();
  if (hertz > 0) beep();
  clock_.SleepUntil(start + duration);
}

}  // namespace zd::terminal

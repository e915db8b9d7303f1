// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The test machine.
#include "platform/headless/headless.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"

namespace zd::headless {

std::string HeadlessScreen::Text(int row, int col, int count) const {
  std::string out;
  for (int c = col; c < col + count; ++c) out.push_back(static_cast<char>(Get(row, c).ch));
  return out;
}

std::string HeadlessScreen::Dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += Cp437ToUtf8(Row(r));
    out += '\n';
  }
  return out;
}

// A beep is counted by its pitch of 800 Hz alone, whatever its duration.
int HeadlessSpeaker::BeepCount() const {
  return ToneCount(800);
}

int HeadlessSpeaker::ToneCount(int hertz) const {
  int n = 0;
  for (const ToneRecord& t : tones) n += t.hertz == hertz;
  return n;
}

void HeadlessInput::Type(const std::string& cp437) {
  for (const char c : cp437) Key(keys::CharKey(static_cast<uint8_t>(c)));
}

void HeadlessInput::Click(int row, int col) {
  script.push_back({ScriptStep::Type::Down, 0, row, col});
  script.push_back({ScriptStep::Type::Up, 0, row, col});
}

// Each Wait adds a tick of its own, so over consecutive waits the second press comes three ticks
// after the first: one for the release, one for its own wait, one from Advance.
void HeadlessInput::DoubleClick(int row, int col) {
  Click(row, col);
  Advance(1);
  Click(row, col);
}

void HeadlessInput::ClickAhead(int row, int col) {
  Click(row, col);
  // Click has just appended press and release, so they are the last two steps. Marks and
  // arrivedSteps_ must change together, since Wait counts down once per marked step.
  script[script.size() - 2].arrived = true;
  script.back().arrived = true;
  arrivedSteps_ += 2;
}

void HeadlessInput::DropPressesSoFar() {
  if (arrivedSteps_ == 0) return;
  for (ScriptStep& step : script) {
    // A dropped press becomes a move instead of being erased: its release still follows, and it
    // keeps its mark, so that the count stays right when Wait takes it.
    if (step.arrived && step.type == ScriptStep::Type::Down) step.type = ScriptStep::Type::Move;
  }
}

InputEvent HeadlessInput::Wait() {
  ++waits;
  // Each wait takes a tick of the machine's time, so that timed things move on.
  clock_.now += 1;
  RunTimeAndActions();
  // Reached also when only time steps and actions were left, as these have just been used up.
  if (script.empty()) throw ScriptEnded{};
  const ScriptStep step = script.front();
  script.pop_front();
  if (step.arrived) --arrivedSteps_;
  InputEvent event;
  event.row = step.row;
  event.col = step.col;
  switch (step.type) {
    case ScriptStep::Type::Key:
      event.type = InputEvent::Type::Key;
      event.key = step.key;
      // A key step carries no cell, so the event reports where the mouse was last.
      event.row = MouseRow();
      event.col = MouseCol();
      return event;
    case ScriptStep::Type::Down:
      event.type = InputEvent::Type::MouseDown;
      return Confined(event, true);
    case ScriptStep::Type::Up:
      event.type = InputEvent::Type::MouseUp;
      return Confined(event, false);
    case ScriptStep::Type::Move:
      event.type = InputEvent::Type::MouseMove;
      return Confined(event, MouseButton());
    case ScriptStep::Type::HangUp:
      // HangUpNow stores the signal number in the row field.
      throw HangUp{step.row};
    case ScriptStep::Type::Woken:
      NoWakeUp();
      event.type = InputEvent::Type::Woken;
      return event;
    case ScriptStep::Type::Advance:
    case ScriptStep::Type::Action:
      break;
  }
  return event;
}

void HeadlessInput::RunTimeAndActions() {
  while (!script.empty() && (script.front().type == ScriptStep::Type::Advance ||
                             script.front().type == ScriptStep::Type::Action)) {
    ScriptStep step = std::move(script.front());
    // Taken off the script before it runs, so an action may itself append steps; the loop then
    // looks at the new front.
    script.pop_front();
    if (step.type == ScriptStep::Type::Advance) {
      clock_.now += step.row;
    } else {
      step.action();
    }
  }
}

InputEvent HeadlessInput::WaitAtMost(int milliseconds) {
  // Run first, so that a script with only time steps and actions left ends in a timeout here,
  // where Wait would throw ScriptEnded.
  RunTimeAndActions();
  if (!script.empty()) return Wait();
  ++waits;
  // Rounded up, so that even 1 ms moves the clock by a whole tick.
  clock_.now += static_cast<Ticks>(std::ceil(milliseconds * kTicksPerSecond / 1000.0));
  return InputEvent{};
}

int HeadlessDos::CheckModule(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? kFileNotFound : kAccessError;
  // A folder usually has its execute bit set too, so access alone would let it pass.
  if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) return kPermissionDenied;
  if (!StartsAsALinuxProgram(path)) return kPermissionDenied;
  return 0;
}

}  // namespace zd::headless

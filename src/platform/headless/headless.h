// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The test machine: an in-memory screen, scripted keys and clicks, recorded
// tones, a clock that only moves while the program waits, and a fake DOS.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zd::headless {

// Thrown by Wait when the script is used up, so that no test can hang.
struct ScriptEnded {};

class HeadlessScreen : public Screen {
 public:
  // The characters of row, from col on, count cells (CP437 bytes).
  std::string Text(int row, int col, int count) const;
  std::string Row(int row) const { return Text(row, 1, kCols); }
  uint8_t Attr(int row, int col) const { return Get(row, col).attr; }
  // The whole screen as UTF-8 lines, for failure messages.
  std::string Dump() const;
  int presents = 0;
  void Present() override { ++presents; }
};

class HeadlessClock : public Clock {
 public:
  Ticks Now() override { return now; }
  void SleepUntil(Ticks when) override {
    if (when > now) now = when;
  }
  Date Today() override { return today; }
  int Weekday() override { return weekday; }

  Ticks now = 0;
  Date today{2026, 12, 22};
  int weekday = 2;  // Tuesday
};

struct ToneRecord {
  int hertz;
  Ticks duration;
  Ticks at;
  bool operator==(const ToneRecord&) const = default;
};

class HeadlessSpeaker : public Speaker {
 public:
  explicit HeadlessSpeaker(HeadlessClock& clock) : Speaker(clock), clock_(clock) {}
  void Tone(int hertz, Ticks duration) override {
    tones.push_back({hertz, duration, clock_.now});
    clock_.now += duration;
  }
  int BeepCount() const;
  int ToneCount(int hertz) const;
  std::vector<ToneRecord> tones;

 private:
  HeadlessClock& clock_;
};

// One step of a script.
struct ScriptStep {
  enum class Type { Key, Down, Up, Move, HangUp, Advance, Action, Woken };
  Type type;
  uint16_t key = 0;
  int row = 0;
  int col = 0;
  std::function<void()> action = {};
  bool arrived = false;  // in the input already before the next screen is shown
};

class HeadlessInput : public Input {
 public:
  explicit HeadlessInput(HeadlessClock& clock) : clock_(clock) { hasMouse_ = true; }
  InputEvent Wait() override;
  // With nothing left in the script, the time runs out: nobody touched the
  // keyboard.
  InputEvent WaitAtMost(int milliseconds) override;
  // Drops the presses of the clicks made ahead (ClickAhead).
  void DropPressesSoFar() override;

  void Key(uint16_t key) { script.push_back({ScriptStep::Type::Key, key}); }
  // Each character typed (CP437) as its key word.
  void Type(const std::string& cp437);
  // Press and release of the left button at a cell.
  void Click(int row, int col);
  // Two clicks on the cell as a quick hand makes them, about 80 ms apart.
  void DoubleClick(int row, int col);
  // A click made while the program was still busy with the one before: it
  // has arrived before the next screen is shown.
  void ClickAhead(int row, int col);
  void Move(int row, int col) { script.push_back({ScriptStep::Type::Move, 0, row, col}); }
  // The terminal goes away, or the program is told to end by the signal.
  void HangUpNow(int signal = 1) { script.push_back({ScriptStep::Type::HangUp, 0, signal}); }
  // A wait that ends without input, as an asked wake-up ends it (see
  // Input::WakeAfter); the wake-up is spent.
  void WakeUp() { script.push_back({ScriptStep::Type::Woken}); }
  // Milliseconds until the asked wake-up, -1 when none is asked.
  int WakeUpInMs() const { return WakeUpTimeoutMs(); }
  // Lets time pass before the next step.
  void Advance(Ticks ticks) {
    script.push_back({ScriptStep::Type::Advance, 0, static_cast<int>(ticks)});
  }
  // Runs an action when the script reaches this point (to change the machine
  // while the program runs).
  void Then(std::function<void()> action) {
    script.push_back({ScriptStep::Type::Action, 0, 0, 0, std::move(action)});
  }

  std::deque<ScriptStep> script;
  int waits = 0;

 private:
  // Lets scripted time pass and runs scripted actions up to the next input.
  void RunTimeAndActions();
  HeadlessClock& clock_;
  // Steps marked as arrived still in the script: without any, dropping
  // presses need not walk a script that may be a million steps long.
  int arrivedSteps_ = 0;
};

class HeadlessDos : public Dos {
 public:
  explicit HeadlessDos(std::string home) : home(std::move(home)) {}
  std::string CurrentDirectory() override { return home; }
  std::string ProgramDirectory() override { return programDirectory; }
  int CountryCode() override { return country; }
  int CheckModule(const std::string& path) override;
  bool FolderModulesAllowed() override { return folderModules; }
  // 0 stands for the module running in the program's place.
  int Chain(const std::string& path, int /*heldLock*/) override {
    chained.push_back(path);
    return chainError;
  }

  std::string home;
  std::string programDirectory;  // "" as where the system cannot tell
  int country = 49;
  bool folderModules = false;  // the user's kFolderModulesVariable
  std::vector<std::string> chained;
  int chainError = 0;  // what a failed start of the module reports
};

// The whole test machine in one object.
struct HeadlessMachine {
  explicit HeadlessMachine(std::string home)
      : speaker(clock),
        input(clock),
        dos(std::move(home)),
        platform{screen, input, speaker, clock, dos} {}
  HeadlessScreen screen;
  HeadlessClock clock;
  HeadlessSpeaker speaker;
  HeadlessInput input;
  HeadlessDos dos;
  Platform platform;
};

}  // namespace zd::headless

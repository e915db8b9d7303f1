// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The PC under the program: screen, keyboard and mouse, speaker, clock and DOS,
// as interfaces. The terminal backend and the headless test backend implement them.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/attributes.h"

namespace zd {

// One text-mode cell: a code page 437 character and a BIOS attribute
// (background * 16 + foreground).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = Attr(Fore::LightGrey, Back::Black);
  bool operator==(const Cell&) const = default;
};

// The 80 x 25 text screen. Rows and columns count from 1. The buffer lives
// here; a backend only decides how the buffer reaches the user (Present).
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  virtual ~Screen() = default;

  Cell Get(int row, int col) const;
  // Writes outside the screen are dropped, as the video memory would wrap
  // into nothing the user sees.
  void Put(int row, int col, Cell cell);

  void SetCursor(int row, int col);
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  void ShowCursor(bool on) { cursorOn_ = on; }
  bool CursorVisible() const { return cursorOn_; }
  // Cursor shape as the BIOS takes it: start and end scan line.
  void SetCursorShape(int startLine, int endLine);
  int CursorStart() const { return cursorStart_; }
  int CursorEnd() const { return cursorEnd_; }

  // True where the user's terminal shows plain ASCII only (no UTF-8
  // locale): a character that must be read and not only seen (a note
  // head on a staff line) is then drawn as an ASCII character of its own
  // choosing instead of the stand-in its CP437 glyph would get.
  bool AsciiOnly() const { return asciiOnly_; }
  void SetAsciiOnly(bool on) { asciiOnly_ = on; }

  // Sends what changed since the last call to the user's eyes. The kit calls
  // it before every wait.
  virtual void Present() {}

 private:
  std::array<Cell, kRows * kCols> cells_{};
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  bool cursorOn_ = true;
  int cursorStart_ = 6;
  int cursorEnd_ = 7;
  bool asciiOnly_ = false;
};

// What woke a wait for input.
struct InputEvent {
  enum class Type {
    Key,        // key holds a BIOS key word
    MouseDown,  // left button pressed at row, col (inside the confinement)
    MouseUp,    // left button released
    MouseMove,  // pointer moved (no button change)
    Woken,      // the wait ended without input (a signal, a repaint)
  };
  Type type = Type::Woken;
  uint16_t key = 0;
  int row = 0;
  int col = 0;
};

// Keyboard (BIOS key words, see keys.h) and mouse (text cells).
class Input {
 public:
  virtual ~Input() = default;

  // Blocks until something happens; never spins. Throws HangUp when the
  // terminal is gone or the program was told to end.
  virtual InputEvent Wait() = 0;
  // The same, but gives up after the milliseconds and then reports Woken.
  virtual InputEvent WaitAtMost(int milliseconds) = 0;
  // A new screen is shown: the presses that have come in up to now were
  // made before the user could see it, so they are dropped (keys, moves
  // and releases stay).
  virtual void DropPressesSoFar() = 0;

  // Lets a wait end without input (Woken) once `delay` has passed, so that
  // a screen that shows something moving (a song being played) can redraw
  // it; the wake-up is spent when it fires. Without one a wait has no end.
  void WakeAfter(std::chrono::milliseconds delay) {
    wakeAt_ = std::chrono::steady_clock::now() + delay;
  }
  void NoWakeUp() { wakeAt_.reset(); }
  bool WakeUpAsked() const { return wakeAt_.has_value(); }

  // The keyboard's Insert state, toggled by the Ins key.
  bool InsertState() const { return insert_; }
  void ToggleInsert() { insert_ = !insert_; }

  bool HasMouse() const { return hasMouse_; }
  void MouseShow() { mouseShown_ = true; }
  void MouseHide() { mouseShown_ = false; }
  bool MouseShown() const { return mouseShown_; }
  // Confines the pointer to rows top..top+height-1, columns left..left+width-1.
  void MouseLimit(int top, int left, int height, int width);
  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }
  bool MouseButton() const { return mouseButton_; }

 protected:
  // Backends report the pointer through this; it applies the confinement.
  void SetMouse(int row, int col, bool button);
  // A mouse event as the backend saw it, confined: the pointer stays inside
  // the limit. The terminal's own pointer is not held there, so a press
  // outside the limit was made where the program offers nothing: it counts
  // as a move only. button: the left button is held after the event.
  InputEvent Confined(InputEvent event, bool button);
  bool hasMouse_ = false;
  // Milliseconds until the asked wake-up (0 when due), -1 when none is asked.
  int WakeUpTimeoutMs() const;
  std::optional<std::chrono::steady_clock::time_point> wakeAt_;

 private:
  bool insert_ = false;
  bool mouseShown_ = false;
  int mouseRow_ = 1;
  int mouseCol_ = 1;
  bool mouseButton_ = false;
  int limitTop_ = 1;
  int limitLeft_ = 1;
  int limitBottom_ = Screen::kRows;
  int limitRight_ = Screen::kCols;
};

// BIOS clock ticks: 18.2 per second.
using Ticks = int64_t;
inline constexpr double kTicksPerSecond = 18.2;

struct Date {
  int year = 1980;
  int month = 1;
  int day = 1;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Ticks Now() = 0;
  // Waits until the clock reaches the given tick.
  virtual void SleepUntil(Ticks when) = 0;
  virtual Date Today() = 0;
  // 0 = Sunday ... 6 = Saturday, as DOS counts.
  virtual int Weekday() = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Sounds the frequency for the given number of clock ticks; returns when done.
  virtual void Tone(int hertz, Ticks duration) = 0;
  // The standard beep: 800 Hz, then a wait until 8 ticks have passed.
  void Beep();

 protected:
  explicit Speaker(Clock& clock) : clock_(clock) {}
  Clock& clock_;
};

// The environment variable that tells a program of the suite which of its
// open descriptors holds the song folder's lock, handed on to it by the
// program it replaced.
inline constexpr const char* kHeldLockVariable = "ZIRIDAVI_LOCK_FD";

// The setting that lets a module file of the song folder ("kordela3.pbc")
// run in place of the suite's companion: a file someone sent along with the
// songs would run with the user's rights.
inline constexpr const char* kFolderModulesVariable = "ZIRIDAVI_FOLDER_MODULES";

// Whether the file begins as a program Linux runs (an ELF file, a script
// with "#!"); a DOS program of the same name does not.
bool StartsAsALinuxProgram(const std::string& path);

class Dos {
 public:
  virtual ~Dos() = default;
  // The current directory, as the program was started in it.
  virtual std::string CurrentDirectory() = 0;
  // The folder the programs of the suite lie in (the running program's
  // own), "" when it cannot be told.
  virtual std::string ProgramDirectory() = 0;
  // 49 when the user's locale is German, otherwise 1.
  virtual int CountryCode() = 0;
  // Checks that a module can be started; returns 0 or the run-time error number
  // (53 missing, 70 not executable or no Linux program, ...).
  virtual int CheckModule(const std::string& path) = 0;
  // Whether the user lets module files of the song folder run
  // (kFolderModulesVariable set to 1); otherwise only the suite's
  // companions run.
  virtual bool FolderModulesAllowed() = 0;
  // Runs the module in place of this program: the terminal is restored
  // first; the open descriptor heldLock (the song folder's lock, -1 for
  // none) is handed on to it and named in kHeldLockVariable. Returns only
  // when that failed, with the terminal taken over again and the lock kept
  // as before; the result is the run-time error number.
  virtual int Chain(const std::string& path, int heldLock) = 0;
};

// Everything the program sees of the machine.
struct Platform {
  Screen& screen;
  Input& input;
  Speaker& speaker;
  Clock& clock;
  Dos& dos;
};

}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Setting the terminal up for the program and giving it back.
#include "platform/terminal/terminal_session.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/keys.h"
#include "platform/terminal/curses_wide.h"
// After curses: setupterm and del_curterm, for the check before start-up.
#include <term.h>

namespace zd::terminal {
namespace {

// xterm: Alt sends ESC before the key instead of setting the eighth bit,
// which would make Alt+d indistinguishable from typing "ä".
constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036h";
constexpr std::string_view kMetaSendsEscapeOff = "\x1b[?1036l";
// Bracketed paste: pasted text comes between ESC [ 200 ~ and ESC [ 201 ~.
constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";
// Mouse: button presses and releases (1000), every motion (1003), reported
// in the SGR form (1006), which has no limit on the column.
constexpr std::string_view kMouseButtonsOn = "\x1b[?1000h";
constexpr std::string_view kMouseButtonsOff = "\x1b[?1000l";
constexpr std::string_view kMouseMotionOn = "\x1b[?1003h";
constexpr std::string_view kMouseMotionOff = "\x1b[?1003l";
constexpr std::string_view kMouseSgrOn = "\x1b[?1006h";
constexpr std::string_view kMouseSgrOff = "\x1b[?1006l";
// Fallbacks for the crash handler where terminfo has no entry.
constexpr std::string_view kAttributesOff = "\x1b[0m";
constexpr std::string_view kCursorOn = "\x1b[?25h";

// A string capability of the terminal, empty when it has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// True when the environment names a UTF-8 locale (LC_ALL, LC_CTYPE or LANG,
// the first that is set).
bool AsksForUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string lower(value);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  return false;
}

// The terminal's type as the environment names it, for messages.
std::string TermName() {
  const char* term = std::getenv("TERM");
  return term && *term ? term : "(TERM fehlt)";
}

// False, with the reason, when the terminal's description is unknown or
// cannot place the cursor (TERM=dumb, a printing terminal): a full screen
// cannot be drawn there. Checked before anything is sent to the terminal.
bool CanAddressCursor(std::string* why) {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    *why = "unbekannter Terminaltyp " + TermName();
    return false;
  }
  const bool addressable = !Capability("cup").empty() && tigetflag("hc") <= 0;
  del_curterm(cur_term);
  if (!addressable) {
    *why = "Terminaltyp " + TermName() + " kann den Cursor nicht setzen";
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(bool mouse, std::string* why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    *why = "Ein- und Ausgabe müssen ein Terminal sein";
    return nullptr;
  }
  if (!CanAddressCursor(why)) return nullptr;
  if (std::setlocale(LC_ALL, "") == nullptr && AsksForUtf8()) {
    // A UTF-8 locale that is not installed here (de_DE.UTF-8 on a fresh
    // machine) still means a UTF-8 terminal: draw with the real glyphs.
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  std::unique_ptr<TerminalSession> session(new TerminalSession);
  session->utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  session->haveOriginal_ = tcgetattr(STDIN_FILENO, &session->original_) == 0;

  // Extended names (kLFT5, kRIT5) are only read when asked for before the
  // terminal description is loaded.
  use_extended_names(TRUE);
  session->term_ = newterm(nullptr, stdout, stdin);
  if (session->term_ == nullptr) {
    *why = "unbekannter Terminaltyp " + TermName();
    return nullptr;
  }
  set_term(session->term_);
  session->active_ = true;
  raw();
  noecho();
  nonl();
  set_escdelay(InputDecoder::kEscTimeoutMs);
  if (has_colors()) {
    start_color();
    // Every cell has colours of its own; pair 0 (the message of a window too
    // small) keeps the user's.
    use_default_colors();
  }
  const char* term = std::getenv("TERM");
  // The Linux console has no xterm mouse; everything works by keyboard there.
  session->hasMouse_ = mouse && !(term && std::strncmp(term, "linux", 5) == 0);

  int rows = 0;
  int cols = 0;
  session->ReadSize(&rows, &cols);
  if (rows != LINES || cols != COLS) resizeterm(rows, cols);
  session->screen_ =
      std::make_unique<TerminalScreen>(DepthFor(has_colors(), COLORS), rows, cols, STDOUT_FILENO);
  werase(stdscr);
  wrefresh(stdscr);
  session->SwitchModesOn();
  return session;
}

void TerminalSession::SwitchModesOn() {
  modes_.Enable(kMetaSendsEscapeOn, kMetaSendsEscapeOff);
  modes_.Enable(kBracketedPasteOn, kBracketedPasteOff);
  if (hasMouse_) {
    modes_.Enable(kMouseButtonsOn, kMouseButtonsOff);
    modes_.Enable(kMouseMotionOn, kMouseMotionOff);
    modes_.Enable(kMouseSgrOn, kMouseSgrOff);
  }

  std::string crash = modes_.UndoBytes();
  const std::string attributesOff = Capability("sgr0");
  const std::string cursorOn = Capability("cnorm");
  crash += attributesOff.empty() ? std::string(kAttributesOff) : attributesOff;
  crash += cursorOn.empty() ? std::string(kCursorOn) : cursorOn;
  crash += Capability("rmcup");
  SignalWatcher::SetCrashReset(crash, haveOriginal_ ? &original_ : nullptr);
  // Once the program has changed the cursor's shape, a crash puts the
  // user's own back too; before, it is left alone.
  screen_->OnFirstShapeChange([this, crash] {
    SignalWatcher::SetCrashReset(screen_->ShapeReset() + crash,
                                 haveOriginal_ ? &original_ : nullptr);
  });
}

TerminalSession::~TerminalSession() {
  Restore();
  SignalWatcher::SetCrashReset({}, nullptr);
  if (term_ != nullptr) delscreen(term_);
}

void TerminalSession::Restore() {
  if (!active_) return;
  active_ = false;
  // Mouse reporting goes off first, before the line is cooked again, or the
  // shell prompt fills with mouse reports.
  modes_.DisableAll();
  // The terminal's own cursor shape (which cannot be asked for) is left
  // alone unless the program changed it.
  if (screen_->ShapeChanged()) WriteOut(screen_->ShapeReset());
  screen_->Release();
  endwin();
}

void TerminalSession::Suspend() {
  // Started without a job-control shell (straight in a tmux pane, say)
  // nobody could continue us: then Ctrl-Z does nothing, as the kernel
  // treats a stop from the keyboard in such a process group.
  const pid_t parent = getppid();
  const bool shellCanContinue =
      getsid(0) != getpid() && getpgid(parent) != getpgrp() && getsid(parent) == getsid(0);
  if (!shellCanContinue) return;
  Restore();
  raise(SIGSTOP);
  Resume();
}

void TerminalSession::Resume() {
  // The shell may have changed the line modes while we were stopped.
  reset_prog_mode();
  // ncurses takes the terminal over again (the alternate screen, the
  // keypad) on its next refresh.
  doupdate();
  active_ = true;
  modes_.EnableAll();
  Resized();
}

void TerminalSession::Resized() {
  int rows = 0;
  int cols = 0;
  ReadSize(&rows, &cols);
  screen_->Resize(rows, cols);
}

void TerminalSession::ReadSize(int* rows, int* cols) const {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    *rows = size.ws_row;
    *cols = size.ws_col;
  } else {
    *rows = LINES;
    *cols = COLS;
  }
}

void TerminalSession::TeachKeys(InputDecoder& decoder) const {
  struct KeyCap {
    const char* name;
    uint16_t key;
  };
  static constexpr KeyCap kKeyCaps[] = {
      {"kf1", keys::kF1},          {"kf2", keys::kF2},      {"kf3", keys::kF3},
      {"kf4", keys::kF4},          {"kf5", keys::kF5},      {"kf6", keys::kF6},
      {"kf7", keys::kF7},          {"kf8", keys::kF8},      {"kf9", keys::kF9},
      {"kf10", keys::kF10},        {"kf11", keys::kF11},    {"kf12", keys::kF12},
      {"khome", keys::kHome},      {"kend", keys::kEnd},    {"kich1", keys::kIns},
      {"kdch1", keys::kDel},       {"kpp", keys::kPgUp},    {"knp", keys::kPgDn},
      {"kcbt", keys::kShiftTab},   {"kcuu1", keys::kUp},    {"kcud1", keys::kDown},
      {"kcub1", keys::kLeft},      {"kcuf1", keys::kRight}, {"kLFT5", keys::kCtrlLeft},
      {"kRIT5", keys::kCtrlRight},
  };
  for (const KeyCap& cap : kKeyCaps) {
    const std::string sequence = Capability(cap.name);
    if (!sequence.empty()) decoder.AddSequence(sequence, cap.key);
  }
}

}  // namespace zd::terminal

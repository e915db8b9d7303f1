// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real machine put together: the terminal session with its screen and
// input, the clock, the bell as speaker, and the process as DOS.
#include "platform/terminal/terminal.h"

#include "platform/terminal/clock_speaker.h"
#include "platform/terminal/terminal_dos.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_session.h"

namespace zd::terminal {
namespace {

class RealMachine : public TerminalMachine {
 public:
  RealMachine(std::unique_ptr<TerminalSession> session, const std::string& programDirectory)
      : session_(std::move(session)),
        speaker_(clock_, [this] { session_->Screen().Present(); }),
        input_(*session_, speaker_, clock_),
        dos_(
            [this] {
              Restore();
              // The next program gets the signals as we found them.
              session_->Signals().Uninstall();
            },
            [this] {
              session_->Signals().Install();
              session_->Resume();
            },
            programDirectory),
        platform_{session_->Screen(), input_, speaker_, clock_, dos_} {}
  ~RealMachine() override { Restore(); }

  Platform& platform() override { return platform_; }
  void Restore() override { session_->Restore(); }

 private:
  std::unique_ptr<TerminalSession> session_;
  TerminalClock clock_;
  TerminalSpeaker speaker_;
  TerminalInput input_;
  TerminalDos dos_;
  Platform platform_;
};

}  // namespace

std::unique_ptr<TerminalMachine> TerminalMachine::Open(const TerminalOptions& options,
                                                       std::string* why) {
  std::unique_ptr<TerminalSession> session = TerminalSession::Open(options.mouse, why);
  if (!session) return nullptr;
  return std::make_unique<RealMachine>(std::move(session), options.programDirectory);
}

}  // namespace zd::terminal

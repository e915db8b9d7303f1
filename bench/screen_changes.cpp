// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a key script on the headless machine and diffs the screen after each key.
#include "screen_changes.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/terminal/terminal_dos.h"
#include "shell/program.h"
#include "support/key_names.h"

namespace zd::bench {
namespace {

Frame Capture(const Screen& screen) {
  Frame frame(Screen::kRows * Screen::kCols);
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c)
      frame[(r - 1) * Screen::kCols + c - 1] = screen.Get(r, c);
  }
  return frame;
}

}  // namespace

HeadlessRun HeadlessChanges(const std::vector<std::string>& keyNames, const std::string& locale) {
  char pattern[] = "/tmp/screen_changes.XXXXXX";
  const std::string home = mkdtemp(pattern);
  HeadlessRun run;
  std::vector<ScreenChange>& changes = run.changes;
  {
    headless::HeadlessMachine machine(home);
    // The date the real program shows today.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    machine.clock.today = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    machine.clock.weekday = local.tm_wday;
    // The country the real program takes from the locale the bench gives it.
    machine.dos.country = terminal::CountryFromLocale(nullptr, nullptr, locale.c_str());
    Frame previous(Screen::kRows * Screen::kCols);
    auto snapshot = [&](bool record) {
      const Frame now = Capture(machine.screen);
      if (record) {
        ScreenChange change;
        for (std::size_t i = 0; i < now.size(); ++i) {
          if (now[i] == previous[i]) continue;
          ++change.cells;
          std::string glyph;
          AppendUtf8(glyph, Cp437ToUnicode(now[i].ch));
          change.glyphBytes += static_cast<int>(glyph.size());
        }
        change.frame = now;
        changes.push_back(change);
      } else {
        run.start = now;
      }
      previous = now;
    };
    machine.input.Then([&] { snapshot(false); });
    for (const std::string& name : keyNames) {
      testing::AddNamedKey(machine.input, name);
      machine.input.Then([&] { snapshot(true); });
    }
    try {
      RunProgram(machine.platform);
    } catch (const headless::ScriptEnded&) {
    }
  }
  std::filesystem::remove_all(home);
  return run;
}

}  // namespace zd::bench

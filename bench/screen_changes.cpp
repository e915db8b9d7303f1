// Runs a key script on the headless machine and diffs the screen after each key.
#include "screen_changes.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/terminal/terminal_dos.h"
#include "shell/program.h"

namespace zd::bench {
namespace {

void AddKey(headless::HeadlessInput& input, const std::string& name) {
  static const std::map<std::string, uint16_t> kNamed = {
      {"Enter", keys::kEnter}, {"Esc", keys::kEsc},       {"Escape", keys::kEsc},
      {"Tab", keys::kTab},     {"BTab", keys::kShiftTab}, {"BSpace", keys::kBackspace},
      {"Space", keys::kSpace}, {"Up", keys::kUp},         {"Down", keys::kDown},
      {"Right", keys::kRight}, {"Left", keys::kLeft},     {"Home", keys::kHome},
      {"End", keys::kEnd},     {"PgUp", keys::kPgUp},     {"PgDn", keys::kPgDn},
      {"Ins", keys::kIns},     {"Del", keys::kDel},       {"F1", keys::kF1},
      {"F2", keys::kF2},       {"F3", keys::kF3},         {"F4", keys::kF4},
      {"F5", keys::kF5},       {"F6", keys::kF6},         {"F7", keys::kF7},
      {"F8", keys::kF8},       {"F9", keys::kF9},         {"F10", keys::kF10},
  };
  if (const auto it = kNamed.find(name); it != kNamed.end()) {
    input.Key(it->second);
    return;
  }
  if (name.size() == 3 && name[0] == 'M' && name[1] == '-') {
    input.Key(keys::AltKey(static_cast<uint8_t>(name[2])));
    return;
  }
  int row = 0;
  int col = 0;
  if (std::sscanf(name.c_str(), "click:%d,%d", &row, &col) == 2) {
    input.Click(row, col);
    return;
  }
  input.Type(Cp437(name));
}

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
      AddKey(machine.input, name);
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

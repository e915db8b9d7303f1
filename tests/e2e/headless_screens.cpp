// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a key script on the headless machine, through the main program and
// the modules it hands over to, and prints every screen as a terminal in a
// UTF-8 locale shows it: the text an end-to-end test expects to read back
// from a real terminal after the same keys.
//
//   headless_screens HOME KEY...
//
// HOME is the song folder (modules linked in as the main program starts
// them). Keys are named as tmux names them (see support/key_names.h). For
// the start and after every key it prints "== KEY" and the 25 rows, blanks
// at their ends left off.
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "modules/common/module.h"
#include "modules/score/score_screen.h"
#include "modules/sound/sound_screen.h"
#include "platform/headless/headless.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/program_path.h"
#include "platform/terminal/terminal_dos.h"
#include "shell/program.h"
#include "store/module_names.h"
#include "support/key_names.h"

namespace {

using zd::headless::HeadlessMachine;

// The rows as the terminal display lays them out, UTF-8.
std::string Rows(const zd::Screen& screen, const zd::terminal::GlyphTable& glyphs) {
  std::string text;
  std::array<zd::Cell, zd::Screen::kCols> line;
  for (int row = 1; row <= zd::Screen::kRows; ++row) {
    for (int col = 1; col <= zd::Screen::kCols; ++col) line[col - 1] = screen.Get(row, col);
    const zd::terminal::ShownRow shown = zd::terminal::LayOutRow(line.data(), glyphs);
    std::string out;
    for (const zd::terminal::ShownCell& cell : shown.cells) {
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      const std::size_t length = std::wcrtomb(bytes, cell.glyph.ch, &state);
      out.append(bytes, length == static_cast<std::size_t>(-1) ? 0 : length);
    }
    out.erase(out.find_last_not_of(' ') + 1);
    text += out + "\n";
  }
  return text;
}

// The program the main program or a module starts in its place.
// Work that was done before it was handed over.
class DoneJob : public zd::sound::BackgroundJob {
 public:
  bool Done() override { return true; }
};

enum class Program { Main, Score, Sound, None };

Program ChainedTo(const std::string& path) {
  if (path.empty()) return Program::None;
  const std::string name = std::filesystem::path(path).filename().string();
  if (name == zd::kGraphicsModule || name == zd::kGraphicsProgramName) return Program::Score;
  if (name == zd::kSoundModule || name == zd::kSoundProgramName) return Program::Sound;
  return Program::Main;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s HOME KEY...\n", argv[0]);
    return 2;
  }
  std::setlocale(LC_ALL, "");
  const zd::terminal::GlyphTable glyphs;
  const std::string home = argv[1];
  const std::vector<std::string> keys(argv + 2, argv + argc);

  // Screens printed so far: the start, then one per key.
  std::size_t printed = 0;
  Program program = Program::Main;
  while (program != Program::None) {
    HeadlessMachine machine(home);
    machine.screen.SetAsciiOnly(glyphs.AsciiOnly());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    machine.clock.today = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    machine.clock.weekday = local.tm_wday;
    // The companions lie beside this program, as beside ziridavi.
    machine.dos.programDirectory = zd::terminal::ProgramDirectory();
    machine.dos.country = zd::terminal::CountryFromLocale(
        std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    // The screen this program shows first belongs to the key that started
    // it (or to the start); the keys not yet taken follow.
    const auto print = [&](const std::string& title) {
      std::cout << "== " << title << "\n" << Rows(machine.screen, glyphs);
      ++printed;
    };
    machine.input.Then(
        [&, title = printed == 0 ? std::string("start") : keys[printed - 1]] { print(title); });
    for (std::size_t i = printed; i < keys.size(); ++i) {
      zd::testing::AddNamedKey(machine.input, keys[i]);
      machine.input.Then([&, i] { print(keys[i]); });
    }
    std::string chained;
    try {
      if (program == Program::Main) {
        chained = zd::RunProgram(machine.platform).chainPath;
      } else if (program == Program::Score) {
        chained = zd::modules::RunModule(machine.platform, zd::score::kScoreScreenTitle, "ziridavi",
                                         [](zd::ModuleApp& app) { zd::score::ScoreScreen(app); })
                      .chainPath;
      } else {
        // The sound screen as it stands once the sound font and the audio
        // device are up, as the terminal shows it by the time it is read.
        zd::sound::SoundDevices devices;
        devices.runBeside =
            [](std::function<void()> work) -> std::unique_ptr<zd::sound::BackgroundJob> {
          work();
          return std::make_unique<DoneJob>();
        };
        chained = zd::modules::RunModule(
                      machine.platform, zd::sound::SoundScreenTitle(), "ziridavi",
                      [&devices](zd::ModuleApp& app) { zd::sound::SoundScreen(app, devices); })
                      .chainPath;
      }
    } catch (const zd::headless::ScriptEnded&) {
      break;
    }
    program = printed <= keys.size() ? ChainedTo(chained) : Program::None;
  }
  return 0;
}

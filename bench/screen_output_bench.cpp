// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The output writer's work on the main program's screens, without a
// terminal: the first frame from a cleared terminal, and the frames of the
// menu script one after the other, on xterm-256color. The bytes each gives
// are counted beside the time, so that a faster writer can be checked for
// sending no more.
//
//   screen_output_bench [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal/curses_wide.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/palette.h"
#include "platform/terminal/screen_output.h"
#include "screen_changes.h"

namespace {

using zd::terminal::TermCell;

// The fixed input of both benchmarks: what the terminal can do, the cells of the first screen, and
// one full set of cells for each change the script made.
struct Screens {
  zd::terminal::TerminalCaps caps;
  zd::terminal::ColourDepth depth = zd::terminal::ColourDepth::Full;
  std::vector<TermCell> start;
  std::vector<std::vector<TermCell>> script;
};

// Appends the cells row by row, so the cell at row and col ends up at index row * kCols + col.
// Colours are reduced to the depth here, before the timed loops, so the benchmarks measure the
// writer alone.
std::vector<TermCell> Styled(const zd::bench::Frame& frame, const zd::terminal::GlyphTable& glyphs,
                             zd::terminal::ColourDepth depth) {
  std::vector<TermCell> cells;
  for (int row = 0; row < zd::Screen::kRows; ++row) {
    const zd::terminal::ShownRow shown =
        zd::terminal::LayOutRow(&frame[row * zd::Screen::kCols], glyphs);
    for (int col = 0; col < zd::Screen::kCols; ++col) {
      cells.push_back(
          {shown.cells[col].glyph, zd::terminal::StyleFor(shown.cells[col].attr, depth)});
    }
  }
  return cells;
}

const Screens& MenuScreens() {
  // Built on the first call and kept. The library may call a benchmark function several times
  // while it looks for an iteration count, and those calls reuse the same screens.
  static const Screens screens = [] {
    Screens s;
    std::setlocale(LC_ALL, "C.UTF-8");
    // curses insists on an output and an input stream; a temporary file and /dev/null keep it away
    // from the real terminal.
    std::FILE* out = std::tmpfile();
    std::FILE* in = std::fopen("/dev/null", "r");
    SCREEN* screen = newterm("xterm-256color", out, in);
    set_term(screen);
    start_color();
    // Terminfo answers for the current terminal, so both queries stand between set_term and
    // delscreen.
    s.caps = zd::terminal::TerminalCaps::FromTerminfo();
    s.depth = zd::terminal::DepthFor(true, tigetnum("colors"));
    endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
    const zd::terminal::GlyphTable glyphs;
    const zd::bench::HeadlessRun run =
        zd::bench::HeadlessChanges({"Right", "Right", "Right", "Right", "Right", "Right", "Right",
                                    "M-d", "Down", "Down", "Esc"},
                                   "C.UTF-8");
    s.start = Styled(run.start, glyphs, s.depth);
    for (const zd::bench::ScreenChange& change : run.changes) {
      s.script.push_back(Styled(change.frame, glyphs, s.depth));
    }
    return s;
  }();
  return screens;
}

const zd::terminal::TermStyle kBlack{16, 16};

void FirstFrame(benchmark::State& state) {
  const Screens& screens = MenuScreens();
  zd::terminal::ScreenOutput output(screens.caps);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Without this, the second and later iterations would draw over a terminal that already shows
    // the same frame.
    output.Forget(zd::Screen::kRows, zd::Screen::kCols);
    std::string out;
    output.Frame(screens.start, kBlack, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(FirstFrame)->Unit(benchmark::kMicrosecond);

void MenuScript(benchmark::State& state) {
  const Screens& screens = MenuScreens();
  zd::terminal::ScreenOutput output(screens.caps);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The start screen is written off the clock, so the first frame of the script is timed as a
    // change from it.
    state.PauseTiming();
    output.Forget(zd::Screen::kRows, zd::Screen::kCols);
    std::string first;
    output.Frame(screens.start, kBlack, first);
    state.ResumeTiming();
    // Starts again at zero in each iteration, so the counter holds the bytes of one pass through
    // the script, however many passes ran.
    bytes = 0;
    for (const std::vector<TermCell>& frame : screens.script) {
      std::string out;
      output.Frame(frame, kBlack, out);
      bytes += out.size();
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(MenuScript)->Unit(benchmark::kMicrosecond);

}  // namespace

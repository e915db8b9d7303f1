// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The hand-over between the main program and its modules as a user meets
// it: in an 80 x 25 pseudo-terminal the main menu, Alt+G to Grafik, Esc
// back, Alt+S to Sound, Esc back, and once more to Sound and back by a
// click on its "Esc zurück" button. Each step is timed from the key (or the
// start) to its first byte and to its complete screen, the screen being
// complete once the output has been silent for the quiet time; the bench
// checks that each screen is the one expected before it counts it, and
// notes when its text first stood there ("shown": later output, such as a
// notice once the sound has loaded, comes after it).
//
//   handover_bench FOLDER_OF_THE_PROGRAMS [--runs N] [--quiet-ms MS]
//
// Prints one line per step with the least, middle and greatest time over
// the runs.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_song.h"
#include "support/vt_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Step {
  const char* name;
  const char* keys;      // sent to start the step ("" for the start itself)
  const wchar_t* shows;  // a text the complete screen has
};

const Step kSteps[] = {
    {"start: the main menu", "", L"Einstellungen"},
    {"Alt+G: Grafik", "\x1bg", L"Grafik :"},
    {"Esc: back to the menu", "\x1b", L"Einstellungen"},
    {"Alt+S: Sound", "\x1bs", L"Tempo   :"},
    {"Esc: back to the menu", "\x1b", L"Einstellungen"},
    // The way back by the button: no wait to tell Esc from the start of
    // an escape sequence.
    {"Alt+S: Sound again", "\x1bs", L"Tempo   :"},
    {"click on Esc zur\u00fcck", "\x1b[<0;67;23M\x1b[<0;67;23m", L"Einstellungen"},
};

struct Timing {
  double firstByteMs = -1;
  double shownMs = -1;  // the expected text is on the screen
  double completeMs = -1;
  std::size_t bytes = 0;
};

// Reads until the output has been quiet for quietMs (at most 10 s).
bool ScreenShows(const zd::vt::VtScreen& screen, const std::wstring& text);

Timing ReadStep(int master, Clock::time_point from, int quietMs, const std::wstring& shows,
                zd::vt::VtScreen& screen) {
  Timing timing;
  Clock::time_point last = from;
  char buffer[65536];
  for (;;) {
    const auto now = Clock::now();
    const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
    if (silent >= quietMs || now - from > std::chrono::seconds(10)) break;
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(quietMs - silent)) <= 0) continue;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    last = Clock::now();
    if (timing.bytes == 0)
      timing.firstByteMs = std::chrono::duration<double, std::milli>(last - from).count();
    timing.bytes += static_cast<std::size_t>(n);
    screen.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    if (timing.shownMs < 0 && ScreenShows(screen, shows))
      timing.shownMs = std::chrono::duration<double, std::milli>(last - from).count();
  }
  if (timing.bytes > 0)
    timing.completeMs = std::chrono::duration<double, std::milli>(last - from).count();
  return timing;
}

bool ScreenShows(const zd::vt::VtScreen& screen, const std::wstring& text) {
  for (int row = 0; row < screen.Rows(); ++row) {
    if (screen.Text(row, 0, screen.Cols()).find(text) != std::wstring::npos) return true;
  }
  return false;
}

// A song of 40 fingerings, current, in a fresh folder with the module
// names set up.
std::string PrepareHome(const std::string& suite) {
  std::string pattern = (std::filesystem::temp_directory_path() / "handover.XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "";
  const std::string home = pattern;
  std::ofstream(home + "/liedarch.gat", std::ios::binary) << "lied    " << std::string(40, ' ');
  std::ofstream(home + "/aktlied.gat", std::ios::binary) << "lied    " << std::string(40, ' ');
  std::ofstream song(home + "/lied.git", std::ios::binary);
  zd::bench::WriteFingerings(song, 40);
  song.close();
  const std::string setup = "'" + suite + "/ziridavi' --setup '" + home + "' >/dev/null";
  if (std::system(setup.c_str()) != 0) return "";
  return home;
}

// One run through the steps; false when a screen was not the one expected.
bool Run(const std::string& suite, int quietMs, std::vector<std::vector<Timing>>& timings) {
  const std::string home = PrepareHome(suite);
  if (home.empty()) return false;
  const std::string program = suite + "/ziridavi";
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const auto started = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    if (chdir(home.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    setenv("HOME", home.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  zd::vt::VtScreen screen(25, 80);
  bool ok = true;
  for (std::size_t i = 0; i < std::size(kSteps) && ok; ++i) {
    const Step& step = kSteps[i];
    auto from = started;
    if (*step.keys) {
      from = Clock::now();
      if (write(master, step.keys, std::char_traits<char>::length(step.keys)) < 0) ok = false;
    }
    const Timing timing = ReadStep(master, from, quietMs, step.shows, screen);
    if (!ScreenShows(screen, step.shows)) {
      std::fprintf(stderr, "%s: the screen does not show the expected text\n", step.name);
      ok = false;
    }
    timings[i].push_back(timing);
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  std::filesystem::remove_all(home);
  return ok;
}

void PrintRange(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("  %s %.1f / %.1f / %.1f ms", what, values.front(), values[values.size() / 2],
              values.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER_OF_THE_PROGRAMS [--runs N] [--quiet-ms MS]\n", argv[0]);
    return 2;
  }
  const std::string suite = std::filesystem::absolute(argv[1]).string();
  int runs = 5;
  int quietMs = 300;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs") runs = std::atoi(argv[i + 1]);
    if (option == "--quiet-ms") quietMs = std::atoi(argv[i + 1]);
  }
  std::setlocale(LC_ALL, "C.UTF-8");
  std::vector<std::vector<Timing>> timings(std::size(kSteps));
  for (int run = 0; run < runs; ++run) {
    if (!Run(suite, quietMs, timings)) return 1;
  }
  std::printf("runs: %d, quiet time %d ms; least / middle / greatest\n", runs, quietMs);
  for (std::size_t i = 0; i < std::size(kSteps); ++i) {
    std::vector<double> first, shown, complete;
    std::vector<double> bytes;
    for (const Timing& t : timings[i]) {
      first.push_back(t.firstByteMs);
      shown.push_back(t.shownMs);
      complete.push_back(t.completeMs);
      bytes.push_back(static_cast<double>(t.bytes));
    }
    std::printf("%-26s", kSteps[i].name);
    PrintRange("first byte", first);
    PrintRange("shown", shown);
    PrintRange("complete", complete);
    std::sort(bytes.begin(), bytes.end());
    std::printf("  %.0f bytes\n", bytes[bytes.size() / 2]);
  }
  return 0;
}

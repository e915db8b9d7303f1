// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the program as a terminal sees it: started in an 80 x 25
// pseudo-terminal, it is timed to its first frame, watched while it waits
// for a key, fed a key script, and asked for its peak memory. What it
// sends is parsed back into cells and compared with the headless screen
// after every key.
//
//   pty_bench PROGRAM [--idle SECONDS] [--keys "Down Down Enter M-i Esc"]
//                     [--quiet-ms MS] [--term TERM] [--size ROWSxCOLS]
//                     [--locale LOCALE] [--trace FILE]
//
// In the key script, a "|" ends the keys that only lead to the screen under
// test: the figures count the keys after it.
//
// Every figure is printed on a line of its own as "name: value".
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/curses_wide.h"
#include "screen_changes.h"
#include "screen_compare.h"
// After curses: setupterm, for what the terminal type can show.
#include <term.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string program;
  int idleSeconds = 10;
  int quietMs = 300;         // output this long silent: the frame is complete
  int keyQuietMs = 150;      // the same after a key of the script
  int startLimitMs = 10000;  // a program that never goes quiet is reported
  std::string keys;
  std::string trace;  // a file for the bytes each key brought, for reading
  std::string term = "xterm-256color";
  std::string locale = "C.UTF-8";
  int rows = 25;
  int cols = 80;
};

// What the program's terminal received in one stretch of reading.
struct Output {
  std::size_t bytes = 0;
  std::string text;  // the bytes themselves
  Clock::time_point lastByte{};
  bool ended = false;  // end of file or EIO: the program has gone
};

// Reads until the output has been quiet for quietMs, or limitMs passed.
Output ReadUntilQuiet(int master, int quietMs, int limitMs) {
  Output out;
  const auto start = Clock::now();
  out.lastByte = start;
  char buffer[65536];
  for (;;) {
    const auto now = Clock::now();
    const auto sinceLast =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - out.lastByte);
    const auto total = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
    if (sinceLast.count() >= quietMs || total.count() >= limitMs) return out;
    pollfd fd{master, POLLIN, 0};
    const int wait = static_cast<int>(quietMs - sinceLast.count());
    if (poll(&fd, 1, wait) <= 0) continue;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) {
      out.ended = true;
      return out;
    }
    out.bytes += static_cast<std::size_t>(n);
    out.text.append(buffer, static_cast<std::size_t>(n));
    out.lastByte = Clock::now();
  }
}

// CPU seconds (user + system) the process used so far.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name, which is in parentheses and may hold blanks.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A field of /proc/PID/status as a number (VmHWM in kB, context switches).
long StatusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
  }
  return -1;
}

long Wakeups(pid_t pid) {
  return StatusField(pid, "voluntary_ctxt_switches") +
         StatusField(pid, "nonvoluntary_ctxt_switches");
}

// The bytes an xterm sends for a key named as tmux names it; anything else
// is typed as it is.
std::string KeyBytes(const std::string& name) {
  static const std::map<std::string, std::string> kNamed = {
      {"Enter", "\r"},    {"Esc", "\x1b"},     {"Escape", "\x1b"},  {"Tab", "\t"},
      {"BTab", "\x1b[Z"}, {"BSpace", "\x7f"},  {"Space", " "},      {"Up", "\x1b[A"},
      {"Down", "\x1b[B"}, {"Right", "\x1b[C"}, {"Left", "\x1b[D"},  {"Home", "\x1b[H"},
      {"End", "\x1b[F"},  {"PgUp", "\x1b[5~"}, {"PgDn", "\x1b[6~"}, {"Ins", "\x1b[2~"},
      {"Del", "\x1b[3~"}, {"F1", "\x1bOP"},    {"F2", "\x1bOQ"},    {"F3", "\x1bOR"},
      {"F4", "\x1bOS"},   {"F5", "\x1b[15~"},  {"F6", "\x1b[17~"},  {"F7", "\x1b[18~"},
      {"F8", "\x1b[19~"}, {"F9", "\x1b[20~"},  {"F10", "\x1b[21~"}, {"M-BSpace", "\x1b\x7f"},
  };
  if (const auto it = kNamed.find(name); it != kNamed.end()) return it->second;
  if (name.size() == 3 && name[0] == 'M' && name[1] == '-') return std::string("\x1b") + name[2];
  if (name.size() == 3 && name[0] == 'C' && name[1] == '-') {
    return std::string(1, static_cast<char>(name[2] & 0x1F));
  }
  // click:ROW,COL is a left press and release as an SGR mouse report.
  int row = 0;
  int col = 0;
  if (std::sscanf(name.c_str(), "click:%d,%d", &row, &col) == 2) {
    const std::string where = std::to_string(col) + ";" + std::to_string(row);
    return "\x1b[<0;" + where + "M\x1b[<0;" + where + "m";
  }
  return name;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--idle" && hasValue) {
      options->idleSeconds = std::atoi(argv[++i]);
    } else if (arg == "--keys" && hasValue) {
      options->keys = argv[++i];
    } else if (arg == "--locale" && hasValue) {
      options->locale = argv[++i];
    } else if (arg == "--term" && hasValue) {
      options->term = argv[++i];
    } else if (arg == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &options->rows, &options->cols) != 2) return false;
    } else if (arg == "--trace" && hasValue) {
      options->trace = argv[++i];
    } else if (arg == "--quiet-ms" && hasValue) {
      options->quietMs = std::atoi(argv[++i]);
    } else if (options->program.empty() && arg[0] != '-') {
      options->program = arg;
    } else {
      return false;
    }
  }
  return !options->program.empty();
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Terminal output for reading: ESC as "\\e", other control bytes as "^X".
std::string Readable(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == '\x1b') {
      text += "\\e";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      text += '^';
      text += static_cast<char>(c + '@');
    } else {
      text += c;
    }
  }
  return text;
}

// Ends the program: SIGTERM (it should save and leave), then SIGKILL.
int Stop(pid_t pid, int master) {
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    ReadUntilQuiet(master, 10, 10);
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return status;
}

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: %s PROGRAM [--idle SECONDS] [--keys \"KEY ...\"] [--quiet-ms MS]\n"
                 "       [--term TERM] [--size ROWSxCOLS] [--locale LOCALE] [--trace FILE]\n",
                 argv[0]);
    return 2;
  }
  const std::string program = std::filesystem::absolute(options.program).string();
  // What the program will draw, as this terminal type and a UTF-8 locale
  // make it: colours, underline, glyphs.
  if (std::setlocale(LC_ALL, options.locale.c_str()) == nullptr) {
    std::fprintf(stderr, "no locale %s here\n", options.locale.c_str());
    return 2;
  }
  int termError = 0;
  if (setupterm(options.term.c_str(), STDOUT_FILENO, &termError) != OK) {
    std::fprintf(stderr, "unknown terminal type %s\n", options.term.c_str());
    return 2;
  }
  const zd::bench::TerminalLook look{
      zd::terminal::DepthFor(tigetnum("colors") >= 8, tigetnum("colors")),
      tigetstr("smul") != nullptr && tigetstr("smul") != reinterpret_cast<char*>(-1)};
  const zd::terminal::GlyphTable glyphs;
  char pattern[] = "/tmp/pty_bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const std::string home = pattern;

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  int master = -1;
  const auto started = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (pid == 0) {
    if (chdir(home.c_str()) != 0) _exit(126);
    setenv("TERM", options.term.c_str(), 1);
    setenv("LANG", options.locale.c_str(), 1);
    unsetenv("LC_ALL");
    setenv("HOME", home.c_str(), 1);
    char* const args[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(program.c_str(), args);
    _exit(127);
  }

  int result = 0;
  const Output first = ReadUntilQuiet(master, options.quietMs, options.startLimitMs);
  // The terminal's side: the bytes parsed back into cells.
  zd::vt::VtScreen shown(options.rows, options.cols);
  shown.Feed(first.text);
  if (first.ended) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::printf("first_frame_bytes: %zu\n", first.bytes);
    std::printf("ended_at_start: %s after %.0f ms\n", Describe(status).c_str(),
                Ms(Clock::now() - started));
    std::filesystem::remove_all(home);
    return 1;
  }
  std::printf("startup_ms: %.1f\n", Ms(first.lastByte - started));
  std::printf("first_frame_bytes: %zu\n", first.bytes);
  std::fflush(stdout);

  const double cpuBefore = CpuSeconds(pid);
  const long wakeupsBefore = Wakeups(pid);
  const int idleMs = options.idleSeconds * 1000;
  const Output idle = ReadUntilQuiet(master, idleMs, idleMs);
  std::printf("idle_cpu_seconds: %.3f (in %d s)\n", CpuSeconds(pid) - cpuBefore,
              options.idleSeconds);
  std::printf("idle_wakeups: %ld\n", Wakeups(pid) - wakeupsBefore);
  std::printf("idle_output_bytes: %zu\n", idle.bytes);
  std::fflush(stdout);

  if (!idle.ended && !options.keys.empty()) {
    std::istringstream script(options.keys);
    std::vector<std::string> names;
    // Keys before a "|" only lead to the screen under test: they are sent
    // and checked, but not counted in the figures.
    std::size_t measuredFrom = 0;
    for (std::string key; script >> key;) {
      if (key == "|") {
        measuredFrom = names.size();
      } else {
        names.push_back(key);
      }
    }
    // The same keys on the headless machine tell which cells each one changes.
    const zd::bench::HeadlessRun run = zd::bench::HeadlessChanges(names, options.locale);
    const std::vector<zd::bench::ScreenChange>& changes = run.changes;
    int differing = 0;
    const auto compare = [&](const std::string& when, const zd::bench::Frame& frame) {
      const zd::bench::Difference difference = zd::bench::CompareScreen(shown, frame, look, glyphs);
      if (difference.cells == 0) return;
      ++differing;
      std::printf("screen after %s: %d cells differ, first at %s\n", when.c_str(), difference.cells,
                  difference.first.c_str());
    };
    compare("start", run.start);
    std::ofstream trace;
    if (!options.trace.empty()) trace.open(options.trace);
    std::size_t total = 0;
    long totalGlyphBytes = 0;
    int count = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string bytes = KeyBytes(names[i]);
      if (write(master, bytes.data(), bytes.size()) < 0) break;
      const Output out = ReadUntilQuiet(master, options.keyQuietMs, options.startLimitMs);
      const zd::bench::ScreenChange change =
          i < changes.size() ? changes[i] : zd::bench::ScreenChange{};
      shown.Feed(out.text);
      if (i < changes.size()) compare(names[i], change.frame);
      std::printf("key %s: %zu bytes for %d changed cells (%d glyph bytes)\n", names[i].c_str(),
                  out.bytes, change.cells, change.glyphBytes);
      if (trace) trace << "== " << names[i] << "\n" << Readable(out.text) << "\n";
      if (i >= measuredFrom) {
        total += out.bytes;
        totalGlyphBytes += change.glyphBytes;
        ++count;
      }
      if (out.ended) {
        std::printf("ended_after_key: %s\n", names[i].c_str());
        break;
      }
    }
    std::printf("screens_differing_from_headless: %d of %zu\n", differing, changes.size() + 1);
    for (const std::string& sequence : shown.Unknown()) {
      std::printf("sequence not understood: %s\n", Readable(sequence).c_str());
    }
    if (count > 0) std::printf("bytes_per_key: %.1f\n", static_cast<double>(total) / count);
    if (totalGlyphBytes > 0) {
      std::printf("bytes_per_changed_glyph_byte: %.2f\n",
                  static_cast<double>(total) / static_cast<double>(totalGlyphBytes));
    }
  }

  const long peak = StatusField(pid, "VmHWM");
  if (peak >= 0) {
    std::printf("peak_rss_kb: %ld\n", peak);
  } else {
    result = 1;
  }
  std::printf("end_on_sigterm: %s\n", Describe(Stop(pid, master)).c_str());
  close(master);
  std::filesystem::remove_all(home);
  return result;
}

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound module's peak memory, with a song of 1000 fingerings: once
// writing it as WAV from the command line, once with its screen up in an
// 80 x 25 pseudo-terminal (and its CPU while it shows the screen).
//
//   sound_memory PATH/TO/ziridavi-sound
//
// Every figure is printed on a line of its own as "name: value".
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench_song.h"

namespace {

using Clock = std::chrono::steady_clock;

void WriteSong(const std::string& home) {
  std::ofstream(home + "/aktlied.gat", std::ios::binary) << "voll    " << std::string(40, ' ');
  std::ofstream(home + "/speed.gat", std::ios::binary) << "100  ";
  std::ofstream song(home + "/voll.git", std::ios::binary);
  zd::bench::WriteFingerings(song, 1000);
}

// A field of /proc/PID/status in kB ("VmHWM").
long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;
  long user = 0, system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Reads the terminal until it has been quiet for quietMs.
void ReadUntilQuiet(int master, int quietMs) {
  char buffer[65536];
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, quietMs) <= 0) return;
    if (read(master, buffer, sizeof buffer) <= 0) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH/TO/ziridavi-sound\n", argv[0]);
    return 2;
  }
  const std::string program = std::filesystem::absolute(argv[1]).string();
  std::string pattern = (std::filesystem::temp_directory_path() / "sound_memory.XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  const std::string home = pattern;
  WriteSong(home);

  // The WAV export.
  const auto started = Clock::now();
  const pid_t writer = fork();
  if (writer == 0) {
    if (chdir(home.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), "--wav", "voll.wav", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(writer, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  const auto wavBytes = std::filesystem::exists(home + "/voll.wav")
                            ? std::filesystem::file_size(home + "/voll.wav")
                            : 0;
  std::printf("wav_export_exit_status: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  std::printf("wav_export_seconds: %.2f\n", seconds);
  std::printf("wav_bytes: %ju\n", static_cast<uintmax_t>(wavBytes));
  std::printf("wav_export_peak_resident_kb: %ld\n", usage.ru_maxrss);

  // The screen.
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t screen = forkpty(&master, nullptr, nullptr, &size);
  if (screen == 0) {
    if (chdir(home.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ReadUntilQuiet(master, 1000);
  const double cpuBefore = CpuSeconds(screen);
  ReadUntilQuiet(master, 5000);
  std::printf("screen_cpu_seconds_in_5_s: %.3f\n", CpuSeconds(screen) - cpuBefore);
  std::printf("screen_peak_resident_kb: %ld\n", StatusKb(screen, "VmHWM"));
  kill(screen, SIGTERM);
  waitpid(screen, &status, 0);
  std::filesystem::remove_all(home);
  return 0;
}

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the command line. Without arguments the program starts as it
// always has; the options are the ones users of Linux programs expect.
#include "cli/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#ifndef ZIRIDAVI_VERSION
#error "ZIRIDAVI_VERSION must come from the build"
#endif

namespace zd::cli {
namespace {

CommandLine Misuse(std::string error) {
  CommandLine line;
  line.action = Action::Misuse;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool haveDirectory = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!isOption) {
      if (haveDirectory) return Misuse("zu viele Verzeichnisse: " + arg);
      line.directory = arg;
      haveDirectory = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      line.action = Action::Help;
      return line;
    } else if (arg == "-V" || arg == "--version") {
      line.action = Action::Version;
      return line;
    } else if (arg == "-m" || arg == "--no-mouse") {
      line.mouse = MouseChoice::Off;
    } else if (arg == "--mouse") {
      line.mouse = MouseChoice::On;
    } else if (arg == "--setup" || arg.rfind("--setup=", 0) == 0) {
      if (line.action == Action::Setup) return Misuse("--setup ist doppelt");
      line.action = Action::Setup;
      if (arg != "--setup") {
        line.directory = arg.substr(8);
      } else if (i + 1 < args.size()) {
        line.directory = args[++i];
      }
      if (line.directory.empty()) return Misuse("--setup braucht ein Verzeichnis");
      if (haveDirectory) return Misuse("zu viele Verzeichnisse: " + line.directory);
      haveDirectory = true;
    } else {
      return Misuse("unbekannte Option: " + arg);
    }
  }
  return line;
}

bool WantsMouse(MouseChoice choice, const char* sty) {
  switch (choice) {
    case MouseChoice::On:
      return true;
    case MouseChoice::Off:
      return false;
    case MouseChoice::Auto:
      break;
  }
  return sty == nullptr || *sty == '\0';
}

std::string UsageText() {
  // Plain ASCII: the text must read right in any locale.
  return "Aufruf: ziridavi [OPTION]... [VERZEICHNIS]\n"
         "Liederarchiv und Griffeditor fuer Gitarrenspieler, 80 x 25 Zeichen.\n"
         "Die Lieder liegen im VERZEICHNIS (sonst im aktuellen Verzeichnis).\n"
         "\n"
         "  -m, --no-mouse      ohne Maus; alles geht auch mit Tasten\n"
         "      --mouse         mit Maus, auch in GNU screen (dort sonst aus)\n"
         "      --setup VERZ    VERZ anlegen und die Module Grafik, Sound und\n"
         "                      Druckerparameter darin verknuepfen, dann enden\n"
         "  -h, --help          diesen Text zeigen\n"
         "  -V, --version       die Version zeigen\n"
         "\n"
         "Grafik, Sound und Druckerparameter starten die Module neben diesem ziridavi\n"
         "(ziridavi-grafik, ziridavi-sound, ziridavi-drucker); --setup ist dafuer\n"
         "nicht noetig. Mit ZIRIDAVI_FOLDER_MODULES=1 starten statt dessen\n"
         "kordela3.pbc, kordela4.pbc und zivuvevu.pbc aus dem VERZEICHNIS - nur fuer\n"
         "eigene Module: sie laufen mit Ihren Rechten.\n"
         "\n"
         "Exit-Status: 0 beendet, 1 Fehler, 2 falscher Aufruf, 128+n Signal n.\n"
         "Mehr in: man ziridavi\n";
}

std::string VersionText(std::string_view program) {
  // Plain ASCII, like the usage text; the wording follows what GNU programs
  // print, so that a distribution's tools and its users find the licence.
  return std::string(program) + " " + ZIRIDAVI_VERSION +
         "\n"
         "Copyright (C) 2026 The ziridavi developers\n"
         "Lizenz: GNU GPL Version 3 oder neuer (GPL-3.0-or-later),\n"
         "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
         "Dies ist freie Software: Sie duerfen sie veraendern und weitergeben.\n"
         "Es gibt KEINE GARANTIE, soweit das Gesetz es zulaesst.\n";
}

bool EnterHomeDirectory(const std::string& dir, std::string* why) {
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) {
    *why = errno == ENOENT || errno == ENOTDIR ? dir + ": Verzeichnis gibt es nicht"
                                               : dir + ": kein Zugriff";
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = dir + ": ist kein Verzeichnis";
    return false;
  }
  if (chdir(dir.c_str()) != 0) {
    *why = dir + ": kein Zugriff";
    return false;
  }
  return true;
}

}  // namespace zd::cli

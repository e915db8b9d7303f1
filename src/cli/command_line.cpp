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

// Starts from a fresh CommandLine, so nothing parsed before the mistake reaches the caller.
CommandLine Misuse(std::string error) {
  CommandLine line;
  line.action = Action::Misuse;
  line.error = std::move(error);
  return line;
}

// A whole number of 1 or more, else 0.
int Count(const std::string& text) {
  // Four digits at most keep the value within 0 to 9999, so std::stoi cannot throw. "007" gives 7;
  // "12a", "-3" and "12345" give 0, the same as a plain "0".
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoi(text);
}

}  // namespace

// One pass from left to right; an option that takes a value moves i on past it. The first mistake
// ends the parse, and so does help or version: "-h --foo" shows the help, while "--foo -h" is
// misuse.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // Kept apart from line.directory, because an empty argument also counts as the one directory
  // allowed.
  bool haveDirectory = false;
  bool optionsEnded = false;
  bool importOnly = false;  // an option that only --import takes was given
  int importWords = 0;      // NAME and TEXT after the file
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is an ordinary word, and so is anything after "--".
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!isOption) {
      // The place of a word decides its meaning: in "lieder --import a.mid Walzer" the first is
      // the directory and the last the song's name. After --import the directory has to come with
      // -C.
      if (line.action == Action::Import) {
        // The count before the increment picks the field: 0 fills the name, 1 the text, and a
        // third word is refused.
        if (importWords == 2) return Misuse("zu viele Angaben nach --import: " + arg);
        (importWords++ == 0 ? line.importName : line.importText) = arg;
        continue;
      }
      if (haveDirectory) return Misuse("zu viele Verzeichnisse: " + arg);
      line.directory = arg;
      haveDirectory = true;
      continue;
    }
    if (arg == "--import") {
      if (line.action == Action::Import) return Misuse("--import ist doppelt");
      if (line.action == Action::Setup) return Misuse("--import und --setup gehen nicht zusammen");
      if (i + 1 >= args.size()) return Misuse("--import braucht eine Datei");
      line.action = Action::Import;
      // The next argument is taken as the file whatever it looks like, even with a leading dash.
      line.importFile = args[++i];
      continue;
    }
    if (arg == "-C") {
      if (i + 1 >= args.size()) return Misuse("-C braucht ein Verzeichnis");
      if (haveDirectory) return Misuse("zu viele Verzeichnisse: " + args[i + 1]);
      line.directory = args[++i];
      haveDirectory = true;
      continue;
    }
    if (arg == "--part" || arg == "--staff" || arg == "--channel") {
      // A missing number and a bad one both become 0, so a single test refuses both. When the
      // option is repeated, the last number stands.
      const int value = i + 1 < args.size() ? Count(args[i + 1]) : 0;
      if (value == 0) return Misuse(arg + " braucht eine Zahl ab 1");
      ++i;
      (arg == "--part"    ? line.importPart
       : arg == "--staff" ? line.importStaff
                          : line.importChannel) = value;
      // Only noted here and judged after the loop, since --import may still follow, as in "--part
      // 2 --import a.mid".
      importOnly = true;
      continue;
    }
    if (arg == "--tuning" || arg == "--speed") {
      (arg == "--tuning" ? line.importTuning : line.importSpeed) = true;
      importOnly = true;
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
      // Each mouse option overwrites the choice, so the last one given wins.
      line.mouse = MouseChoice::Off;
    } else if (arg == "--mouse") {
      line.mouse = MouseChoice::On;
    } else if (arg == "--setup" || arg.rfind("--setup=", 0) == 0) {
      if (line.action == Action::Setup) return Misuse("--setup ist doppelt");
      line.action = Action::Setup;
      if (arg != "--setup") {
        // Cuts off the 8 characters of "--setup=", so "--setup=lieder" leaves "lieder". A bare
        // "--setup=" leaves nothing and is refused below.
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
  if (importOnly && line.action != Action::Import)
    return Misuse("--part, --staff, --channel, --tuning und --speed nur mit --import");
  return line;
}

// An explicit choice wins over the environment. With Auto, an STY that is set but empty counts as
// unset.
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

// The option names are spelled out again in ParseCommandLine, so a change to one needs the same
// change in the other. A non-ASCII character missing from the table of AsciiSpelling would print
// as "?" outside UTF-8.
std::string UsageText() {
  // Printed through ForLocale: in ASCII spelling where the locale is not UTF-8.
  return "Aufruf: ziridavi [OPTION]... [VERZEICHNIS]\n"
         "Liederarchiv und Griffeditor für Gitarrenspieler, 80 x 25 Zeichen.\n"
         "Die Lieder liegen im VERZEICHNIS (sonst im aktuellen Verzeichnis).\n"
         "\n"
         "  -m, --no-mouse      ohne Maus; alles geht auch mit Tasten\n"
         "      --mouse         mit Maus, auch in GNU screen (dort sonst aus)\n"
         "      --setup VERZ    VERZ anlegen und die Module Grafik, Sound und\n"
         "                      Druckerparameter darin verknüpfen, dann enden\n"
         "  -C VERZ             das Liederverzeichnis (statt des aktuellen)\n"
         "      --import DATEI [NAME [TEXT]]\n"
         "                      DATEI (MusicXML .musicxml .xml .mxl oder MIDI .mid\n"
         "                      .midi) als Lied NAME ins Archiv aufnehmen, dann enden;\n"
         "                      dazu --part N, --staff N, --channel N (welche Stimme,\n"
         "                      welches System, welcher MIDI-Kanal), --tuning (Stimmung\n"
         "                      und Kapodaster der Datei nach stimmung.gat), --speed\n"
         "                      (Tempo der Datei nach speed.gat)\n"
         "  -h, --help          diesen Text zeigen\n"
         "  -V, --version       die Version zeigen\n"
         "\n"
         "Grafik, Sound und Druckerparameter starten kordela3.pbc, kordela4.pbc und\n"
         "zivuvevu.pbc aus dem VERZEICHNIS; fehlt dort eines, das Modul neben diesem\n"
         "ziridavi (ziridavi-grafik, ziridavi-sound, ziridavi-drucker); --setup ist\n"
         "dafür nicht nötig.\n"
         "\n"
         "Exit-Status: 0 beendet, 1 Fehler, 2 falscher Aufruf, 128+n Signal n.\n"
         "Mehr in: man ziridavi\n";
}

std::string VersionText(std::string_view program) {
  // Printed like the usage text; the wording follows what GNU programs
  // print, so that a distribution's tools and its users find the licence.
  return std::string(program) + " " + ZIRIDAVI_VERSION +
         "\n"
         "Copyright (C) 2026 The ziridavi developers\n"
         "Lizenz: GNU GPL Version 3 oder neuer (GPL-3.0-or-later),\n"
         "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
         "Dies ist freie Software: Sie dürfen sie verändern und weitergeben.\n"
         "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.\n";
}

// The change holds for the whole process: relative paths opened afterwards start from dir. why
// must not be null, as each failure writes to it; on success it stays untouched.
bool EnterHomeDirectory(const std::string& dir, std::string* why) {
  struct stat st {};
  // ENOTDIR means that a part of the path before the last is no directory, so it is reported as
  // missing, like ENOENT. stat follows symbolic links, so a link to a directory is accepted.
  if (stat(dir.c_str(), &st) != 0) {
    *why = errno == ENOENT || errno == ENOTDIR ? dir + ": Verzeichnis gibt es nicht"
                                               : dir + ": kein Zugriff";
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = dir + ": ist kein Verzeichnis";
    return false;
  }
  // This can still fail after the checks above: entering a directory needs search permission on
  // it, which stat does not ask for.
  if (chdir(dir.c_str()) != 0) {
    *why = dir + ": kein Zugriff";
    return false;
  }
  return true;
}

}  // namespace zd::cli

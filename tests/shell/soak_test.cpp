// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Drives the whole program with random keys, typed text and clicks, and after
// every step checks what must always hold for the user's files and screens.
// ZIRIDAVI_SOAK_SEED repeats a run; ZIRIDAVI_SOAK_STEPS makes it longer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "program/app.h"
#include "shell/program.h"

namespace zd::testing {
namespace {

namespace fs = std::filesystem;

// Random user steps are laid out in one script before the program starts, with a call to Check()
// after each step. The script is then handed to one program run after another over the same home
// folder, each run taking up what the last one left, until it is used up or a fault turns up.
// Check() compares the files with the snapshot in "last" and then replaces it, so every comparison
// spans a single step. MenuWatch looks at the program's inner state whenever the main menu is
// reached. Faults are collected as texts and asserted at the end, together with the seed.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files are made of fixed-length records; names not listed here, such as liedarch.gat, count as 48
// bytes. The size test comes first because size() - 4 would wrap round on a shorter name and make
// substr throw.
int RecordLengthOf(const std::string& name) {
  if (name == "speed.gat") return 5;
  if (name == "rueck.dat") return 28;
  if (name.size() > 4 && name.substr(name.size() - 4) == ".git") return 36;
  return 48;
}

// The song's number of fingerings as a file holds them.
int FingeringsIn(const std::string& bytes) {
  // Counts 36-byte records up to the first empty one, that is one whose first 15 bytes are all
  // blank, '0' or NUL. The lied1.git of the fixture gives 5, as its records begin with 11 to 15. A
  // part record at the end is not counted.
  int n = 0;
  for (std::size_t at = 0; at + 36 <= bytes.size(); at += 36, ++n) {
    bool end = true;
    for (int i = 0; i < 15; ++i)
      end &= bytes[at + i] == ' ' || bytes[at + i] == '0' || bytes[at + i] == '\0';
    if (end) break;
  }
  return n;
}

// One object watches all runs of a test, so "menus" is a total. Its faults do not stop the run;
// the test adds them to its own list after the loop.
class MenuWatch : public ProgramObserver {
 public:
  void AtMainMenu(const App& app) override {
    ++menus;
    // The menu must be reached with nothing left over from a dialog, or windows and mouse fields
    // would pile up with each return.
    if (app.kit.OpenWindowCount() != 0) faults.push_back("windows open at the main menu");
    if (app.kit.MouseFieldCount() != 0) faults.push_back("mouse fields left at the main menu");
    // Slot 0 is left out of the check. Positions may run from 0 to 28, both included.
    for (std::size_t k = 1; k < app.fingeringTable.size(); ++k) {
      for (int p : app.fingeringTable[k].position) {
        if (p < 0 || p > 28) faults.push_back("a position outside the staff");
      }
    }
    // The table has a fixed size, two slots more than the capacity; no screen may grow or shrink
    // it.
    if (app.fingeringTable.size() != kFingeringCapacity + 2) faults.push_back("table resized");
  }
  int menus = 0;
  std::vector<std::string> faults;
};

// Sets up a temporary folder with "home" for the program and "outside" beside it, which must stay
// as it is. The destructor removes both.
class Soak : public ::testing::Test {
 protected:
  Soak() {
    // mkdtemp writes the final name into this buffer, so it has to be an array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/ziridavi-soak-XXXXXX";
    parent = mkdtemp(pattern);
    home = parent / "home";
    outside = parent / "outside";
    fs::create_directories(home);
    fs::create_directories(outside);
    // A bait for typed names such as "../x": Check() wants this file unchanged and alone in its
    // folder.
    std::ofstream(outside / "keep.git", std::ios::binary) << "untouched";
    // In code page 437 each umlaut is one byte, so the text has 22 bytes and the 18 blanks fill it
    // up to 40.
    const std::string text40 = Cp437("Lied mit Umlauten: äöü") + std::string(18, ' ');
    std::string archive;
    archive += "lied1   " + text40.substr(0, 40);
    archive += " leer   " + std::string(40, ' ');  // chosen, it leaves no current song
    // Terminal control bytes inside a song text. The literal is split after \x9b because the
    // following 2 would otherwise be read as another hex digit; the length is 9, and 31 blanks
    // make 40.
    archive += "zwei    " +
               std::string(
                   "\x1b[31m\x9b"
                   "2J\x07",
                   9) +
               std::string(31, ' ');
    // This entry has the very form that Check() accepts for a removed one. The entry after it
    // repeats the name lied1, so the archive also holds a duplicate.
    archive += "0       " + std::string(40, ' ');
    archive += "lied1   " + std::string(40, 'x');
    Put("liedarch.gat", archive);
    // No current song at first: a user starts by choosing one.
    std::string song;
    // Each record comes to 36 bytes: 15 for the positions, then 5, 4 and 12.
    for (int k = 1; k <= 5; ++k) {
      song += " " + std::to_string(10 + k) + " 0  0  0  0 " + "#    " + "1/4 " + " 2 0 0 0 0 3";
    }
    Put("lied1.git", song);
    Put("speed.gat", "250  ");
  }
  ~Soak() override { fs::remove_all(parent); }

  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(home / name, std::ios::binary) << bytes;
  }

  struct Seen {
    std::uintmax_t size = 0;
    fs::file_time_type time{};
    std::shared_ptr<const std::string> bytes;  // shared: unchanged files are not copied
  };

  // The files of home; a file whose size and time are those seen last is
  // not read again (a long run makes many songs).
  std::map<std::string, Seen> Snapshot() const {
    // Relies on "last" but does not change it; the caller stores the result. Both branches set
    // "bytes", so the pointer is not null in any entry returned.
    std::map<std::string, Seen> files;
    for (const auto& entry : fs::directory_iterator(home)) {
      const std::string name = entry.path().filename().string();
      Seen seen{entry.file_size(), entry.last_write_time(), {}};
      const auto before = last.find(name);
      if (before != last.end() && before->second.size == seen.size &&
          before->second.time == seen.time) {
        seen.bytes = before->second.bytes;
      } else {
        seen.bytes = std::make_shared<const std::string>(Bytes(entry.path()));
      }
      files[name] = std::move(seen);
    }
    return files;
  }

  // What must hold after every step.
  void Check(std::vector<std::string>& faults) {
    // Anything else beside the two folders was written by a path that left home.
    for (const auto& entry : fs::directory_iterator(parent)) {
      const std::string name = entry.path().filename().string();
      if (name != "home" && name != "outside") faults.push_back("file made outside home: " + name);
    }
    if (Bytes(outside / "keep.git") != "untouched" ||
        std::distance(fs::directory_iterator(outside), {}) != 1) {
      faults.push_back("the folder beside home changed");
    }
    const auto now = Snapshot();
    for (const auto& [name, seen] : now) {
      const std::string& bytes = *seen.bytes;
      const auto before = last.find(name);
      // An unchanged file passed these checks when it was last seen, so only new or changed ones
      // go through them.
      if (before != last.end() && before->second.time == seen.time &&
          before->second.size == seen.size)
        continue;
      const int length = RecordLengthOf(name);
      if (bytes.size() % static_cast<std::size_t>(length) != 0)
        faults.push_back(name + " holds a part record");
      // Files may keep their length or grow. Removing a song overwrites its entry and does not cut
      // the file.
      if (before != last.end() && bytes.size() < before->second.bytes->size())
        faults.push_back(name + " got shorter");
      if (length == 36 && FingeringsIn(bytes) > kFingeringCapacity)
        faults.push_back(name + " over 1000");
    }
    // References into "last" and "now" avoid copying the archive at every step; they stay valid
    // because "last" is replaced only after the comparison.
    const auto archiveBefore = last.find("liedarch.gat");
    static const std::string kNone;
    const std::string& oldArchive =
        archiveBefore == last.end() ? kNone : *archiveBefore->second.bytes;
    const std::string& newArchive = *now.at("liedarch.gat").bytes;
    const std::string removed = "0" + std::string(47, ' ');
    // Snapshot() hands on the same pointer for an unchanged file, so comparing pointers is enough
    // to skip the loop.
    const bool archiveSame =
        archiveBefore != last.end() && archiveBefore->second.bytes == now.at("liedarch.gat").bytes;
    // Old entries keep their place: each 48-byte piece must be the same as before or have become
    // "0" and 47 blanks. Entries added at the end lie beyond oldArchive and are not compared.
    for (std::size_t at = 0; !archiveSame && at + 48 <= oldArchive.size(); at += 48) {
      const std::string was = oldArchive.substr(at, 48);
      const std::string is = newArchive.substr(at, 48);
      if (is != was && is != removed) faults.push_back("archive entry changed");
    }
    last = now;
    // Set only while a machine exists. Rows are converted to UTF-8 because the markers are UTF-8
    // literals.
    if (current) {
      for (int row = 1; row <= 25; ++row) {
        const std::string text = Cp437ToUtf8(current->screen.Row(row));
        for (const char* marker : kScreens) {
          if (text.find(marker) != std::string::npos) reached.insert(marker);
        }
      }
    }
  }

  // A text that only its screen shows, for each screen a user can reach.
  static constexpr const char* kScreens[] = {
      "Griffauswahl",     "bearbeiten ...", "Griff-Nr.",           "neues Lied ...",
      "Zusatztext",       "Lied auswählen", "gewünschte Funktion", "Spielgeschwindigkeit",
      "Bitte erst",       "Programmende",   "Fehlercode",          "Datei ...",
      "Einstellungen ..."};
  // Grows over all runs, so a screen needs to be seen only once in the whole test.
  std::set<std::string> reached;
  // Not owned: points at the machine of the current round in the test's loop and is cleared before
  // that machine goes.
  headless::HeadlessMachine* current = nullptr;

  fs::path parent;
  fs::path home;
  fs::path outside;
  // The files as the previous step left them.
  std::map<std::string, Seen> last;
};

// One random action of a user, weighted towards the keys the screens act on.
void AddRandomStep(headless::HeadlessInput& input, std::mt19937& rng) {
  // A key listed twice is drawn twice as often: Enter comes up in 2 of 12 draws. The same holds
  // for F8 and the hotkey 'e' below.
  static const uint16_t kNavigation[] = {keys::kUp,   keys::kDown,     keys::kLeft,  keys::kRight,
                                         keys::kTab,  keys::kShiftTab, keys::kHome,  keys::kEnd,
                                         keys::kPgUp, keys::kPgDn,     keys::kEnter, keys::kEnter};
  static const uint16_t kCommands[] = {keys::kF6,  keys::kF8,        keys::kF8,    keys::kF9,
                                       keys::kEsc, keys::kF10,       keys::kF1,    keys::kIns,
                                       keys::kDel, keys::kBackspace, keys::kCtrlY, keys::kSpace};
  static const char kMenuHotkeys[] = {'d', 'e', 'e', 'n', 'i', 'g', 's', 'j', 'a', 'o'};
  // Besides plain input these hold path-like names, a name with an umlaut, names already in the
  // archive, and 1000 and 1001, the two sides of the speed limit.
  static const char* const kTexts[] = {"1",    "2",     "3",    "6",  "12",   "abc",
                                       "  x ", "../x",  "a/b",  "0a", "1000", "1001",
                                       "ä",    "lied1", "zwei", "v",  "l",    "b"};
  // Places where buttons and list lines stand on the program's screens.
  static const int kButtonCells[][2] = {{8, 28},  {10, 28}, {12, 28}, {12, 12}, {11, 28}, {11, 12},
                                        {20, 46}, {20, 63}, {14, 27}, {16, 27}, {18, 27}, {14, 25},
                                        {14, 36}, {14, 47}, {11, 56}, {11, 40}, {5, 3},   {21, 40}};
  // Both ends are included, so the bounds below are percentages: 8 planned sequences, 27
  // navigation, 20 commands, 12 menu hotkeys, 13 typed texts, 10 button cells and 10 clicks
  // anywhere.
  const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
  // Taking the table by reference keeps its array type, which std::size needs. For kButtonCells
  // the result decays to a pointer to the chosen pair; the table is static, so it stays valid.
  auto pick = [&rng](auto& table) {
    return table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(rng)];
  };
  if (kind < 8) {
    // A few steps a user takes on purpose: choose a song, open the editor,
    // call up a fingering and pick a place on the staff.
    switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
      case 0:
        for (const uint16_t key : {keys::AltKey('d'), keys::CharKey('v'), keys::kEnter, keys::kF9})
          input.Key(key);
        break;
      case 1:
        for (const uint16_t key : {keys::AltKey('e'), keys::kF8}) input.Key(key);
        break;
      case 2:
        // The count is drawn once, in the initialiser; 0 means Enter on the line that is already
        // current.
        for (int i = std::uniform_int_distribution<int>(0, 25)(rng); i > 0; --i)
          input.Key(keys::kDown);
        input.Key(keys::kEnter);
        break;
      case 3:
        for (const uint16_t key :
             {keys::AltKey('d'), keys::CharKey('v'), keys::kDown, keys::kEnter, keys::kF9})
          input.Key(key);
        break;
      default:
        for (const uint16_t key : {keys::AltKey('d'), keys::CharKey('l')}) input.Key(key);
        break;
    }
  } else if (kind < 35) {
    input.Key(pick(kNavigation));
  } else if (kind < 55) {
    input.Key(pick(kCommands));
  } else if (kind < 67) {
    input.Key(keys::AltKey(static_cast<uint8_t>(pick(kMenuHotkeys))));
  } else if (kind < 80) {
    input.Type(Cp437(pick(kTexts)));
  } else if (kind < 90) {
    const auto& cell = pick(kButtonCells);
    input.Click(cell[0], cell[1]);
  } else {
    // Rows and columns count from 1, so this covers the whole 25 by 80 screen.
    input.Click(std::uniform_int_distribution<int>(1, 25)(rng),
                std::uniform_int_distribution<int>(1, 80)(rng));
  }
}

TEST_F(Soak, RandomUseKeepsTheArchiveWhole) {
  const char* seedText = std::getenv("ZIRIDAVI_SOAK_SEED");
  const char* stepsText = std::getenv("ZIRIDAVI_SOAK_STEPS");
  const unsigned seed =
      seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261222u;
  const long steps = stepsText ? std::strtol(stepsText, nullptr, 10) : 8000;
  std::cout << "soak seed " << seed << ", " << steps << " steps" << std::endl;
  RecordProperty("seed", static_cast<int>(seed));

  std::mt19937 rng(seed);
  std::vector<std::string> faults;
  MenuWatch watch;
  // The starting point for the first Check(); without it the first step's changes to the prepared
  // files would go unnoticed.
  last = Snapshot();
  std::deque<headless::ScriptStep> script;
  {
    // Clock and input serve only to record the steps. The script depends on the seed and step
    // count, not on what the program does.
    headless::HeadlessClock clock;
    headless::HeadlessInput builder(clock);
    for (long i = 0; i < steps; ++i) {
      AddRandomStep(builder, rng);
      builder.Then([this, &faults] { Check(faults); });
    }
    script = std::move(builder.script);
  }
  int runs = 0;
  long stepsLeft = static_cast<long>(script.size());
  while (!script.empty() && faults.empty()) {
    // A new machine over the same home is the user starting the program again after it has quit,
    // chained or failed.
    headless::HeadlessMachine machine(home.string());
    machine.input.script = std::move(script);
    current = &machine;
    ++runs;
    // Running out of script is the normal end of the last run. Other exceptions are not caught and
    // fail the test.
    try {
      RunProgram(machine.platform, &watch);
    } catch (const headless::ScriptEnded&) {
    }
    // Takes back the steps this run did not use, for the next one.
    script = std::move(machine.input.script);
    // Checks once more for what the program wrote while ending, after its last step. It must come
    // before "current" is cleared so that the final screen counts too.
    Check(faults);
    current = nullptr;
    // A run that ends without using a step would repeat for ever.
    if (static_cast<long>(script.size()) == stepsLeft) break;  // nothing consumed
    stepsLeft = static_cast<long>(script.size());
  }
  faults.insert(faults.end(), watch.faults.begin(), watch.faults.end());
  std::cout << "soak: " << runs << " program runs, " << watch.menus << " main menus, "
            << last["liedarch.gat"].bytes->size() / 48 << " archive entries, " << last.size()
            << " files in home" << std::endl;
  ASSERT_TRUE(faults.empty()) << "seed " << seed << ": " << faults.front();
  // With the default 8000 steps this asks for more than 80 visits, so a run stuck in one dialog
  // does not pass.
  EXPECT_GT(watch.menus, steps / 100) << "the run should keep coming back to the menu";
  for (const char* marker : kScreens) {
    if (!reached.count(marker)) std::cout << "soak: never reached " << marker << std::endl;
  }
  // A seed chosen by the user may miss a screen; that is only printed above. With the built-in
  // seed it is a failure, also when the step count was changed.
  if (!seedText) {
    // The run ./test makes must reach every screen, or it proves little.
    for (const char* marker : kScreens)
      EXPECT_TRUE(reached.count(marker)) << "never reached: " << marker;
  }
}

}  // namespace
}  // namespace zd::testing

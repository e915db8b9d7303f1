// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Faults from outside the program: a home that is missing, read-only or full,
// directories where data files belong, a terminal that hangs up. Each run ends
// in the error box (or a plain end) with the user's files as they were.
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "songs/songs_scenario.h"
#include "store/record_files.h"

namespace zd::testing {
namespace {

// The unprivileged user a permission test runs as when the tests run as root,
// since root is not held back by file modes.
constexpr uid_t kNobody = 65534;

// What the user saw when the program ended.
struct Seen {
  bool ended = false;  // the program ended by itself (not by the script running out)
  int exitCode = 0;
  int beeps = 0;
  bool chained = false;
  int boxAttr = 0;       // colour of the error box's first line
  std::string heading;   // row 11 from column 11, 23 cells
  std::string codeLine;  // row 13 from column 11, 21 cells
};

std::string Serialize(const Seen& s) {
  std::ostringstream out;
  out << s.ended << '\n'
      << s.exitCode << '\n'
      << s.beeps << '\n'
      << s.chained << '\n'
      << s.boxAttr << '\n'
      << s.heading << '\n'
      << s.codeLine << '\n';
  return out.str();
}

Seen Parse(const std::string& text) {
  std::istringstream in(text);
  Seen s;
  in >> s.ended >> s.exitCode >> s.beeps >> s.chained >> s.boxAttr;
  in.ignore(1);
  std::getline(in, s.heading);
  std::getline(in, s.codeLine);
  return s;
}

// Every entry of the home directory: a file's bytes, or a mark for what is
// not a plain file.
using Files = std::map<std::string, std::string>;
const std::string kDirectoryMark = "<directory>";
const std::string kOtherMark = "<not a file>";

// One fingering as the editor writes it: note 1 on `position`, no choices.
std::string Fingering(int position, const std::string& sign = " ",
                      const std::string& duration = "    ", int kind = 0, int durationKind = 0) {
  std::string record = NumberField(position, 3) + std::string(" 0  0  0  0 ");
  record += sign + "    " + TextField(duration, 4);
  record += NumberField(kind, 2) + " 0 0 0 0" + NumberField(durationKind, 2);
  return record;
}
const std::string kEndRecord = Fingering(0);

class FaultInjection : public SongsScenario {
 public:
  // What the tables of cases call on the test.
  using Scenario::input;
  using Scenario::WriteFile;
  using SongsScenario::AddSong;
  using SongsScenario::OpenNewSong;

  // The keys that reach each place where a file is read or written.
  void Browse() { OpenBrowser(); }
  void ChooseFirstSong() { Keys(keys::AltKey('d'), keys::CharKey('v'), keys::kEnter, keys::kF9); }
  void OpenSpeed() { Keys(keys::AltKey('n'), keys::kDown, keys::kEnter); }
  void StoreSpeed(const std::string& speed) {
    OpenSpeed();
    Type(speed);
    Key(keys::kF8);
  }
  void PrinterParameters() { Keys(keys::AltKey('n'), keys::kEnter); }
  void OpenEditor() { Key(keys::AltKey('e')); }
  // Fingering 3 of a song of two, its note on position 19, saved on leaving.
  void AddThirdFingeringAndLeave() {
    OpenEditor();
    Type("3");
    Key(keys::kF8);
    for (int line = 7; line < 19; ++line) Key(keys::kDown);
    Keys(keys::kEnter, keys::kF6, keys::kEsc, keys::kEsc);
  }

 protected:
  ~FaultInjection() override {
    // A test may leave the home read-only; the clean-up must still get in.
    chmod(home.c_str(), 0700);
  }

  Files Snapshot() const {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(home)) {
      const std::string name = entry.path().filename().string();
      files[name] = entry.is_regular_file() ? ReadFile(name)
                    : entry.is_directory()  ? kDirectoryMark
                                            : kOtherMark;
    }
    return files;
  }

  // The files a user of the program typically has: an archive of two songs,
  // "lied" as the current song with two fingerings, a stored speed.
  void WriteUsersFiles() const {
    WriteArchive({{"lied", "Mein erstes Lied"}, {"zwei", "Noch eins"}});
    WriteFile("aktlied.gat", Entry("lied", "Mein erstes Lied"));
    WriteFile("lied.git", Fingering(7, " ", "1/4", 1, 3) + Fingering(9, "#", "1/8", 2, 4));
    WriteFile("speed.gat", " 250 ");
  }

  Seen RunHere() {
    Seen s;
    s.ended = Run();
    s.exitCode = outcome.exitCode;
    s.beeps = Beeps();
    s.chained = !outcome.chainPath.empty();
    s.boxAttr = Attr(11, 11);
    s.heading = Text(11, 11, 23);
    s.codeLine = Text(13, 11, 21);
    return s;
  }

  // Runs the program in a child process after `prepare` ran there (to give
  // up root or limit file sizes); what the child saw comes back through a pipe.
  Seen RunInChild(const std::function<bool()>& prepare) {
    int fds[2];
    if (pipe(fds) != 0) {
      ADD_FAILURE() << "no pipe";
      return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      if (!prepare()) _exit(3);
      const std::string report = Serialize(RunHere());
      std::size_t done = 0;
      while (done < report.size()) {
        const ssize_t n = write(fds[1], report.data() + done, report.size() - done);
        if (n <= 0) _exit(4);
        done += static_cast<std::size_t>(n);
      }
      _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
      report.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return Parse(report);
  }

  static void ExpectErrorBox(const Seen& s, int number, const std::string& label) {
    EXPECT_TRUE(s.ended) << label;
    EXPECT_NE(s.exitCode, 0) << label;
    EXPECT_EQ(s.heading, "  Fehler aufgetreten ! ") << label;
    EXPECT_EQ(s.codeLine, "   Fehlercode :   " + std::to_string(number) + " ") << label;
    EXPECT_EQ(s.boxAttr, Colour(Fore::Yellow, Back::Red).Byte()) << label;
    EXPECT_EQ(s.beeps, 1) << label;
    EXPECT_FALSE(s.chained) << label;
  }

  // The files after a run: as before, plus the ones named in `created`, empty.
  void ExpectFilesKept(const Files& before, const std::set<std::string>& created,
                       const std::string& label) const {
    Files expected = before;
    for (const std::string& name : created) expected[name] = "";
    const Files after = Snapshot();
    for (const auto& [name, bytes] : expected) {
      const auto found = after.find(name);
      ASSERT_NE(found, after.end()) << label << ": " << name << " is gone";
      EXPECT_EQ(found->second, bytes) << label << ": " << name << " changed";
    }
    for (const auto& [name, bytes] : after) {
      EXPECT_TRUE(expected.count(name)) << label << ": " << name << " was made";
    }
  }

  // Makes a file or the home the child's own, so that only its mode stops it.
  void GiveToChild(const std::string& path) const {
    if (geteuid() == 0) {
      EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
  }
  static bool BecomeNobody() {
    if (geteuid() != 0) return true;  // file modes hold already
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 &&
           geteuid() == kNobody;
  }
};

TEST_F(FaultInjection, AHomeDirectoryThatCannotBeUsed) {
  struct Case {
    const char* name;
    std::string home;
    std::function<void(FaultInjection&)> reach;  // prepares the home, then the keys
    int code;
  };
  const std::string sub = Path("lieder");
  const Case cases[] = {
      {"missing", Path("fehlt"), [](FaultInjection&) {}, 76},
      {"missing two levels down", Path("fehlt/auch"), [](FaultInjection&) {}, 76},
      {"a plain file", Path("datei"),
       [](FaultInjection& t) { t.WriteFile("datei", "kein Ordner"); }, 76},
      {"a path longer than the system takes", Path(std::string(5000, 'x')), [](FaultInjection&) {},
       64},
      // Gone while the program runs: the next file it opens is not there.
      {"removed after the start", sub,
       [sub](FaultInjection& t) {
         std::filesystem::create_directory(sub);
         t.input().Then([sub] { std::filesystem::remove_all(sub); });
         t.Browse();
       },
       76},
  };
  for (const Case& c : cases) {
    machine.emplace(c.home);
    c.reach(*this);
    const Files before = Snapshot();
    ExpectErrorBox(RunHere(), c.code, c.name);
    std::error_code unreachable;
    EXPECT_FALSE(std::filesystem::exists(c.home + "/aktlied.gat", unreachable)) << c.name;
    Files expected = before;
    expected.erase("lieder");
    ExpectFilesKept(expected, {}, c.name);
  }
}

// What can stand in a data file's place.
void MakeDirectory(const std::string& path) {
  std::filesystem::create_directory(path);
}
void MakePipe(const std::string& path) {
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
}
void MakeDeviceLink(const std::string& path) {
  std::filesystem::create_symlink("/dev/zero", path);
}

TEST_F(FaultInjection, SomethingElseWhereADataFileBelongs) {
  struct Case {
    const char* name;
    std::string file;
    void (*make)(const std::string& path);
    std::function<void(FaultInjection&)> reach;
    std::set<std::string> created;
  };
  const Case cases[] = {
      {"current song at start-up", "aktlied.gat", MakeDirectory, [](FaultInjection&) {}, {}},
      {"browsing the archive",
       "liedarch.gat",
       MakeDirectory,
       [](FaultInjection& t) { t.Browse(); },
       {}},
      // The song file is made before the archive is opened.
      {"adding to the archive",
       "liedarch.gat",
       MakeDirectory,
       [](FaultInjection& t) { t.AddSong("neu", "Text"); },
       {"neu.git"}},
      {"the speed", "speed.gat", MakeDirectory, [](FaultInjection& t) { t.OpenSpeed(); }, {}},
      {"the song in the editor",
       "lied.git",
       MakeDirectory,
       [](FaultInjection& t) { t.OpenEditor(); },
       {}},
      // "aktlied.gat" is written first, with the bytes it holds already.
      {"the song made current",
       "lied.git",
       MakeDirectory,
       [](FaultInjection& t) { t.ChooseFirstSong(); },
       {}},
      {"the return file",
       "rueck.dat",
       MakeDirectory,
       [](FaultInjection& t) { t.PrinterParameters(); },
       {}},
      // Opening these must neither block nor write to a device.
      {"a pipe as the archive",
       "liedarch.gat",
       MakePipe,
       [](FaultInjection& t) { t.Browse(); },
       {}},
      {"a device as the speed",
       "speed.gat",
       MakeDeviceLink,
       [](FaultInjection& t) { t.OpenSpeed(); },
       {}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directory(home);
    WriteUsersFiles();
    std::filesystem::remove(Path(c.file));
    c.make(Path(c.file));
    WriteFile("zivuvevu.pbc", "#!/bin/sh\n");
    chmod(Path("zivuvevu.pbc").c_str(), 0755);
    const Files before = Snapshot();
    machine.emplace(home);
    c.reach(*this);
    ExpectErrorBox(RunHere(), 75, c.name);
    ExpectFilesKept(before, c.created, c.name);
  }
}

TEST_F(FaultInjection, AReadOnlyHomeOrFile) {
  struct Case {
    const char* name;
    bool emptyHome;      // nothing in it: the start-up has to make "aktlied.gat"
    std::string absent;  // this one of the user's files is not there yet
    mode_t homeMode;
    std::string readOnly;  // this file has mode 0444, "" none
    std::function<void(FaultInjection&)> reach;
  };
  const auto none = [](FaultInjection&) {};
  const auto browse = [](FaultInjection& t) { t.Browse(); };
  const auto speed = [](FaultInjection& t) { t.OpenSpeed(); };
  const Case cases[] = {
      {"home read-only, first start", true, "", 0555, "", none},
      {"home read-only, no archive yet", false, "liedarch.gat", 0555, "", browse},
      {"home read-only, no speed yet", false, "speed.gat", 0555, "", speed},
      {"home read-only, a new song", false, "", 0555, "",
       [](FaultInjection& t) { t.AddSong("neu", "Text"); }},
      {"home read-only, no return file yet", false, "", 0555, "",
       [](FaultInjection& t) { t.PrinterParameters(); }},
      {"current song read-only", false, "", 0755, "aktlied.gat", none},
      {"archive read-only", false, "", 0755, "liedarch.gat", browse},
      {"speed read-only", false, "", 0755, "speed.gat", speed},
      {"song read-only", false, "", 0755, "lied.git", [](FaultInjection& t) { t.OpenEditor(); }},
  };
  for (const Case& c : cases) {
    chmod(home.c_str(), 0700);
    std::filesystem::remove_all(home);
    std::filesystem::create_directory(home);
    if (!c.emptyHome) {
      WriteUsersFiles();
      if (!c.absent.empty()) std::filesystem::remove(Path(c.absent));
      WriteFile("zivuvevu.pbc", "#!/bin/sh\n");
      chmod(Path("zivuvevu.pbc").c_str(), 0755);
    }
    for (const auto& entry : std::filesystem::directory_iterator(home)) {
      GiveToChild(entry.path().string());
    }
    if (!c.readOnly.empty()) chmod(Path(c.readOnly).c_str(), 0444);
    GiveToChild(home);
    chmod(home.c_str(), c.homeMode);
    const Files before = Snapshot();
    machine.emplace(home);
    c.reach(*this);
    ExpectErrorBox(RunInChild(BecomeNobody), 70, c.name);
    ExpectFilesKept(before, {}, c.name);
  }
}

TEST_F(FaultInjection, ADiskThatFillsUpInTheMiddleOfARecord) {
  struct Case {
    const char* name;
    std::function<void(FaultInjection&)> files;
    std::function<void(FaultInjection&)> reach;
    std::string file;  // the file being written when the disk is full
    long extraBytes;   // room left past that file's length
    std::set<std::string> created;
  };
  const std::string archive = Entry("lied", "Mein erstes Lied") + Entry("zwei", "Noch eins");
  const std::string twoFingerings = Fingering(7, " ", "1/4", 1, 3) + Fingering(9, "#", "1/8", 2, 4);
  const auto asTheyAre = [](FaultInjection&) {};
  const auto song = [twoFingerings](FaultInjection& t) { t.WriteFile("lied.git", twoFingerings); };
  const auto savedSong = [twoFingerings](FaultInjection& t) {
    t.WriteFile("lied.git", twoFingerings + kEndRecord);
  };
  const auto cutArchive = [&archive](FaultInjection& t) {
    t.WriteFile("liedarch.gat", archive + std::string(20, 'x'));
  };
  const auto emptyFile = [](const std::string& name) {
    return [name](FaultInjection& t) { t.WriteFile(name, ""); };
  };
  const auto addSong = [](FaultInjection& t) { t.AddSong("neu", "Text"); };
  const auto addThird = [](FaultInjection& t) { t.AddThirdFingeringAndLeave(); };
  const auto storeSpeed = [](FaultInjection& t) { t.StoreSpeed("300"); };
  const auto chooseFirst = [](FaultInjection& t) { t.ChooseFirstSong(); };
  const auto printer = [](FaultInjection& t) { t.PrinterParameters(); };
  // A hang-up saves the song being edited; no room for it is an error too.
  const auto addThirdAndHangUp = [](FaultInjection& t) {
    t.OpenEditor();
    t.Type("3");
    t.Key(keys::kF8);
    for (int line = 7; line < 19; ++line) t.Key(keys::kDown);
    t.Keys(keys::kEnter, keys::kF6);
    t.input().HangUpNow();
  };
  const std::set<std::string> newSong = {"neu.git"};
  const Case cases[] = {
      {"archive entry, no room", asTheyAre, addSong, "liedarch.gat", 0, newSong},
      {"archive entry, room for 20 bytes", asTheyAre, addSong, "liedarch.gat", 20, newSong},
      // The new entry takes the place of a cut-off record at the end; the
      // cut-off bytes must survive the failed write too.
      {"archive entry over a cut-off tail", cutArchive, addSong, "liedarch.gat", 10, newSong},
      {"longer song, no room", song, addThird, "lied.git", 0, {}},
      {"longer song, room for 10 bytes", song, addThird, "lied.git", 10, {}},
      // Record 3 is the end record, which the new fingering replaces in
      // place; only the new end record needs room.
      {"longer song with its end record", savedSong, addThird, "lied.git", 0, {}},
      {"the same, room for 30 bytes", savedSong, addThird, "lied.git", 30, {}},
      {"longer song saved on a hang-up", savedSong, addThirdAndHangUp, "lied.git", 0, {}},
      {"speed, no room", emptyFile("speed.gat"), storeSpeed, "speed.gat", 0, {}},
      {"speed, room for 3 bytes", emptyFile("speed.gat"), storeSpeed, "speed.gat", 3, {}},
      {"current song, no room", emptyFile("aktlied.gat"), chooseFirst, "aktlied.gat", 0, {}},
      {"current song, 30 bytes", emptyFile("aktlied.gat"), chooseFirst, "aktlied.gat", 30, {}},
      {"return file, room for 10 bytes", emptyFile("rueck.dat"), printer, "rueck.dat", 10, {}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directory(home);
    WriteFile("liedarch.gat", archive);
    WriteFile("aktlied.gat", Entry("lied", "Mein erstes Lied"));
    WriteFile("zivuvevu.pbc", "#!/bin/sh\n");
    chmod(Path("zivuvevu.pbc").c_str(), 0755);
    c.files(*this);
    const Files before = Snapshot();
    const rlim_t limit =
        static_cast<rlim_t>(ReadFile(c.file).size()) + static_cast<rlim_t>(c.extraBytes);
    machine.emplace(home);
    c.reach(*this);
    const Seen seen = RunInChild([limit] {
      // The write then fails with "file too large" instead of a signal.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit r{limit, limit};
      return setrlimit(RLIMIT_FSIZE, &r) == 0;
    });
    ExpectErrorBox(seen, 61, c.name);
    ExpectFilesKept(before, c.created, c.name);
  }
}

TEST_F(FaultInjection, AHangUpOutsideTheEditorChangesNoFile) {
  struct Case {
    const char* name;
    std::function<void(FaultInjection&)> reach;
    std::set<std::string> created;
  };
  const Case cases[] = {
      {"main menu", [](FaultInjection&) {}, {}},
      {"pull-down open", [](FaultInjection& t) { t.Key(keys::AltKey('d')); }, {}},
      {"speed typed, not stored",
       [](FaultInjection& t) {
         t.OpenSpeed();
         t.Type("999");
       },
       {}},
      {"new song named, text typed",
       [](FaultInjection& t) {
         t.OpenNewSong();
         t.Type("neu");
         t.Key(keys::kF8);
         t.Type("Text");
       },
       {"neu.git"}},
      {"archive list", [](FaultInjection& t) { t.Browse(); }, {}},
      {"detail screen",
       [](FaultInjection& t) { t.Keys(keys::AltKey('d'), keys::CharKey('v'), keys::kEnter); },
       {}},
      {"quit question", [](FaultInjection& t) { t.Key(keys::kEsc); }, {}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directory(home);
    WriteUsersFiles();
    const Files before = Snapshot();
    machine.emplace(home);
    c.reach(*this);
    input().HangUpNow();
    const Seen seen = RunHere();
    EXPECT_TRUE(seen.ended) << c.name;
    EXPECT_NE(seen.exitCode, 0) << c.name;
    EXPECT_NE(seen.heading, "  Fehler aufgetreten ! ") << c.name;
    EXPECT_EQ(seen.beeps, 0) << c.name;
    ExpectFilesKept(before, c.created, c.name);
  }
}

TEST_F(FaultInjection, AHangUpInTheAttributeDialogSavesWhatWasApplied) {
  WriteUsersFiles();
  // Fingering 1 gets "#" and is applied; then fingering 3 takes a note on
  // position 19, and "b" is chosen for it but not applied when the line drops.
  OpenEditor();
  Key(keys::kF8);
  Keys(keys::kEnter, keys::kDown, keys::kSpace, keys::kF6, keys::kEsc);
  Type("3");
  Key(keys::kF8);
  for (int line = 7; line < 19; ++line) Key(keys::kDown);
  Keys(keys::kEnter, keys::kDown, keys::kDown, keys::kSpace);
  input().HangUpNow();
  const Seen seen = RunHere();
  EXPECT_TRUE(seen.ended);
  EXPECT_NE(seen.exitCode, 0);
  EXPECT_NE(seen.heading, "  Fehler aufgetreten ! ");
  EXPECT_EQ(ReadFile("lied.git"), Fingering(7, "#", "1/4", 2, 3) + Fingering(9, "#", "1/8", 2, 4) +
                                      Fingering(19) + kEndRecord);
}

}  // namespace
}  // namespace zd::testing

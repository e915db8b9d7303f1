// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exports' whole-file writer: what it refuses to replace, two writers
// of one file at once, and the folder it writes into.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/errors.h"
#include "store/record_files.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

// Exercises both ways of writing a whole file: WriteWholeFile in one call, and WholeFileWriter in
// steps of Append and Commit. Each test gets a fresh root with two folders, home, which is handed
// to the writers, and other, which lies outside it. A write runs inside Refusal, which turns a
// raised error into a string to compare. Afterwards the tests look at the folders themselves, so
// that a stray file beside the target fails them as well as wrong bytes.
class WholeFile : public ::testing::Test {
 protected:
  WholeFile() {
    // mkdtemp fills in the X's in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "ziridavi-whole-XXXXXX").string();
    root = mkdtemp(pattern.data());
    home = root + "/lieder";
    other = root + "/anderswo";
    fs::create_directory(home);
    fs::create_directory(other);
  }
  ~WholeFile() override {
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened reads as "", the same as an empty one.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Everything under the root as it stands: kind, inode, mode and bytes.
  std::map<std::string, std::string> State() const {
    std::map<std::string, std::string> state;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      struct stat st {};
      // lstat describes a link itself, not what it points to, so a dangling link gets an entry
      // too.
      lstat(e.path().c_str(), &st);
      // The inode gives away a file that was replaced by another with the same bytes and mode.
      std::string what = std::to_string(st.st_mode) + "/" + std::to_string(st.st_ino);
      // Only regular files are read: opening a FIFO here would wait for a writer.
      if (S_ISREG(st.st_mode)) what += "/" + Bytes(e.path());
      state[e.path().string()] = what;
    }
    return state;
  }
  std::string root, home, other;
};

// The error a write raises: its number and reason ("" without one), or
// "0" when it went through.
std::string Refusal(const std::function<void()>& write) {
  try {
    write();
  } catch (const RunTimeError& e) {
    // The blank comes only with a reason, so the result matches strings such as "75 " +
    // kTargetIsLink exactly.
    return std::to_string(e.number) + (e.reason ? std::string(" ") + e.reason : "");
  }
  return "0";
}

TEST_F(WholeFile, AnExportReplacesNoDataFileNoLinkNoSpecialFileAndNoReadOnlyFile) {
  const std::string dataFile = std::string("75 ") + kTargetIsDataFile;
  const std::string link = std::string("75 ") + kTargetIsLink;
  const std::string special = std::string("75 ") + kTargetIsNoPlainFile;
  const std::string readOnly = std::string("70 ") + kTargetIsReadOnly;
  // lied1.git and lied1.zus must exist before the cases run, because some cases make hard links to
  // them.
  for (const char* name : {"lied1.git", "lied1.zus", "liedarch.gat", "aktlied.gat", "speed.gat",
                           "rueck.dat", "drucker.gat"}) {
    Put(home + "/" + name, std::string("Daten von ") + name);
  }
  Put(other + "/ziel.wav", "anderswo");
  struct Case {
    std::string what;
    std::string target;
    std::function<void()> setUp;
    std::string refusal;
  };
  // All cases share the two folders, and what a setUp makes stays for the later ones, so each
  // setUp needs a name of its own. The hard links have harmless names and must still be refused
  // for the file behind them; neu.git doesn't exist and must be refused for its name.
  std::vector<Case> cases = {
      {"the song file", home + "/lied1.git", [] {}, dataFile},
      {"the song's additions", home + "/lied1.zus", [] {}, dataFile},
      {"the song's additions under a name elsewhere", other + "/aus.ly",
       [&] { ::link((home + "/lied1.zus").c_str(), (other + "/aus.ly").c_str()); }, dataFile},
      {"the archive", home + "/liedarch.gat", [] {}, dataFile},
      {"the current song", home + "/aktlied.gat", [] {}, dataFile},
      {"the speed", home + "/speed.gat", [] {}, dataFile},
      {"the return file", home + "/rueck.dat", [] {}, dataFile},
      {"the printer settings", home + "/drucker.gat", [] {}, dataFile},
      {"a song file still to come", home + "/neu.git", [] {}, dataFile},
      {"a song file in capitals", home + "/LIED1.GIT", [] {}, dataFile},
      {"a song file of another folder", other + "/fremd.git", [] {}, dataFile},
      {"a song file under another name", home + "/aus.mid",
       [&] { ::link((home + "/lied1.git").c_str(), (home + "/aus.mid").c_str()); }, dataFile},
      {"a song file under a name elsewhere", other + "/aus.mid",
       [&] { ::link((home + "/lied1.git").c_str(), (other + "/aus.mid").c_str()); }, dataFile},
      {"a link to a plain file", home + "/verweis.wav",
       [&] { symlink((other + "/ziel.wav").c_str(), (home + "/verweis.wav").c_str()); }, link},
      {"a dangling link", home + "/lose.wav",
       [&] { symlink((other + "/fehlt.wav").c_str(), (home + "/lose.wav").c_str()); }, link},
      {"a FIFO", home + "/rohr.wav", [&] { mkfifo((home + "/rohr.wav").c_str(), 0644); }, special},
      {"a folder", home + "/ordner.wav", [&] { fs::create_directory(home + "/ordner.wav"); },
       special},
      {"a socket", home + "/dose.wav",
       [&] {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = home + "/dose.wav";
         // copy adds no terminator; the zeroed address and the byte held back supply it.
         path.copy(address.sun_path, sizeof address.sun_path - 1);
         // A failed ASSERT leaves only this lambda, not the test. The socket's name stays in the
         // folder after close.
         ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);
       },
       special},
      {"a read-only file", home + "/fest.wav",
       [&] {
         // Written first and locked afterwards, since an ordinary user couldn't open it for
         // writing at mode 0444.
         Put(home + "/fest.wav", "bleibt");
         chmod((home + "/fest.wav").c_str(), 0444);
       },
       readOnly},
  };
  // Only root can make a device node; the old writer replaced /dev/full.
  if (geteuid() == 0) {
    cases.push_back({"a device", home + "/geraet.wav",
                     [&] {
                       ASSERT_EQ(
                           mknod((home + "/geraet.wav").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
                     },
                     special});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setUp();
    // Taken after setUp, so that the case's own file belongs to the expected state.
    const auto before = State();
    EXPECT_EQ(Refusal([&] { WriteWholeFile(home, c.target, "MThd neu"); }), c.refusal);
    // The refusal may come from the constructor, Append or Commit; all three are inside, and the
    // writer is gone before State is compared.
    EXPECT_EQ(Refusal([&] {
                WholeFileWriter file(home, c.target);
                file.Append("RIFF neu");
                file.Commit();
              }),
              c.refusal);
    EXPECT_EQ(State(), before);
  }
}

TEST_F(WholeFile, AnExportGoesAnywhereElseAndKeepsThePermissionsOfTheFileItReplaces) {
  Put(home + "/lied1.git", "Lied");
  Put(other + "/aus.wav", "alt");
  chmod((other + "/aus.wav").c_str(), 0640);
  // The mask can only be read by setting it, so it is put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  // With a mask of 022 a new file gets 0644, with 077 it gets 0600.
  const mode_t fresh = 0644 & ~mask;
  const struct {
    std::string target;
    mode_t mode;
  } cases[] = {
      {other + "/aus.wav", 0640}, {other + "/neu.mid", fresh}, {home + "/lied1.wav", fresh}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(Refusal([&] { WriteWholeFile(home, c.target, "neu"); }), "0");
    EXPECT_EQ(Bytes(c.target), "neu");
    struct stat st {};
    ASSERT_EQ(lstat(c.target.c_str(), &st), 0);
    // 07777 drops the file type bits and keeps the permissions.
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
  // The printer settings are a data file, written as one.
  EXPECT_EQ(
      Refusal([&] { WriteWholeFile(home, home + "/drucker.gat", "PDF", zd::WholeFile::DataFile); }),
      "0");
  EXPECT_EQ(Bytes(home + "/drucker.gat"), "PDF");
  // The three are lied1.git, lied1.wav and drucker.gat.
  EXPECT_EQ(std::distance(fs::directory_iterator(home), {}), 3);  // nothing left beside them
  EXPECT_EQ(std::distance(fs::directory_iterator(other), {}), 2);
}

TEST_F(WholeFile, TwoWritersOfOneFileAtOnceEachLeaveAWholeFile) {
  const std::string path = other + "/aus.wav";
  Put(path, "alt");
  // The lengths differ, 100,006 and 70,006 bytes, and the shorter text is committed last, so a
  // tail left over from the first would show.
  const std::string first = std::string(100'000, 'a') + "Ende a";
  const std::string second = std::string(70'000, 'b') + "Ende b";
  {
    WholeFileWriter a(home, path);
    WholeFileWriter b(home, path);
    a.Append(first.substr(0, 50'000));
    b.Append(second.substr(0, 50'000));
    a.Append(first.substr(50'000));
    b.Append(second.substr(50'000));
    // Nothing appended may reach the target before a Commit.
    EXPECT_EQ(Bytes(path), "alt");
    EXPECT_EQ(Refusal([&] { a.Commit(); }), "0");
    EXPECT_EQ(Bytes(path), first);
    EXPECT_EQ(Refusal([&] { b.Commit(); }), "0");
    // The later Commit wins with its whole text.
    EXPECT_EQ(Bytes(path), second);
  }
  // Counted once both writers are gone; only aus.wav may remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(other), {}), 1);
}

TEST_F(WholeFile, TheFileGoesIntoTheFolderOpenedAtTheStartWhateverTakesItsNameMeanwhile) {
  fs::create_directory(other + "/a");
  {
    WholeFileWriter file(home, other + "/a/aus.mid");
    file.Append("neu");
    // The folder is moved away and another one put in its place.
    fs::rename(other + "/a", other + "/b");
    // The new folder has the old name but is a different one, so a Commit that looked up the path
    // again would write here.
    fs::create_directory(other + "/a");
    EXPECT_EQ(Refusal([&] { file.Commit(); }), "0");
  }
  EXPECT_EQ(Bytes(other + "/b/aus.mid"), "neu");
  EXPECT_TRUE(fs::is_empty(other + "/a"));
  EXPECT_EQ(std::distance(fs::directory_iterator(other + "/b"), {}), 1);
}

TEST_F(WholeFile, WhatTakesTheTargetsPlaceWhileItIsWrittenIsCheckedAgain) {
  const std::string path = other + "/aus.wav";
  Put(path, "alt");
  // The target is still a plain file now, so only the check in Commit can notice the FIFO.
  WholeFileWriter file(home, path);
  file.Append("neu");
  fs::remove(path);
  mkfifo(path.c_str(), 0644);
  EXPECT_EQ(Refusal([&] { file.Commit(); }), std::string("75 ") + kTargetIsNoPlainFile);
  EXPECT_TRUE(fs::is_fifo(path));
  // The writer is still alive here, so the refused Commit itself must leave nothing but the FIFO.
  EXPECT_EQ(std::distance(fs::directory_iterator(other), {}), 1);
}

}  // namespace
}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Alt+Backspace in the archive browser: the songs removed in this run come
// back, newest first, record for record as they were, from the list and from
// the notice of an empty archive; with nothing to take back, a beep.
#include <gtest/gtest.h>

#include "songs/songs_scenario.h"

namespace zd::testing {
namespace {

class ArchiveUndoTest : public SongsScenario {
 protected:
  // Removes the song on line `line` of the list.
  void RemoveLine(int line) {
    OpenBrowser();
    for (int i = 1; i < line; ++i) Key(keys::kDown);
    Keys(keys::kEnter, keys::kF8);
  }
  void Undo() { Key(keys::kAltBackspace); }
  bool InList() const { return ScreenHas(" Lied auswählen "); }
};

// Two records of one name with different texts, and a text that uses all
// forty characters: each comes back byte for byte where it stood.
TEST_F(ArchiveUndoTest, FromTheListTheNewestRemovalComesBackWithItsTexts) {
  const std::string archive = Entry("abc", "eins") + Entry("xyz", std::string(40, 'z')) +
                              Entry("abc", "drei") + Entry("abcd", "vier");
  WriteFile("liedarch.gat", archive);
  RemoveLine(1);  // abc, both records
  RemoveLine(1);  // xyz
  OpenBrowser();
  input().Then([this] {
    EXPECT_TRUE(InList());
    EXPECT_EQ(ReadFile("liedarch.gat"), Removed() + Removed() + Removed() + Entry("abcd", "vier"));
  });
  Undo();
  input().Then([this] {
    EXPECT_TRUE(RowHas(8, " Hinweis "));
    EXPECT_TRUE(ScreenHas(" Entfernen von xyz zurückgenommen "));
    EXPECT_FALSE(InList());
  });
  Key(keys::kEnter);
  input().Then([this] {
    // The list again, with the song back in it.
    EXPECT_TRUE(InList());
    EXPECT_TRUE(ScreenHas("xyz      * " + std::string(40, 'z')));
  });
  Undo();
  input().Then([this] { EXPECT_TRUE(ScreenHas(" Entfernen von abc zurückgenommen ")); });
  Key(keys::kEnter);
  Undo();  // nothing left: the beep, and the list stays
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(InList());
  EXPECT_EQ(ReadFile("liedarch.gat"), archive);
}

TEST_F(ArchiveUndoTest, TheNoticeOfAnEmptyArchiveTakesTheRemovalBack) {
  WriteArchive({{"lied", "das einzige"}});
  RemoveLine(1);
  OpenBrowser();
  input().Then([this] { EXPECT_TRUE(RowHas(10, "Es sind keine Lieder")); });
  Undo();
  input().Then([this] {
    EXPECT_FALSE(ScreenHas("Es sind keine Lieder"));
    EXPECT_TRUE(ScreenHas(" Entfernen von lied zurückgenommen "));
  });
  Key(keys::kEnter);
  input().Then([this] { EXPECT_TRUE(ScreenHas("lied     * das einzige")); });
  // Chosen as current, as if it had never gone.
  Keys(keys::kEnter, keys::kF9);
  EXPECT_FALSE(Run());
  EXPECT_EQ(ReadFile("liedarch.gat"), Entry("lied", "das einzige"));
  EXPECT_EQ(ReadFile("aktlied.gat"), Entry("lied", "das einzige"));
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(ArchiveUndoTest, WithNothingRemovedInThisRunTheKeyOnlyBeeps) {
  struct Case {
    const char* what;
    std::string archive;
    bool listShown;
  };
  const Case cases[] = {
      {"in the list", Entry("abc", "eins"), true},
      // A song removed before this run is not this run's to take back.
      {"on the notice", Removed(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    machine.emplace(home);
    WriteFile("liedarch.gat", c.archive);
    OpenBrowser();
    Undo();
    EXPECT_FALSE(Run());
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(InList(), c.listShown);
    EXPECT_FALSE(ScreenHas("zurückgenommen"));
    EXPECT_EQ(ReadFile("liedarch.gat"), c.archive);
  }
}

// A record that was written over from elsewhere after the removal is not
// the removed song's any more: it stays as it is.
TEST_F(ArchiveUndoTest, ARecordChangedSinceTheRemovalStaysAsItIs) {
  WriteArchive({{"abc", "eins"}, {"abc", "zwei"}});
  RemoveLine(1);
  input().Then([this] { WriteFile("liedarch.gat", Removed() + Entry("neu", "von woanders")); });
  OpenBrowser();
  Undo();
  Key(keys::kEnter);
  EXPECT_FALSE(Run());
  EXPECT_EQ(ReadFile("liedarch.gat"), Entry("abc", "eins") + Entry("neu", "von woanders"));
}

}  // namespace
}  // namespace zd::testing

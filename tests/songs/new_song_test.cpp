// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Adding a song through "Datei" -> "Lied hinzufügen": the two dialogs, the
// question for a song that exists, refused names and the bytes written.
#include <gtest/gtest.h>

#include <functional>

#include "songs/songs_scenario.h"

namespace zd::testing {
namespace {

using NewSongTest = SongsScenario;

TEST_F(NewSongTest, NameDialogAsTheUserSeesIt) {
  OpenNewSong();
  EXPECT_FALSE(Run());
  // Title bar across the full inner width, white on green.
  EXPECT_EQ(Text(6, 9, 33), "         neues Lied ...          ");
  for (int col = 9; col <= 41; ++col)
    ASSERT_EQ(Attr(6, col), Colour(Fore::White, Back::Green)) << col;
  // Dialog at row 5, column 8, 35 wide: label at dialog row 3, column 5.
  EXPECT_EQ(Text(8, 13, 14), "Dateiname   : ");
  EXPECT_EQ(Text(11, 26, 14), "   aufrufen   ");
  EXPECT_EQ(Attr(11, 26), Colour(Fore::Black, Back::Green));
  EXPECT_EQ(Text(11, 10, 14), "    zurück    ");
  EXPECT_EQ(Attr(11, 10), Colour(Fore::Black, Back::Green));
}

TEST_F(NewSongTest, TextDialogNamesTheSongFile) {
  OpenNewSong();
  Type("abc");
  Key(keys::kF8);
  EXPECT_FALSE(Run());
  const std::string title = "    Dateiname   :         abc.git";
  EXPECT_EQ(Text(6, 9, 63), title + std::string(63 - title.size(), ' '));
  for (int col = 9; col <= 71; ++col)
    ASSERT_EQ(Attr(6, col), Colour(Fore::White, Back::Green)) << col;
  EXPECT_EQ(Text(8, 13, 14), "Zusatztext  : ");
  EXPECT_EQ(Text(11, 54, 14), "  übernehmen  ");
  EXPECT_EQ(Text(11, 38, 14), "   Abbruch    ");
  // The song file exists, empty, as soon as the name is taken.
  EXPECT_TRUE(Exists("abc.git"));
  EXPECT_EQ(ReadFile("abc.git"), "");
  EXPECT_FALSE(Exists("liedarch.gat"));
}

TEST_F(NewSongTest, AddingWritesTheEntryAndAnEmptySongFile) {
  struct Case {
    std::string typedName, typedText;
    std::string record;
  };
  const Case cases[] = {
      {"  abc ", "", Entry("abc", "")},
      {"abc", "Mein erstes Lied", Entry("abc", "Mein erstes Lied")},
      {"abcd", "  Grüße aus Köln  ", Entry("abcd", "Grüße aus Köln")},
      {"ABCDEFGH", std::string(40, 'x'), Entry("ABCDEFGH", std::string(40, 'x'))},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    std::filesystem::remove(Path("liedarch.gat"));
    AddSong(c.typedName, c.typedText);
    EXPECT_FALSE(Run());
    EXPECT_EQ(ReadFile("liedarch.gat"), c.record) << c.typedName;
    // Back in the main menu, without a sound, the current song unchanged.
    EXPECT_EQ(Attr(3, 5), Colour(Fore::White, Back::Black)) << c.typedName;
    EXPECT_TRUE(machine->speaker.tones.empty()) << c.typedName;
    EXPECT_EQ(ReadFile("aktlied.gat"), "");
    EXPECT_EQ(Text(25, 1, 80), std::string(80, ' '));
  }
  EXPECT_EQ(ReadFile("abc.git"), "");
  EXPECT_EQ(ReadFile("abcd.git"), "");
  EXPECT_EQ(ReadFile("ABCDEFGH.git"), "");
}

TEST_F(NewSongTest, EntriesAreAppendedInOrder) {
  WriteArchive({{"alt", "schon da"}});
  AddSong("neu", "dazu");
  AddSong("0abc", "nie zu sehen");
  EXPECT_FALSE(Run());
  EXPECT_EQ(ReadFile("liedarch.gat"),
            Entry("alt", "schon da") + Entry("neu", "dazu") + Entry("0abc", "nie zu sehen"));
}

TEST_F(NewSongTest, EscInEitherDialogAddsNothing) {
  // Esc in the name dialog: no file at all.
  OpenNewSong();
  Type("abc");
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_FALSE(Exists("abc.git"));
  EXPECT_EQ(Attr(3, 5), Colour(Fore::White, Back::Black));

  // Esc in the text dialog: the song file stays, no entry.
  machine.emplace(home);
  OpenNewSong();
  Type("abc");
  Key(keys::kF8);
  Type("verworfen");
  Key(keys::kEsc);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Exists("abc.git"));
  EXPECT_FALSE(Exists("liedarch.gat"));
  EXPECT_EQ(Attr(3, 5), Colour(Fore::White, Back::Black));

  // The buttons do what their keys do.
  machine.emplace(home);
  OpenNewSong();
  Type("xyz");
  Click(11, 30);  // "aufrufen"
  Click(11, 40);  // "Abbruch"
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Exists("xyz.git"));
  EXPECT_FALSE(Exists("liedarch.gat"));

  // A second attempt finds the song file without fingerings: no question.
  machine.emplace(home);
  AddSong("abc", "zweiter Versuch");
  EXPECT_FALSE(Run());
  EXPECT_EQ(ReadFile("liedarch.gat"), Entry("abc", "zweiter Versuch"));
  EXPECT_EQ(Tones(2000), 0);
  EXPECT_FALSE(ScreenHas("Lied existiert bereits !"));
}

TEST_F(NewSongTest, ButtonsOfTheTextDialog) {
  OpenNewSong();
  Type("abc");
  Click(11, 30);
  Type("per Maus");
  Click(11, 60);  // "übernehmen"
  EXPECT_FALSE(Run());
  EXPECT_EQ(ReadFile("liedarch.gat"), Entry("abc", "per Maus"));
}

TEST_F(NewSongTest, ASongWithFingeringsBringsTheQuestion) {
  WriteSongWithFingering("abc");
  WriteArchive({{"abc", "das erste Mal"}});
  OpenNewSong();
  Type("abc");
  Key(keys::kF8);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ScreenHas("Lied existiert bereits !"));
  EXPECT_TRUE(ScreenHas("Trotzdem in Archiv"));
  EXPECT_TRUE(ScreenHas("aufnehmen ?"));
  ASSERT_EQ(Tones(2000), 1);
  // The tone comes before the question is shown.
  EXPECT_EQ(machine->speaker.tones.size(), 1u);

  struct Case {
    const char* name;
    std::function<void(NewSongTest&)> answer;
    bool adds;
  };
  const Case cases[] = {
      {"Ja", [](NewSongTest& t) { t.Key(keys::kEnter); }, true},
      {"Alt+J", [](NewSongTest& t) { t.Key(keys::AltKey('j')); }, true},
      {"Nein", [](NewSongTest& t) { t.Keys(keys::kTab, keys::kEnter); }, false},
      {"Abbruch", [](NewSongTest& t) { t.Keys(keys::kTab, keys::kTab, keys::kEnter); }, false},
      {"Esc", [](NewSongTest& t) { t.Key(keys::kEsc); }, false},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    WriteArchive({{"abc", "das erste Mal"}});
    OpenNewSong();
    Type("abc");
    Key(keys::kF8);
    c.answer(*this);
    if (c.adds) {
      Type("noch einmal");
      Key(keys::kF8);
    }
    EXPECT_FALSE(Run());
    const std::string expected =
        Entry("abc", "das erste Mal") + (c.adds ? Entry("abc", "noch einmal") : std::string());
    EXPECT_EQ(ReadFile("liedarch.gat"), expected) << c.name;
    EXPECT_EQ(ReadFile("abc.git"), SongRecord()) << c.name;  // never changed
    EXPECT_EQ(Tones(2000), 1) << c.name;
    EXPECT_EQ(Attr(3, 5), Colour(Fore::White, Back::Black)) << c.name;  // back in the main menu
  }
}

TEST_F(NewSongTest, JaAddsASecondEntryThatTheBrowserListsToo) {
  WriteSongWithFingering("abc");
  WriteArchive({{"abc", "das erste Mal"}});
  OpenNewSong();
  Type("abc");
  Key(keys::kF8);
  Key(keys::kEnter);  // Ja
  Type("noch einmal");
  Key(keys::kF8);
  OpenBrowser();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Text(6, 3, 51), Cp437ToUtf8(Entry("abc", "das erste Mal").insert(8, " * ")));
  EXPECT_EQ(Text(7, 3, 51), Cp437ToUtf8(Entry("abc", "noch einmal").insert(8, " * ")));
  EXPECT_EQ(Text(8, 3, 51), std::string(51, ' '));
}

TEST_F(NewSongTest, RefusedNamesBeepAndKeepTheFieldOpen) {
  const std::string parent = std::filesystem::path(home).parent_path().string();
  struct Case {
    const char* typed;
    const char* shown;  // the field afterwards, 8 characters
  };
  const Case cases[] = {
      {"", "        "},     {"   ", "        "},  {".", ".       "},     {"..", "..      "},
      {"../x", "../x    "}, {"a/b", "a/b     "},  {"/", "/       "},     {" ./ ", "./      "},
      {"x/", "x/      "},   {"x..y", "x..y    "}, {"ab cd", "ab cd   "}, {" a  b ", "a  b    "},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    std::filesystem::remove(Path("liedarch.gat"));
    OpenNewSong();
    Type(c.typed);
    Key(keys::kF8);
    EXPECT_FALSE(Run()) << c.typed;
    EXPECT_EQ(Beeps(), 1) << c.typed;
    // Still the name dialog, with the name as typed, to be mended.
    EXPECT_EQ(Text(6, 9, 33), "         neues Lied ...          ") << c.typed;
    EXPECT_EQ(Text(8, 28, 8), c.shown) << c.typed;
    EXPECT_FALSE(ScreenHas("Zusatztext")) << c.typed;
    // Nothing was created, here or elsewhere.
    EXPECT_EQ(HomeFiles(), std::set<std::string>{"aktlied.gat"}) << c.typed;
    EXPECT_FALSE(std::filesystem::exists(parent + "/x.git")) << c.typed;
  }
}

TEST_F(NewSongTest, ANameWithABlankInsideNeverReachesAnotherSong) {
  // "ab" with a fingering; "ab cd" would have become "ab" as the current
  // song, and the editor would have worked on ab.git.
  WriteSongWithFingering("ab");
  WriteArchive({{"ab", "das erste"}});
  const std::string archive = ReadFile("liedarch.gat");
  OpenNewSong();
  Type("ab cd");
  Key(keys::kF8);
  input().Then([this] {
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Text(8, 28, 8), "ab cd   ");
  });
  Key(keys::kF8);  // the same name again: the same answer
  input().Then([this] { EXPECT_EQ(Beeps(), 2); });
  Click(11, 30);  // and by the button
  input().Then([this] { EXPECT_EQ(Beeps(), 3); });
  Key(keys::kEsc);
  OpenBrowser();
  Keys(keys::kEnter, keys::kF9);  // "ab" itself stays choosable
  EXPECT_FALSE(Run());
  EXPECT_EQ(ReadFile("ab.git"), SongRecord());
  EXPECT_EQ(ReadFile("liedarch.gat"), archive);
  EXPECT_EQ(HomeFiles(), (std::set<std::string>{"ab.git", "aktlied.gat", "liedarch.gat"}));
  EXPECT_EQ(ReadFile("aktlied.gat"), Entry("ab", "das erste"));
}

TEST_F(NewSongTest, AfterARefusedNameTheDialogTakesTheNextOne) {
  OpenNewSong();
  Type("../x");
  Key(keys::kF8);
  Type("gut");
  Key(keys::kF8);
  Type("danach");
  Key(keys::kF8);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(ReadFile("liedarch.gat"), Entry("gut", "danach"));
  EXPECT_EQ(HomeFiles(), (std::set<std::string>{"aktlied.gat", "gut.git", "liedarch.gat"}));
}

}  // namespace
}  // namespace zd::testing

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The archive through "Datei" -> "vorhandene bearbeiten": the notice for an
// empty archive, the list, the detail screen, removing and choosing songs.
#include <gtest/gtest.h>

#include <functional>

#include "songs/songs_scenario.h"

namespace zd::testing {
namespace {

// Opens the archive browser with scripted keys and clicks and checks the screen, the tones and the
// files afterwards. The archive is a row of 48-byte records in code page 437, a name of 8 and a
// text of 40 characters, while the screen is read as UTF-8; the helpers bridge the two. Most tests
// start the machine several times over one home, so files carry over between starts unless written
// anew.
class ArchiveBrowserTest : public SongsScenario {
 protected:
  // A list line as the browser builds it (UTF-8).
  static std::string Line(const std::string& name, const std::string& text) {
    // 8 characters of name, 3 of separator and 40 of text make the 51 columns of a list line. The
    // separator goes in before the conversion, while a character is still one byte and position 8
    // is the end of the name.
    return Cp437ToUtf8(Entry(name, text).insert(8, " * "));
  }
  bool OnDetailScreen() const { return Text(7, 9, 18) == "gewählte Datei ..."; }
  bool InMainMenu() const {
    // The detail screen is ruled out separately, so the colour of that one cell is not taken as
    // proof of the menu by itself.
    return Attr(3, 5) == Colour(Fore::White, Back::Black) && !OnDetailScreen();
  }
  // For box characters, which take several bytes in UTF-8 and so cannot be repeated with
  // std::string's count and char.
  static std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  }
  // Counts bytes, and cuts a longer text. Text with umlauts has to be in code page 437 before it
  // comes here, or the field ends up too narrow on the screen.
  static std::string Padded(const std::string& text, std::size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
  }
};

TEST_F(ArchiveBrowserTest, FirstStartCreatesAnEmptyArchiveAndShowsTheNotice) {
  OpenBrowser();
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Exists("liedarch.gat"));
  EXPECT_EQ(ReadFile("liedarch.gat"), "");
  // The notice box: rows 7 to 17, title on its first inner row, the two
  // lines on its rows 3 and 4.
  EXPECT_TRUE(RowHas(8, " Hinweis "));
  EXPECT_TRUE(RowHas(10, "Es sind keine Lieder"));
  EXPECT_TRUE(RowHas(11, "im Archiv vorhanden !"));
  EXPECT_EQ(Tones(2000), 1);
  // Together with the line above: the notice sounds one tone of 2000, and nothing else is heard.
  EXPECT_EQ(machine->speaker.tones.size(), 1u);
  EXPECT_FALSE(ScreenHas(" Lied auswählen "));

  // Ok leads back to the main menu.
  machine.emplace(home);
  // The archive now exists but is empty, and the notice must come up here as it did when the file
  // was missing, or the Enter below would have nothing to close.
  OpenBrowser();
  Key(keys::kEnter);
  EXPECT_FALSE(Run());
  EXPECT_FALSE(ScreenHas("Es sind keine Lieder"));
  EXPECT_TRUE(InMainMenu());
}

TEST_F(ArchiveBrowserTest, AnArchiveWithoutLiveEntriesShowsTheNotice) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Two ways for a record to be in the file and not in the list: it was removed, or its name
  // begins with "0". With no others left, the archive counts as empty although the file is not.
  const Case cases[] = {
      {"removed entries", Removed() + Removed() + Removed()},
      {"names beginning with 0", Entry("0abc", "nie") + Entry("0", "")},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    WriteFile("liedarch.gat", c.bytes);
    OpenBrowser();
    EXPECT_FALSE(Run());
    EXPECT_TRUE(RowHas(8, " Hinweis ")) << c.name;
    EXPECT_TRUE(RowHas(10, "Es sind keine Lieder")) << c.name;
    EXPECT_TRUE(RowHas(11, "im Archiv vorhanden !")) << c.name;
    EXPECT_FALSE(ScreenHas(" Lied auswählen ")) << c.name;
    EXPECT_EQ(Tones(2000), 1) << c.name;
    // Showing the notice does not tidy up the file; the dead records stay where they are.
    EXPECT_EQ(ReadFile("liedarch.gat"), c.bytes) << c.name;
  }
}

TEST_F(ArchiveBrowserTest, TheListShowsTheLiveEntriesInFileOrder) {
  WriteFile("liedarch.gat", Entry("abc", "Erstes Lied") + Removed() + Entry("0abc", "versteckt") +
                                Entry("ab cd", "Zweites") + Entry("xyz", ""));
  OpenBrowser();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Text(5, 20, 16), " Lied auswählen ");
  EXPECT_EQ(Text(5, 2, 1), "┌");
  EXPECT_EQ(Text(22, 54, 1), "┘");
  EXPECT_EQ(Text(5, 3, 3), "[-]");
  EXPECT_EQ(Text(22, 42, 11), "[ Abbruch ]");
  EXPECT_EQ(Text(6, 3, 51), Line("abc", "Erstes Lied"));
  EXPECT_EQ(Text(7, 3, 51), Line("ab cd", "Zweites"));
  EXPECT_EQ(Text(8, 3, 51), Line("xyz", ""));
  EXPECT_EQ(Text(9, 3, 51), std::string(51, ' '));
  // The first line highlighted across its 51 characters.
  EXPECT_EQ(Attr(6, 3), Colour(Fore::White, Back::Black));
  // Column 53 is the last of the 51 that start at column 3, so the highlight covers the blanks
  // after a short text as well.
  EXPECT_EQ(Attr(6, 53), Colour(Fore::White, Back::Black));
  EXPECT_EQ(Attr(7, 3), Colour(Fore::Black, Back::LightGrey));
}

TEST_F(ArchiveBrowserTest, SeventeenEntriesScroll) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int k = 1; k <= 20; ++k)
    entries.push_back({"s" + std::to_string(k), "Lied " + std::to_string(k)});
  WriteArchive(entries);
  OpenBrowser();
  // Rows 6 to 21 hold 16 lines. From the first entry, 16 steps lead to the 17th, one more than
  // fits, so the list scrolls by one.
  for (int i = 0; i < 16; ++i) Key(keys::kDown);
  EXPECT_FALSE(Run());
  for (int row = 6; row <= 21; ++row) {
    // After scrolling by one, row 6 shows s2 and row 21 shows s17.
    const int k = row - 4;
    ASSERT_EQ(Text(row, 3, 51), Line("s" + std::to_string(k), "Lied " + std::to_string(k))) << row;
  }
  EXPECT_EQ(Attr(21, 3), Colour(Fore::White, Back::Black));
  EXPECT_EQ(Attr(20, 3), Colour(Fore::Black, Back::LightGrey));

  machine.emplace(home);
  OpenBrowser();
  for (int i = 0; i < 16; ++i) Key(keys::kDown);
  Key(keys::kEnter);
  EXPECT_FALSE(Run());
  ASSERT_TRUE(OnDetailScreen());
  // The choice follows the entry and not the row: the highlight is on the 16th visible line, but
  // the song is s17. The name is shown filled to its 8 characters before the ending.
  EXPECT_EQ(Text(9, 9, 12), "s17     .git");
}

TEST_F(ArchiveBrowserTest, ClickingALinePicksItAndFrameButtonsLeave) {
  WriteArchive({{"eins", "1"}, {"zwei", "2"}, {"drei", "3"}});
  OpenBrowser();
  // Row 7 is the second line of the list. One click both selects and opens it, with no Enter after
  // it.
  Click(7, 20);
  EXPECT_FALSE(Run());
  ASSERT_TRUE(OnDetailScreen());
  EXPECT_EQ(Text(9, 9, 12), "zwei    .git");

  struct Case {
    const char* name;
    std::function<void(ArchiveBrowserTest&)> leave;
  };
  const Case cases[] = {
      {"[-]", [](ArchiveBrowserTest& t) { t.Click(5, 4); }},
      {"[ Abbruch ]", [](ArchiveBrowserTest& t) { t.Click(22, 47); }},
      {"Esc", [](ArchiveBrowserTest& t) { t.Key(keys::kEsc); }},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    OpenBrowser();
    // Only queues the click or key; the window is left when Run() plays the script.
    c.leave(*this);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(InMainMenu()) << c.name;
    EXPECT_FALSE(ScreenHas(" Lied auswählen ")) << c.name;
    // The desktop pattern is back where the window's upper left corner was.
    EXPECT_EQ(Text(5, 2, 3), "▒▒▒") << c.name;
  }
}

TEST_F(ArchiveBrowserTest, TheDetailScreen) {
  WriteArchive({{"abc", "Ein Text"}});
  OpenBrowser();
  Key(keys::kEnter);
  EXPECT_FALSE(Run());
  // The list window is gone, the desktop back beneath.
  EXPECT_EQ(Text(5, 2, 1), "▒");
  EXPECT_EQ(Attr(5, 2), Colour(Fore::LightCyan, Back::Black));
  EXPECT_EQ(Text(22, 54, 1), "▒");

  // Raised panel, rows 6-21, columns 7-64: light cyan top and left, dark
  // grey right and bottom, on cyan.
  EXPECT_EQ(Text(6, 7, 2), "┌─");
  EXPECT_EQ(Attr(6, 7), Colour(Fore::LightCyan, Back::Cyan));
  EXPECT_EQ(Attr(6, 63), Colour(Fore::LightCyan, Back::Cyan));
  EXPECT_EQ(Text(6, 64, 1), "┐");
  EXPECT_EQ(Attr(6, 64), Colour(Fore::DarkGrey, Back::Cyan));
  EXPECT_EQ(Text(15, 7, 1), "│");
  EXPECT_EQ(Attr(15, 7), Colour(Fore::LightCyan, Back::Cyan));
  EXPECT_EQ(Text(15, 64, 1), "│");
  EXPECT_EQ(Attr(15, 64), Colour(Fore::DarkGrey, Back::Cyan));
  EXPECT_EQ(Text(21, 7, 2), "└─");
  // The lower left corner still belongs to the light side, and the dark edge begins one column
  // further on. At the upper right it is the corner itself that is dark.
  EXPECT_EQ(Attr(21, 7), Colour(Fore::LightCyan, Back::Cyan));
  EXPECT_EQ(Attr(21, 8), Colour(Fore::DarkGrey, Back::Cyan));
  EXPECT_EQ(Text(21, 64, 1), "┘");
  EXPECT_EQ(Attr(20, 40), Colour(Fore::LightCyan, Back::Cyan));  // the inside: cyan blanks
  EXPECT_EQ(Text(20, 40, 1), " ");
  // Sunken name box (rows 8-10, columns 8-21) and text box (columns 22-63).
  struct Box {
    int left, right;
  };
  // The sunken boxes use the panel's two colours the other way round, dark at the top and left,
  // light at the bottom and right, with the corners divided by the same rule.
  for (const Box& b : {Box{8, 21}, Box{22, 63}}) {
    EXPECT_EQ(Text(8, b.left, 1), "┌") << b.left;
    EXPECT_EQ(Attr(8, b.left), Colour(Fore::DarkGrey, Back::Cyan)) << b.left;
    EXPECT_EQ(Text(8, b.left + 1, 1), "─") << b.left;
    EXPECT_EQ(Attr(8, b.right - 1), Colour(Fore::DarkGrey, Back::Cyan)) << b.left;
    EXPECT_EQ(Text(8, b.right, 1), "┐") << b.left;
    EXPECT_EQ(Attr(8, b.right), Colour(Fore::LightCyan, Back::Cyan)) << b.left;
    EXPECT_EQ(Text(9, b.left, 1), "│") << b.left;
    EXPECT_EQ(Attr(9, b.left), Colour(Fore::DarkGrey, Back::Cyan)) << b.left;
    EXPECT_EQ(Text(9, b.right, 1), "│") << b.left;
    EXPECT_EQ(Attr(9, b.right), Colour(Fore::LightCyan, Back::Cyan)) << b.left;
    EXPECT_EQ(Text(10, b.left, 1), "└") << b.left;
    EXPECT_EQ(Attr(10, b.left), Colour(Fore::DarkGrey, Back::Cyan)) << b.left;
    EXPECT_EQ(Attr(10, b.left + 1), Colour(Fore::LightCyan, Back::Cyan)) << b.left;
    EXPECT_EQ(Text(10, b.right, 1), "┘") << b.left;
  }
  // Texts.
  EXPECT_EQ(Text(7, 9, 18), "gewählte Datei ...");
  EXPECT_EQ(Attr(7, 9), Colour(Fore::Black, Back::Cyan));
  EXPECT_EQ(Text(9, 9, 12), "abc     .git");
  for (int col = 9; col <= 20; ++col) ASSERT_EQ(Attr(9, col), Colour(Fore::Red, Back::Cyan)) << col;
  EXPECT_EQ(Text(9, 23, 40), Padded("Ein Text", 40));
  for (int col = 23; col <= 62; ++col)
    ASSERT_EQ(Attr(9, col), Colour(Fore::Yellow, Back::Cyan)) << col;
  EXPECT_EQ(Text(12, 9, 23), "gewünschte Funktion ...");
  EXPECT_EQ(Attr(12, 9), Colour(Fore::Black, Back::Cyan));
  // Buttons with their shadows.
  EXPECT_EQ(Text(14, 25, 29), "     aus Archiv entfernen    ");
  EXPECT_EQ(Text(16, 25, 29), "  als aktuelles Lied wählen  ");
  EXPECT_EQ(Text(18, 25, 29), "         Z U R Ü C K         ");
  for (const int row : {14, 16, 18}) {
    EXPECT_EQ(Attr(row, 25), Colour(Fore::Black, Back::Green)) << row;
    EXPECT_EQ(Attr(row, 53), Colour(Fore::Black, Back::Green)) << row;
    EXPECT_EQ(Text(row, 54, 1), "▄") << row;
    // The shadow below is as wide as the button, 29 columns, but shifted one to the right: columns
    // 26 to 54 under a button on 25 to 53. It ends under the half block beside the button.
    EXPECT_EQ(Text(row + 1, 26, 29), Repeat("▀", 29)) << row;
  }
  EXPECT_TRUE(machine->speaker.tones.empty());
}

TEST_F(ArchiveBrowserTest, OtherKeysAndStaleListAreasDoNothingOnTheDetailScreen) {
  const std::string archive = Entry("abc", "Ein Text") + Entry("xyz", "");
  WriteFile("liedarch.gat", archive);
  OpenBrowser();
  Key(keys::kEnter);
  Keys(keys::CharKey('x'), keys::kEnter, keys::kF1, keys::kF10, keys::kUp, keys::kDown,
       keys::kSpace, keys::AltKey('d'));
  // Cells where the list's areas were: its lines (F8), "[ Abbruch ]" and
  // "[-]" (Esc), the scroll bar arrows.
  Click(13, 10);
  // A click area left over from the list would act on this screen: its F8 would remove the song
  // and its Esc would leave. The checks below rule out both.
  Click(22, 45);
  Click(5, 3);
  Click(21, 54);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(OnDetailScreen());
  EXPECT_EQ(ReadFile("liedarch.gat"), archive);
  EXPECT_EQ(ReadFile("aktlied.gat"), "");
}

TEST_F(ArchiveBrowserTest, EscOrZurueckChangesNothing) {
  const std::string archive = Entry("abc", "Ein Text");
  // Both ways out are run over the same archive, first the key, then the button.
  for (const bool click : {false, true}) {
    machine.emplace(home);
    WriteFile("liedarch.gat", archive);
    OpenBrowser();
    Key(keys::kEnter);
    if (click) {
      Click(18, 30);
    } else {
      Key(keys::kEsc);
    }
    EXPECT_FALSE(Run());
    EXPECT_TRUE(InMainMenu()) << click;
    EXPECT_EQ(ReadFile("liedarch.gat"), archive) << click;
    EXPECT_EQ(ReadFile("aktlied.gat"), "") << click;
    EXPECT_EQ(Text(25, 1, 80), std::string(80, ' ')) << click;
  }
}

TEST_F(ArchiveBrowserTest, RemovingTakesEveryEntryOfTheNameAndKeepsTheCurrentSong) {
  const std::string current = Entry("abc", "das aktuelle");
  for (const bool click : {false, true}) {
    machine.emplace(home);
    WriteFile("aktlied.gat", current);
    WriteSongWithFingering("abc");
    // "abc" twice with another song between, and "abcd" to show that the whole name is compared
    // and not its beginning.
    WriteFile("liedarch.gat", Entry("abc", "eins") + Entry("xyz", "zwei") + Entry("abc", "drei") +
                                  Entry("abcd", "vier"));
    OpenBrowser();
    Key(keys::kEnter);  // line 1: abc
    if (click) {
      Click(14, 30);
    } else {
      Key(keys::kF8);
    }
    EXPECT_FALSE(Run());
    EXPECT_TRUE(InMainMenu()) << click;
    // Removed records are overwritten where they stand. Nothing moves up, so the file keeps its
    // length and the others their places.
    EXPECT_EQ(ReadFile("liedarch.gat"),
              Removed() + Entry("xyz", "zwei") + Removed() + Entry("abcd", "vier"))
        << click;
    EXPECT_EQ(ReadFile("aktlied.gat"), current) << click;
    // Removing concerns the archive alone; the song file stays, and the song can go on being the
    // current one.
    EXPECT_EQ(ReadFile("abc.git"), SongRecord()) << click;
    EXPECT_TRUE(machine->speaker.tones.empty()) << click;
    EXPECT_EQ(Text(25, 20, 11), " abc.git * ") << click;
  }
}

TEST_F(ArchiveBrowserTest, RemovingAnEntryAddedAfterTheQuestion) {
  WriteSongWithFingering("abc");
  // Puts the same song into the archive twice through the new-song dialog, so the archive gets two
  // records with one name and different texts.
  for (const char* text : {"eins", "zwei"}) {
    OpenNewSong();
    Type("abc");
    Key(keys::kF8);
    Key(keys::kEnter);  // Ja
    Type(text);
    Key(keys::kF8);
  }
  OpenBrowser();
  // Opens the second of the two. Removal goes by name, so the first goes with it, and opening the
  // browser again finds nothing to list.
  Keys(keys::kDown, keys::kEnter, keys::kF8);
  OpenBrowser();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Tones(2000), 3);  // two questions, one empty archive
  EXPECT_EQ(ReadFile("liedarch.gat"), Removed() + Removed());
  EXPECT_TRUE(RowHas(10, "Es sind keine Lieder"));
}

TEST_F(ArchiveBrowserTest, F9MakesTheSongCurrent) {
  // Filled in code page 437, where the umlaut is one byte, and converted afterwards. Filled as
  // UTF-8 the text would come out one column short of 40.
  const std::string text = Cp437ToUtf8(Padded(Cp437("Zwei Wörter"), 40));
  for (const bool click : {false, true}) {
    machine.emplace(home);
    WriteArchive({{"xyz", "anderes"}, {"cd", "Zwei Wörter"}});
    OpenBrowser();
    Keys(keys::kDown, keys::kEnter);
    if (click) {
      Click(16, 40);
    } else {
      Key(keys::kF9);
    }
    EXPECT_FALSE(Run());
    EXPECT_TRUE(InMainMenu()) << click;
    // The current song is stored as a copy of the archive record, name and text in the same 48
    // bytes.
    EXPECT_EQ(ReadFile("aktlied.gat"), Entry("cd", "Zwei Wörter")) << click;
    EXPECT_EQ(Tones(2000), 1) << click;
    EXPECT_EQ(machine->speaker.tones.size(), 1u) << click;
    EXPECT_EQ(Text(25, 1, 19), " aktuelles Lied :  ") << click;
    // " cd.git * " takes 10 columns, the text 40 and the closing blank 1. The box thus runs from
    // column 20 to 70, and column 71 has the colour of the row again.
    EXPECT_EQ(Text(25, 20, 51), " cd.git * " + text + " ") << click;
    EXPECT_EQ(Attr(25, 20), Colour(Fore::Yellow, Back::Red)) << click;
    EXPECT_EQ(Attr(25, 70), Colour(Fore::Yellow, Back::Red)) << click;
    EXPECT_EQ(Attr(25, 71), Colour(Fore::Black, Back::Brown)) << click;
    // The archive is not touched.
    EXPECT_EQ(ReadFile("liedarch.gat"), Entry("xyz", "anderes") + Entry("cd", "Zwei Wörter"));
  }
  // The next start reads it back.
  machine.emplace(home);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Text(25, 20, 51), " cd.git * " + text + " ");
}

// An archive made elsewhere may hold a name with a blank inside. As the
// current song it would be cut to "ab", and the editor and the modules
// would work on ab.git: it is not taken, a notice says why.
TEST_F(ArchiveBrowserTest, AnEntryWithABlankInsideIsNotMadeCurrent) {
  struct Case {
    std::string stored;  // the name field's text
    std::string line1;
  };
  // Blanks inside or in front are refused with one message, a zero byte with another. That case
  // needs explicit lengths and a std::string built in pieces, since a plain literal would end at
  // the zero byte.
  const Case cases[] = {
      {"ab cd", "Liedname mit Leerzeichen : 'ab cd'"},
      {" ab", "Liedname mit Leerzeichen : ' ab'"},
      {"ab  x", "Liedname mit Leerzeichen : 'ab  x'"},
      {std::string("ab\0cd", 5), std::string("Liedname ist kein Dateiname : 'ab") + '\0' + "cd'"},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    WriteSongWithFingering("ab");
    WriteSongWithFingering("xyz");
    // The third record is put together by hand: the name filled to 8 characters and a text of 40,
    // which keeps it at the record length of 48.
    WriteFile("liedarch.gat", Entry("ab", "das erste") + Entry("xyz", "") + Cp437(c.stored) +
                                  std::string(8 - c.stored.size(), ' ') + Padded("der zweite", 40));
    WriteFile("aktlied.gat", Entry("xyz", ""));
    const std::string archive = ReadFile("liedarch.gat");
    OpenBrowser();
    Keys(keys::kDown, keys::kDown, keys::kEnter, keys::kF9);
    // Runs between the keys around it, while the notice is still on the screen; after the Enter it
    // would be gone. It refers to the loop's variables, so Run() has to come in the same round.
    input().Then([&] {
      EXPECT_TRUE(ScreenHas(" Hinweis ")) << c.stored;
      EXPECT_TRUE(ScreenHas(Cp437ToUtf8(c.line1))) << c.stored;
      EXPECT_TRUE(ScreenHas("Als aktuelles Lied nicht wählbar !")) << c.stored;
    });
    Key(keys::kEnter);  // Ok
    // The editor and its save work on the current song as before.
    Keys(keys::AltKey('e'), keys::kEsc);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(InMainMenu()) << c.stored;
    EXPECT_EQ(Text(25, 20, 9), " xyz.git ") << c.stored;
    EXPECT_EQ(ReadFile("aktlied.gat"), Entry("xyz", "")) << c.stored;
    // The song the cut name would have led to is still as written, although the editor was opened
    // and left in between.
    EXPECT_EQ(ReadFile("ab.git"), SongRecord()) << c.stored;
    EXPECT_EQ(ReadFile("liedarch.gat"), archive) << c.stored;
    // The complete directory, so that a file created under the refused name or a part of it would
    // show up here.
    EXPECT_EQ(HomeFiles(),
              (std::set<std::string>{"ab.git", "aktlied.gat", "liedarch.gat", "xyz.git"}))
        << c.stored;
  }
}

TEST_F(ArchiveBrowserTest, BeyondAThousandLiveEntriesTheRestStaysInTheFile) {
  // The first song and n2 to n1000 make exactly 1000 live entries. n1001 and a second "dup" follow
  // beyond what the list takes in.
  std::string bytes = Entry("dup", "erstes");
  for (int k = 2; k <= 1000; ++k) bytes += Entry("n" + std::to_string(k), "");
  bytes += Entry("n1001", "") + Entry("dup", "zweites");
  WriteFile("liedarch.gat", bytes);

  // The list ends with the 1000th entry.
  OpenBrowser();
  // A few steps more than there are entries: the highlight stops at the last one and does not wrap
  // round to the first.
  for (int i = 0; i < 1005; ++i) Key(keys::kDown);
  Key(keys::kEnter);
  EXPECT_FALSE(Run());
  ASSERT_TRUE(OnDetailScreen());
  EXPECT_EQ(Text(9, 9, 12), "n1000   .git");

  // Removal by name still reaches the entries the list did not show.
  machine.emplace(home);
  OpenBrowser();
  Keys(keys::kEnter, keys::kF8);
  EXPECT_FALSE(Run());
  const std::string after = ReadFile("liedarch.gat");
  ASSERT_EQ(after.size(), bytes.size());
  EXPECT_EQ(after.substr(0, 48), Removed());
  // The 1000 records between the two, n2 to n1001, are unchanged. The second "dup" is record 1002
  // and starts at byte 1001 * 48 = 48048; it is removed as well, though it could not be reached in
  // the list.
  EXPECT_EQ(after.substr(48, 1000 * 48), bytes.substr(48, 1000 * 48));
  EXPECT_EQ(after.substr(1001 * 48), Removed());
}

}  // namespace
}  // namespace zd::testing

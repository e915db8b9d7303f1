// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Data files made elsewhere, or damaged: control bytes in texts, songs longer
// than the editor's table, files cut inside a record, fields that hold no
// proper number. The program shows and edits them and loses nothing on save.
#include <filesystem>
#include <functional>
#include <string>

#include "songs/songs_scenario.h"
#include "store/record_files.h"

namespace zd::testing {
namespace {

// One fingering as the editor writes it: note 1 on `position`.
std::string Fingering(int position, const std::string& sign = " ",
                      const std::string& duration = "    ", int kind = 0, int durationKind = 0) {
  return NumberField(position, 3) + " 0  0  0  0 " + sign + "    " + TextField(duration, 4) +
         NumberField(kind, 2) + " 0 0 0 0" + NumberField(durationKind, 2);
}
const std::string kEndRecord = Fingering(0);
const char* const kDurations[] = {"", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32"};

// Terminal controls a file could smuggle in: ESC sequences, the 8-bit CSI,
// BEL, zero bytes, line ends.
const std::string kHostileName("\x1b[31m\x07\x9b\0", 8);
const std::string kHostileText =
    std::string("\x1b]0;pwned\x07", 10) + "\x9b" + std::string("2J\0\0\r\n", 6) + "\x1b[?1049h" +
    std::string("\0\x1b\x9b\x07\x08\x7f\x0c\x1b[6n\x9b\x9b\x0e\x0f", 15);

class HostileData : public SongsScenario {
 public:
  using SongsScenario::AddSong;

 protected:
  // Raw cells, as the screen holds them.
  std::string Cells(int row, int col, int count) const {
    return machine->screen.Text(row, col, count);
  }
  // No cell of the row reaches the terminal as a control code: each is drawn
  // as its glyph.
  void ExpectOnlyGlyphs(int row) const {
    for (const char c : Cells(row, 1, 80)) {
      const char32_t glyph = Cp437ToUnicode(static_cast<unsigned char>(c));
      EXPECT_TRUE(glyph >= 0x20 && !(glyph >= 0x7F && glyph < 0xA0))
          << "row " << row << " byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
  }
  void Quit() { Keys(keys::kEsc, keys::kEnter); }
  void SetCurrentSong(const std::string& name) { WriteFile("aktlied.gat", Entry(name, "")); }
  std::string Song() const { return ReadFile("lied.git"); }
  static std::string Records(const std::string& bytes, int from, int to) {
    return bytes.substr(static_cast<std::size_t>(from - 1) * 36,
                        static_cast<std::size_t>(to - from + 1) * 36);
  }
};

TEST_F(HostileData, ControlBytesInTheArchiveAreShownAsCellsAndStayInTheFile) {
  ASSERT_EQ(kHostileText.size(), 40u);
  const std::string zeros(8, '\0');
  const std::string archive = kHostileName + kHostileText + Entry("ok", "") + zeros + kHostileText;
  WriteFile("liedarch.gat", archive);
  OpenBrowser();
  input().Then([&] {
    // The list: name, " * ", text, each line as stored.
    EXPECT_EQ(Cells(6, 3, 51), kHostileName + " * " + kHostileText);
    EXPECT_EQ(Cells(8, 3, 51), zeros + " * " + kHostileText);
    for (int row = 1; row <= 25; ++row) ExpectOnlyGlyphs(row);
  });
  Key(keys::kEnter);
  input().Then([&] {
    EXPECT_EQ(Cells(9, 9, 12), kHostileName + ".git");
    EXPECT_EQ(Cells(9, 23, 40), kHostileText);
    ExpectOnlyGlyphs(9);
  });
  Key(keys::kEsc);
  Quit();
  EXPECT_TRUE(Run());
  EXPECT_EQ(ReadFile("liedarch.gat"), archive);
}

TEST_F(HostileData, ASongNamedWithControlBytesBecomesCurrentAndIsEdited) {
  const std::string archive = Entry("erst", "") + kHostileName + kHostileText;
  WriteFile("liedarch.gat", archive);
  // The current song's name ends at the zero byte, as a file name must.
  const std::string name = kHostileName.substr(0, 7);
  const std::string statusBox = " " + name + ".git * " + kHostileText + " ";
  Keys(keys::AltKey('d'), keys::CharKey('v'), keys::kDown, keys::kEnter, keys::kF9);
  input().Then([&] {
    EXPECT_EQ(Cells(25, 20, static_cast<int>(statusBox.size())), statusBox);
    ExpectOnlyGlyphs(25);
  });
  Keys(keys::AltKey('e'), keys::kEsc);
  Quit();
  EXPECT_TRUE(Run());
  EXPECT_EQ(ReadFile("liedarch.gat"), archive);
  EXPECT_EQ(ReadFile("aktlied.gat"), name + " " + kHostileText);
  // On disk the name's one letter beyond ASCII (0x9B, the cent sign) is
  // written in UTF-8; the control bytes stay as they are.
  EXPECT_EQ(ReadFile(name.substr(0, 6) + "\xC2\xA2.git"), kEndRecord);

  // The next start reads it back and shows it the same way.
  machine.emplace(home);
  input().Then([&] { EXPECT_EQ(Cells(25, 20, static_cast<int>(statusBox.size())), statusBox); });
  Quit();
  EXPECT_TRUE(Run());
  EXPECT_EQ(ReadFile("aktlied.gat"), name + " " + kHostileText);
}

// A name that would reach outside the home directory is never made a path:
// choosing it brings a notice and changes nothing, and no file appears
// outside.
TEST_F(HostileData, AnArchiveNameThatLeavesTheHome) {
  for (const std::string name : {"../ausen", "a/b", "..", "."}) {
    machine.emplace(home);
    const std::string archive = Entry(name, "Weg");
    WriteFile("liedarch.gat", archive);
    Keys(keys::AltKey('d'), keys::CharKey('v'), keys::kEnter, keys::kF9);
    input().Then(
        [&] { EXPECT_TRUE(ScreenHas("Liedname ist kein Dateiname : '" + name + "'")) << name; });
    Key(keys::kEnter);
    Keys(keys::AltKey('e'));  // still no current song
    input().Then([&] { EXPECT_TRUE(ScreenHas("Bitte erst")) << name; });
    Key(keys::kEnter);
    Quit();
    EXPECT_TRUE(Run()) << name;
    EXPECT_EQ(ReadFile("aktlied.gat"), "") << name;
    EXPECT_FALSE(std::filesystem::exists(home + "/../ausen.git")) << name;
    EXPECT_FALSE(std::filesystem::exists(home + "/a")) << name;
    EXPECT_EQ(ReadFile("liedarch.gat"), archive) << name;
  }
}

// More live entries than the list holds: the first 1,000 are offered, and
// adding or removing touches no other record.
TEST_F(HostileData, AnArchiveLongerThanTheList) {
  std::string archive;
  for (int k = 1; k <= 1100; ++k)
    archive += Entry("s" + std::to_string(k), "Lied " + std::to_string(k));
  WriteFile("liedarch.gat", archive);
  OpenBrowser();
  for (int k = 1; k <= 1000; ++k) Key(keys::kDown);  // one more than line 1,000 takes
  Key(keys::kEnter);
  input().Then([this] { EXPECT_EQ(Text(9, 9, 12), "s1000   .git"); });
  Key(keys::kF8);
  AddSong("neu", "Neues");
  Quit();
  EXPECT_TRUE(Run());
  std::string expected = archive;
  expected.replace(999 * 48, 48, Removed());
  EXPECT_EQ(ReadFile("liedarch.gat"), expected + Entry("neu", "Neues"));
}

// Songs of 1,100 records: the editor takes in 1,001 (a full table), and the
// records beyond it, junk included, stay as they are.
TEST_F(HostileData, ASongLongerThanTheTableKeepsWhatLiesBeyond) {
  const auto fingering = [](int k) {
    const int durationKind = k % 6 + 1;
    return Fingering(k % 28 + 1, " ", kDurations[durationKind], 1, durationKind);
  };
  std::string head;
  for (int k = 1; k <= 1001; ++k) head += fingering(k);
  std::string beyond;
  for (int k = 1002; k <= 1100; ++k) {
    std::string junk(36, '\0');
    for (std::size_t i = 0; i < junk.size(); ++i) {
      junk[i] = static_cast<char>((k * 131 + static_cast<int>(i) * 29) & 0xFF);
    }
    beyond += junk;
  }
  struct Case {
    const char* name;
    std::function<void(HostileData&)> edit;
    std::string savedHead;
  };
  std::string deleted = head.substr(36) + kEndRecord;
  std::string edited = head;
  // Fingering 5 has its note on 6; "#" is chosen for it.
  edited.replace(4 * 36, 36, Fingering(6, "#", kDurations[5 % 6 + 1], 2, 5 % 6 + 1));
  const Case cases[] = {
      {"left at once", [](HostileData&) {}, head},
      {"fingering 5 edited",
       [](HostileData& t) {
         t.Type("5");
         t.Keys(keys::kF8, keys::kEnter, keys::kDown, keys::kSpace, keys::kF6, keys::kEsc);
       },
       edited},
      {"fingering 1 deleted",
       [](HostileData& t) {
         t.Type("1");
         t.Key(keys::kF6);
       },
       deleted},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    SetCurrentSong("lied");
    WriteFile("lied.git", head + beyond);
    Key(keys::AltKey('e'));
    c.edit(*this);
    Key(keys::kEsc);
    Quit();
    EXPECT_TRUE(Run()) << c.name;
    const std::string saved = Song();
    ASSERT_EQ(saved.size(), head.size() + beyond.size()) << c.name;
    EXPECT_EQ(saved.substr(0, head.size()), c.savedHead) << c.name;
    EXPECT_EQ(saved.substr(head.size()), beyond) << c.name;
  }
}

TEST_F(HostileData, AnArchiveCutInsideARecord) {
  const std::string whole = Entry("eins", "Erstes") + Entry("zwei", "Zweites");
  const std::string tail = "drei    Das dritte ";  // the first 19 bytes of a third entry
  struct Case {
    const char* name;
    std::function<void(HostileData&)> keys;
    std::string saved;
  };
  const Case cases[] = {
      // The tail is no entry: it is not listed, and nothing touches it.
      {"browsed", [](HostileData& t) { t.Keys(keys::AltKey('d'), keys::CharKey('v'), keys::kEsc); },
       whole + tail},
      {"first removed",
       [](HostileData& t) {
         t.Keys(keys::AltKey('d'), keys::CharKey('v'), keys::kEnter, keys::kF8);
       },
       Entry("0", "") + Entry("zwei", "Zweites") + tail},
      {"second made current",
       [](HostileData& t) {
         t.Keys(keys::AltKey('d'), keys::CharKey('v'), keys::kDown, keys::kEnter, keys::kF9);
       },
       whole + tail},
      // A new entry takes the tail's place and makes the file whole again.
      {"a song added", [](HostileData& t) { t.AddSong("neu", "Neues"); },
       whole + Entry("neu", "Neues")},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    WriteFile("liedarch.gat", whole + tail);
    c.keys(*this);
    Quit();
    EXPECT_TRUE(Run()) << c.name;
    EXPECT_EQ(ReadFile("liedarch.gat"), c.saved) << c.name;
  }
  // Browsing shows exactly the two whole entries.
  machine.emplace(home);
  WriteFile("liedarch.gat", whole + tail);
  OpenBrowser();
  input().Then([this] {
    EXPECT_TRUE(RowHas(6, "eins     * Erstes"));
    EXPECT_TRUE(RowHas(7, "zwei     * Zweites"));
    EXPECT_FALSE(ScreenHas("drei"));
  });
  Keys(keys::kEsc);
  Quit();
  EXPECT_TRUE(Run());
}

TEST_F(HostileData, ASongCutInsideARecord) {
  const std::string two = Fingering(7, " ", "1/4", 1, 3) + Fingering(9, "#", "1/8", 2, 4);
  struct Case {
    const char* name;
    std::string file;
    std::string saved;
  };
  const std::string zeroTextEnd = " 0  0  0  0  0 " + std::string(9, '\0') + " 0 0 0 0 0 0";
  const Case cases[] = {
      // The first bytes of a fingering: it counts, and the save makes it a
      // whole record (the bytes it never had stay zero bytes in its texts).
      {"tail with a note", two + " 12 0  0  0 ", two + " 12" + zeroTextEnd.substr(3) + kEndRecord},
      // Bytes that hold no note: the song ends before them, and its end
      // record takes their place, its texts the zero bytes of the record
      // they began.
      {"tail of junk", two + "xyz\x1b", two + zeroTextEnd},
      // Behind the end record a tail of junk belongs to no song and stays.
      {"junk behind the end record", two + kEndRecord + "xyz\x1b", two + kEndRecord + "xyz\x1b"},
      // A note there does count (the table holds it after the end record)
      // and is made whole like the one above.
      {"a note behind the end record", two + kEndRecord + " 12 0 ",
       two + kEndRecord + " 12 0  0  0  0 " + zeroTextEnd.substr(15)},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    SetCurrentSong("lied");
    WriteFile("lied.git", c.file);
    Keys(keys::AltKey('e'), keys::kEsc);
    Quit();
    EXPECT_TRUE(Run()) << c.name;
    EXPECT_EQ(Song(), c.saved) << c.name;
  }
}

TEST_F(HostileData, FieldsWithoutAProperNumber) {
  const std::string good = Fingering(9, "#", "1/8", 2, 4);
  const std::string z(1, '\0');
  const std::string zeros36(36, '\0');
  struct Case {
    const char* name;
    std::string record;  // fingering 1; fingering 2 is `good`
    std::string saved;   // fingering 1 once the line the staff list opens at is applied
  };
  const Case cases[] = {
      // No note: fingering 1 is the song's end; calling it up makes a new
      // one on 7, which keeps the zero bytes of the fields it never set.
      {"all zero bytes", zeros36,
       " 7  0  0  0  0  " + std::string(4, '\0') + "1/1 " + " 0 0 0 0 0 0"},
      // Off the staff and outside every choice: the values stay, the note
      // goes to the free note 2 on line 7; the duration kind no option
      // stands for gives way to the duration text, which is what sounds.
      {"position 99, kind 7, duration kind 9", " 99 0  0  0  0 #    1/8  7 0 0 0 0 9",
       " 99 7  0  0  0 #    1/8  7 0 0 0 0 4"},
      // Digits up to the first other character count; none read as 0. The
      // kind read as 0 gives way to the flat the note shows.
      {"non-digits", " 5xabc 0  0  0 b  \x1b 1/4 z3 0 0 0 0 3",
       " 5  0  0  0  0 b  \x1b 1/4  3 0 0 0 0 3"},
      {"zero bytes in number fields",
       z + " 5" + z + z + z + " 0  0  0 " + "     " + "1/2 " + z + "1" + " 0 0 0 0" + z + "2",
       " 5  0  0  0  0      1/2  1 0 0 0 0 2"},
  };
  for (const Case& c : cases) {
    machine.emplace(home);
    SetCurrentSong("lied");
    WriteFile("lied.git", c.record + good);
    // Fingering 1 is called up, the line the staff list opens on is picked
    // and the attribute dialog applied as it comes up.
    Keys(keys::AltKey('e'), keys::kF8, keys::kEnter, keys::kF6, keys::kEsc, keys::kEsc);
    Quit();
    EXPECT_TRUE(Run()) << c.name;
    const std::string saved = Song();
    ASSERT_GE(saved.size(), 72u) << c.name;
    EXPECT_EQ(Records(saved, 1, 1), c.saved) << c.name;
    EXPECT_EQ(Records(saved, 2, 2), good) << c.name;
  }
}

}  // namespace
}  // namespace zd::testing

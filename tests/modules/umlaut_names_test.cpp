// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Song names beyond ASCII: the archive keeps the code page 437 bytes, the
// files on disk (the song and every export) carry UTF-8 names, and a song
// file still named with the code page 437 bytes is found and used as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "modules/module_fixture.h"
#include "modules/score/score_screen.h"
#include "modules/sound/sound_screen.h"
#include "platform/errors.h"
#include "store/song_names.h"

namespace zd::testing {
namespace {

TEST(SongFileName, AsciiStaysEveryOtherCharacterBecomesUtf8) {
  struct Case {
    std::string songName;  // CP437
    std::string extension;
    std::string onDisk;  // bytes
  };
  const Case cases[] = {
      {"abc", ".git", "abc.git"},
      {"gr\x81\xe1"
       "e",
       ".git",
       "gr\xc3\xbc\xc3\x9f"
       "e.git"},
      {"\x8e\x99\x9a", ".pdf", "\xc3\x84\xc3\x96\xc3\x9c.pdf"},
      {"Stra\xe1"
       "e",
       ".musicxml",
       "Stra\xc3\x9f"
       "e.musicxml"},
      {"\xc9\xcd\xbb", ".wav", "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97.wav"},
      // Control bytes and DEL are ASCII: older files keep their names.
      {"\x1b[1m\x7f", ".mid", "\x1b[1m\x7f.mid"},
  };
  for (const Case& c : cases) EXPECT_EQ(SongFileName(c.songName, c.extension), c.onDisk);
  for (const std::string& refused : {std::string(), std::string("."), std::string(".."),
                                     std::string("a/b"), std::string("a\0b", 3)}) {
    EXPECT_THROW(SongFileName(refused, ".git"), RunTimeError) << refused;
  }
}

TEST(SongFileName, TheOldNameOnlyWhereItCannotBeAnotherSongsNewOne) {
  EXPECT_EQ(OldSongFileName("gr\x81\xe1"
                            "e",
                            ".git"),
            "gr\x81\xe1"
            "e.git");
  EXPECT_EQ(OldSongFileName("\x84", ".git"), "\x84.git");
  // Nothing beyond ASCII: one name only.
  EXPECT_EQ(OldSongFileName("abc", ".git"), "");
  // "├╝" is C3 BC, the UTF-8 of "ü": under the old name it would be the
  // file of the song "ü".
  EXPECT_EQ(SongFileName("\x81", ".git"), "\xc3\xbc.git");
  EXPECT_EQ(OldSongFileName("\xc3\xbc", ".git"), "");
}

class UmlautNames : public ModuleScenario {
 protected:
  static constexpr const char* kName =
      "gr\x81\xe1"
      "e";                                           // "grüße" in CP437
  static constexpr const char* kDiskName = "grüße";  // and in UTF-8
  static constexpr const char* kOldFile =
      "gr\x81\xe1"
      "e.git";  // from a DOS disk

  // The main program: the song is chosen, fingering `k` gets a note on
  // position 7 in the editor, and the program ends.
  void EditInProgram(const std::string& k) {
    Keys(keys::AltKey('d'), keys::CharKey('v'), keys::kEnter, keys::kF9);
    Keys(keys::AltKey('e'));
    Type(k);
    Keys(keys::kF8, keys::kEnter, keys::kF6, keys::kEsc, keys::kEsc);
    Keys(keys::kEsc, keys::kEnter);  // "wirklich beenden ?" Ja
    ASSERT_TRUE(Run()) << screen().Dump();
  }
  // The sound module writes the MIDI and the WAV file.
  void ExportSound() {
    sound::SoundDevices devices;
    devices.openOutput = [](sound::Synthesizer&, sound::Player&, std::string* tried) {
      *tried = "keine";
      return std::unique_ptr<sound::AudioOutput>();
    };
    Keys(keys::kF3, keys::kF2);
    input().Then([this] { EXPECT_TRUE(ScreenHas("grüße.wav geschrieben")) << screen().Dump(); });
    Key(keys::kEsc);
    ASSERT_TRUE(RunScreen([&](ModuleApp& app) { sound::SoundScreen(app, devices); }));
  }
  // The graphics module writes the MusicXML file and the PDF (LilyPond
  // stands aside here: a stand-in writes where the module asks it to).
  void ExportScore() {
    score::ScoreDevices devices;
    devices.engrave = [](const std::string&, const std::string& pdfPath,
                         const std::function<bool()>&) {
      std::ofstream(pdfPath, std::ios::binary) << "%PDF-";
      return score::Engraving{true, false, ""};
    };
    Key(keys::kF3);
    input().Then(
        [this] { EXPECT_TRUE(ScreenHas("grüße.musicxml geschrieben")) << screen().Dump(); });
    Keys(keys::kEnter, keys::kF2);
    input().Then([this] { EXPECT_TRUE(ScreenHas("grüße.pdf geschrieben")) << screen().Dump(); });
    Keys(keys::kEnter, keys::kEsc);
    ASSERT_TRUE(RunScreen([&](ModuleApp& app) { score::ScoreScreen(app, devices); }));
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& [name, bytes] : Files()) names.insert(name);
    return names;
  }
};

TEST_F(UmlautNames, AddedEditedAndExportedUnderUtf8Names) {
  Keys(keys::AltKey('d'), keys::CharKey('l'));
  Type("grüße");
  Key(keys::kF8);
  Type("Grüße aus Köln");
  Key(keys::kF8);
  EditInProgram("1");
  // The archive and the current song keep the code page 437 bytes.
  const std::string entry = SongEntry{kName, Cp437("Grüße aus Köln")}.Encode();
  EXPECT_EQ(ReadFile("liedarch.gat"), entry);
  EXPECT_EQ(ReadFile("aktlied.gat"), entry);
  const std::string song = ReadFile(std::string(kDiskName) + ".git");
  ASSERT_EQ(song.size(), 2u * 36);
  EXPECT_EQ(song.substr(0, 3), " 7 ");

  machine.emplace(home);
  ExportSound();
  machine.emplace(home);
  ExportScore();
  EXPECT_EQ(Names(), (std::set<std::string>{"aktlied.gat", "liedarch.gat", "grüße.git", "grüße.mid",
                                            "grüße.wav", "grüße.musicxml", "grüße.pdf"}));
  EXPECT_EQ(ReadFile("grüße.mid").substr(0, 4), "MThd");
  EXPECT_EQ(ReadFile("grüße.wav").substr(0, 4), "RIFF");
  EXPECT_EQ(ReadFile("grüße.pdf").substr(0, 5), "%PDF-");
  EXPECT_NE(ReadFile("grüße.musicxml").find("<score-partwise"), std::string::npos);
}

TEST_F(UmlautNames, ASongFileWithTheOldNameIsFoundAndUsedAsItIs) {
  // Copied over from a DOS disk: one fingering, and the archive naming it.
  WriteFile("liedarch.gat", SongEntry{kName, "vom alten Rechner"}.Encode());
  WriteFile(kOldFile, SongBytes({{{15}, {" "}, "1/4"}}));

  // Adding it again finds its fingerings: the question comes.
  Keys(keys::AltKey('d'), keys::CharKey('l'));
  Type("grüße");
  Key(keys::kF8);
  input().Then([this] { EXPECT_TRUE(ScreenHas("Lied existiert bereits !")); });
  Key(keys::kEsc);
  // The editor takes it in: fingering 2 is the next new one.
  EditInProgram("2");
  const std::string old = ReadFile(kOldFile);
  ASSERT_EQ(old.size(), 3u * 36);
  EXPECT_EQ(old.substr(0, 3), " 15");
  EXPECT_EQ(old.substr(36, 3), " 7 ");
  EXPECT_FALSE(Exists("grüße.git"));

  // The modules read it too; their exports get the UTF-8 names.
  machine.emplace(home);
  ExportSound();
  EXPECT_EQ(Names(), (std::set<std::string>{"aktlied.gat", "liedarch.gat", kOldFile, "grüße.mid",
                                            "grüße.wav"}));
  EXPECT_EQ(ReadFile(kOldFile), old);
}

// Where both are there, the UTF-8 one is the song's; the old one is left
// alone.
TEST_F(UmlautNames, TheUtf8FileWinsOverAnOldOne) {
  WriteFile("liedarch.gat", SongEntry{kName, ""}.Encode());
  WriteFile(kOldFile, SongBytes({{{15}, {" "}, "1/4"}}));
  WriteFile("grüße.git", "");
  EditInProgram("1");
  EXPECT_EQ(ReadFile(kOldFile), SongBytes({{{15}, {" "}, "1/4"}}));
  EXPECT_EQ(ReadFile("grüße.git").substr(0, 3), " 7 ");
}

}  // namespace
}  // namespace zd::testing

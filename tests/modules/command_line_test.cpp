// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ziridavi-sound --wav FILE / --midi FILE: the current song of a folder
// written without a terminal, or one line saying why not.
#include "modules/sound/command_line.h"

#include "modules/module_fixture.h"
#include "modules/sound/export.h"
#include "modules/sound/synthesizer.h"
#include "store/sha256.h"

namespace zd::testing {
namespace {

// Runs the export with no screen or keys: a test lays out songs and speed in the fixture's home
// folder, calls the export, then checks the return code, the one-line message and the files left
// behind.
class CommandLine : public ModuleScenario {
 protected:
  // An empty file name stays an empty path instead of being joined to the home folder, so the
  // export sees that no file was named.
  int Export(const std::string& option, const std::string& file) {
    return ExportTo(option, file.empty() ? "" : Path(file));
  }
  // Takes the path as it stands. Clearing the message and building a new app for each call keeps
  // one export's outcome out of the next.
  int ExportTo(const std::string& option, const std::string& path) {
    message.clear();
    Kit kit(m().platform);
    ModuleApp app(m().platform, kit);
    app.homeDirectory = home;
    return sound::ExportCurrentSong(app, option, path, &message);
  }
  std::string message;
};

TEST_F(CommandLine, WritesTheCurrentSongAtItsStoredSpeed) {
  CurrentSong("lied");
  Song("lied", {{{21, 16}, {" ", " "}, "1/4"}, {{18}, {"#"}, "1/8"}});
  WriteFile("speed.gat", "60   ");
  ASSERT_EQ(Export("--midi", "aus.mid"), 0) << message;
  const std::string midi = ReadFile("aus.mid");
  EXPECT_EQ(midi.substr(0, 4), "MThd");
  // FF 51 03 opens a MIDI tempo event with three data bytes; 0F 42 40 is 1 000 000, that is 60 000
  // 000 microseconds a minute divided by the stored 60.
  EXPECT_NE(midi.find(std::string("\xFF\x51\x03\x0F\x42\x40", 6)), std::string::npos)
      << "tempo of 1 000 000 microseconds per quarter";

  ASSERT_EQ(Export("--wav", "aus.wav"), 0) << message;
  const std::string wav = ReadFile("aus.wav");
  // The length check below takes off the 44-byte header and counts 4 bytes to a sample frame.
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // 1.5 s of song at 60 quarters a minute, then a second of ringing out.
  EXPECT_NEAR((wav.size() - 44) / 4.0 / sound::kSampleRate, 2.5, 0.001);
  EXPECT_EQ(ReadFile("speed.gat"), "60   ");
}

// The export honours a matching additions file; an unmatched one, or the
// lines of one that are not taken, are told on standard error, and the
// files of the song stay as they were.
TEST_F(CommandLine, TheAdditionsFileIsUsedOrWhatIsWrongWithItIsTold) {
  const std::string song = SongBytes({{{21}, {" "}, "1/4"}, {{16}, {" "}, "1/4"}});
  const std::string zus = "ziridavi-zusatz 1\nlied " + Sha256Hex(song) + "\n";
  struct Case {
    const char* what;
    std::string additions;
    std::string message;
    long secondNoteAt;  // ticks
  };
  const Case cases[] = {
      {"matching", zus + "griff 1 pause 1/4\n", "", 960},
      {"with bad lines", zus + "griff 1 pause 1/4\ntempo 3\ngriff 2 saiten 9\n",
       "lied.zus, Zeile 4: unbekannte Angabe\nlied.zus, Zeile 5: Saite außerhalb von 0 bis 6", 960},
      {"for other bytes",
       "ziridavi-zusatz 1\nlied " + Sha256Hex("anders") + "\ngriff 1 pause 1/4\n",
       "Zusatzangaben passen nicht mehr zum Lied: nicht verwendet", 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshHome();
    CurrentSong("lied");
    WriteFile("lied.git", song);
    WriteFile("lied.zus", c.additions);
    ASSERT_EQ(Export("--midi", "aus.mid"), 0);
    EXPECT_EQ(message, c.message);
    const std::string midi = ReadFile("aus.mid");
    // The second note-on: its delta after the first note's off.
    const std::string on = std::string("\x90\x39\x64", 3);  // key 57, A3
    const std::size_t at = midi.find(on);
    ASSERT_NE(at, std::string::npos);
    const std::string delta =
        c.secondNoteAt == 960 ? std::string("\x83\x60", 2) : std::string(1, '\0');
    EXPECT_EQ(midi.substr(at - delta.size(), delta.size()), delta);
    EXPECT_EQ(ReadFile("lied.git"), song);
    EXPECT_EQ(ReadFile("lied.zus"), c.additions);
  }
}

TEST_F(CommandLine, BadInputEndsWithOneLineAndNoFile) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::string option;
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"no current song", [] {}, "--midi", "aus.mid",
       "Kein aktuelles Lied : Bitte erst Datei öffnen !"},
      {"song file missing", [this] { CurrentSong("fehlt"); }, "--wav", "aus.wav",
       "Die Liederdatei fehlt : fehlt.git"},
      {"damaged song",
       [this] {
         CurrentSong("lied");
         Song("lied", {{{40}, {" "}, "1/4"}});
       },
       "--midi", "aus.mid", "Die Liederdatei ist beschädigt : lied.git, Griff 1"},
      {"unknown option", [] {}, "--mp3", "aus.mp3",
       "Aufruf: ziridavi-sound [--wav DATEI | --midi DATEI]"},
      {"no file named", [] {}, "", "", "Aufruf: ziridavi-sound [--wav DATEI | --midi DATEI]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder; otherwise the damaged song would still be the current
    // one in the cases after it.
    std::filesystem::remove_all(home);
    std::filesystem::create_directory(home);
    c.setUp();
    // Taken after setUp, so that the case's own song files do not count as something the export
    // left.
    const auto before = Files();
    EXPECT_EQ(Export(c.option, c.file), 1);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(CommandLine, ASongTooLongForWavIsRefusedButStillWrittenAsMidi) {
  CurrentSong("lang");
  // A thousand whole notes at one quarter a minute: over 66 hours.
  Song("lang", std::vector<Griff>(1000, Griff{{21}, {" "}, "1/1"}));
  // 4000 quarters last 240 000 s; at 4 bytes a frame, any rate above about 4500 Hz overflows the
  // WAV header's 32-bit size. MIDI stores events, not samples, so its size does not grow with the
  // duration.
  WriteFile("speed.gat", "1    ");
  EXPECT_EQ(Export("--wav", "lang.wav"), 1);
  EXPECT_EQ(message, Path("lang.wav") + ": zu lang für eine WAV-Datei");
  EXPECT_FALSE(Exists("lang.wav"));
  EXPECT_EQ(Export("--midi", "lang.mid"), 0) << message;
}

TEST_F(CommandLine, AFileThatCannotBeWrittenIsNamed) {
  CurrentSong("lied");
  Song("lied", {{{21}, {" "}, "1/4"}});
  // The folder "fehlt" was never created, so the song is good and only the writing fails.
  EXPECT_EQ(ExportTo("--midi", home + "/fehlt/aus.mid"), 1);
  EXPECT_EQ(message, home + "/fehlt/aus.mid nicht geschrieben, Fehlercode 76");
}

}  // namespace
}  // namespace zd::testing

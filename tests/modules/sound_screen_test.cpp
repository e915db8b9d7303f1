// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound module's screen on the headless machine: what it shows while
// the song plays, its keys and buttons, the exports, and what it says
// without an audio device or a sound font.
#include "modules/sound/sound_screen.h"

#include <clocale>

#include "modules/module_fixture.h"
#include "platform/terminal/glyphs.h"
#include "store/staff_lines.h"

namespace zd::testing {
namespace {

using sound::AudioOutput;
using sound::Player;
using sound::SoundDevices;
using sound::Synthesizer;

// Stands for the audio device: the test moves the song on by hand.
class SilentOutput : public AudioOutput {};

// The loading beside the screen, ended when the test says: the work runs
// the first time the screen asks after `ready` has been set.
class LoadingOnCue : public sound::BackgroundJob {
 public:
  LoadingOnCue(std::function<void()> work, const bool& ready)
      : work_(std::move(work)), ready_(ready) {}
  bool Done() override {
    if (!ran_ && ready_) {
      work_();
      ran_ = true;
    }
    return ran_;
  }

 private:
  std::function<void()> work_;
  const bool& ready_;
  bool ran_ = false;
};

class SoundScreenTest : public ModuleScenario {
 protected:
  SoundScreenTest() {
    CurrentSong("lied", "Ein Lied");
    Song("lied", {{{21, 16}, {" ", " "}, "1/4"},
                  {{18}, {"#"}, "1/8"},
                  {{12}, {" "}, ""},
                  {{21, 12}, {" ", " "}, "1/2"}});
    WriteFile("speed.gat", "100  ");
    devices.openOutput = [this](Synthesizer&, Player& p,
                                std::string* tried) -> std::unique_ptr<AudioOutput> {
      player = &p;
      if (!withDevice) {
        *tried = "pulseaudio, alsa";
        return nullptr;
      }
      return std::make_unique<SilentOutput>();
    };
    devices.runBeside = [this](std::function<void()> work) {
      return std::make_unique<LoadingOnCue>(std::move(work), soundReady);
    };
  }
  bool Run() {
    return RunScreen([this](ModuleApp& app) { sound::SoundScreen(app, devices); });
  }
  // Lets the audio device take `seconds` of the song, then wakes the screen
  // as the asked wake-up would.
  void Play(double seconds) {
    input().Then([this, seconds] {
      player->Render(nullptr, nullptr, nullptr, static_cast<int>(seconds * sound::kSampleRate));
    });
    input().WakeUp();
  }
  // Runs the check when the script gets there, while the screen waits.
  void Check(std::function<void()> check) { input().Then(std::move(check)); }
  std::string Panel(int row) const { return Text(row, 42, 35); }
  // The panel's text as it must stand; a text longer than the panel would
  // be cut on the screen, so it can never be expected.
  static std::string Padded(std::string text) {
    EXPECT_LE(text.size(), 35u) << "longer than the panel: " << text;
    text.resize(35, ' ');
    return text;
  }

  SoundDevices devices;
  Player* player = nullptr;
  bool withDevice = true;
  bool soundReady = true;  // the synthesizer is up as soon as the screen asks
};

TEST_F(SoundScreenTest, ShowsTheSongAndFollowsItAsItPlays) {
  const auto before = Files();
  Check([this] {
    EXPECT_EQ(Text(1, 15, 7), " Modul ");
    EXPECT_EQ(Panel(6), Padded("Lied    : lied"));
    EXPECT_EQ(Panel(7), Padded("          Ein Lied"));
    EXPECT_EQ(Panel(9), Padded("Tempo   : 100 Viertel/min"));
    EXPECT_EQ(Panel(11), Padded("Griff 1 von 4"));
    EXPECT_EQ(Panel(13), Padded("00:00 von 00:02"));
    EXPECT_EQ(Panel(15), Padded("Noten   : A4 C4"));
    EXPECT_EQ(Panel(16), Padded("Dauer   : 1/4"));
    EXPECT_EQ(Panel(18), Padded("Zustand : spielt"));
    EXPECT_EQ(Text(5, 3, 20), " Griff-Nr. 1 (1/4)  ");
    EXPECT_TRUE(input().WakeUpAsked());
  });
  Play(0.7);
  Check([this] {
    EXPECT_EQ(Panel(11), Padded("Griff 2 von 4"));
    EXPECT_EQ(Panel(15), Padded("Noten   : Fis4"));
    EXPECT_EQ(Panel(16), Padded("Dauer   : 1/8"));
    EXPECT_EQ(Text(5, 3, 20), " Griff-Nr. 2 (1/8)  ");
    // The staff shows the lines from position 7 on: 18 is row 17.
    EXPECT_EQ(screen().Text(17, 3, kStaffWidth), StaffLine(18, "#\x11\x10").substr(0, kStaffWidth));
    EXPECT_EQ(screen().Text(6, 3, kStaffWidth), StaffLine(7, ""));
    // 0.1 s into the 0.3 s of fingering 2: woken when it ends, in 0.2 s.
    EXPECT_LE(input().WakeUpInMs(), 205);
    EXPECT_GE(input().WakeUpInMs(), 100);
  });
  Play(0.5);
  Check([this] {
    EXPECT_EQ(Panel(11), Padded("Griff 3 von 4"));
    EXPECT_EQ(Panel(13), Padded("00:01 von 00:02"));
    EXPECT_EQ(Panel(16), Padded("Dauer   : keine, gespielt als 1/4"));
    EXPECT_EQ(Text(5, 3, 16), " Griff-Nr. 3 () ");
    // About half the song: 1.2 of 2.7 seconds.
    EXPECT_EQ(screen().Text(12, 42, 16), std::string(16, '\xDB'));
    EXPECT_EQ(screen().Text(12, 58, 19), std::string(19, '\xB0'));
  });
  Play(0.4);
  Check([this] {
    // 0.1 s into the half note of fingering 4, at 1.6 s of the song: woken
    // when the clock shows the next second, long before the note ends.
    EXPECT_EQ(Panel(11), Padded("Griff 4 von 4"));
    EXPECT_LE(input().WakeUpInMs(), 405);
    EXPECT_GE(input().WakeUpInMs(), 300);
  });
  Play(3);
  Check([this] {
    EXPECT_EQ(Panel(11), Padded("Griff 4 von 4"));
    EXPECT_EQ(Panel(13), Padded("00:02 von 00:02"));
    EXPECT_EQ(Panel(18), Padded("Zustand : Ende des Liedes"));
    EXPECT_FALSE(input().WakeUpAsked());  // nothing moves: no wake-up
  });
  Key(keys::kEsc);
  ASSERT_TRUE(Run()) << screen().Dump();
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
  EXPECT_EQ(Files(), before);
}

// A song text fills up to 40 letters; the panel shows it whole on two rows.
// Where the terminal shows ASCII only, the staff's heads are plain ASCII
// (the line-drawing set's arrows would stand in for the PC's); the line
// of dashes stays whole around them.
TEST_F(SoundScreenTest, WithoutUtf8TheStaffsHeadsArePlainAscii) {
  const std::string oldLocale = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  const terminal::GlyphTable glyphs;
  std::setlocale(LC_ALL, oldLocale.c_str());
  screen().SetAsciiOnly(true);
  Check([&] {
    // Fingering 1: A4 (16) and C4 (21), on rows 15 and 20.
    for (const int row : {15, 20}) {
      SCOPED_TRACE(row);
      const std::string text = screen().Text(row, 3, kStaffWidth);
      const std::size_t head = text.find_first_not_of(" -", 2);
      ASSERT_NE(head, std::string::npos) << text;
      for (const std::size_t at : {head, head + 1}) {
        const terminal::Glyph glyph = glyphs[static_cast<uint8_t>(text[at])];
        EXPECT_FALSE(glyph.acs) << text;
        EXPECT_GT(glyph.ch, L' ');
        EXPECT_LT(glyph.ch, 0x7F);
        EXPECT_NE(glyph.ch, L'-');
      }
      EXPECT_NE(text[head], text[head + 1]) << "one head, two halves";
    }
  });
  EXPECT_FALSE(Run());
}

TEST_F(SoundScreenTest, ALongSongTextIsShownWholeOverTwoRows) {
  const struct {
    std::string text, row7, row8;
  } cases[] = {
      {"Ein Lied", "Ein Lied", ""},
      {"Der Mond ist aufgegangen, die goldnen St", "Der Mond ist aufgegangen,", "die goldnen St"},
      {"Wiegenliedchenundnochvieleanderelieder12", "Wiegenliedchenundnochviel", "eanderelieder12"},
      {"Ab Wiegenliedchenundnochvieleanderelied", "Ab Wiegenliedchenundnochv", "ieleanderelied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FreshHome();
    CurrentSong("lied", c.text);
    Song("lied", {{{21}, {" "}, "1/4"}});
    Check([this, &c] {
      EXPECT_EQ(Panel(7), Padded("          " + c.row7));
      EXPECT_EQ(Panel(8), Padded(c.row8.empty() ? "" : "          " + c.row8));
    });
    Key(keys::kEsc);
    ASSERT_TRUE(Run()) << screen().Dump();
  }
}

TEST_F(SoundScreenTest, KeysAndButtonsMoveThroughTheSongAndChangeTheTempoOfThisPlayingOnly) {
  Keys(keys::kRight, keys::kRight);
  Check([this] { EXPECT_EQ(Panel(11), Padded("Griff 3 von 4")); });
  Key(keys::kLeft);
  Check([this] { EXPECT_EQ(Panel(11), Padded("Griff 2 von 4")); });
  Key(keys::kHome);
  Check([this] { EXPECT_EQ(Panel(11), Padded("Griff 1 von 4")); });
  Key(keys::CharKey('+'));
  Check([this] {
    EXPECT_EQ(Panel(9), Padded("Tempo   : 110 Viertel/min"));
    EXPECT_EQ(Panel(10), Padded("          (sonst 100)"));
    EXPECT_EQ(Panel(13), Padded("00:00 von 00:02"));
  });
  Keys(keys::CharKey('-'), keys::CharKey('-'));
  Check([this] {
    EXPECT_EQ(Panel(9), Padded("Tempo   : 90 Viertel/min"));
    EXPECT_EQ(Panel(10), Padded("          (sonst 100)"));
  });
  Key(keys::kSpace);
  Check([this] {
    EXPECT_EQ(Panel(18), Padded("Zustand : Pause"));
    EXPECT_FALSE(input().WakeUpAsked());
  });
  // The buttons: Leertaste at column 3, then the arrows, Pos1, + and -.
  Click(23, 5);
  Check([this] {
    EXPECT_EQ(Panel(18), Padded("Zustand : spielt"));
    EXPECT_TRUE(input().WakeUpAsked());
  });
  Click(23, 22);  // the right arrow
  Check([this] { EXPECT_EQ(Panel(11), Padded("Griff 2 von 4")); });
  Click(23, 35);  // +
  Check([this] {
    EXPECT_EQ(Panel(9), Padded("Tempo   : 100 Viertel/min"));
    EXPECT_EQ(Panel(10), Padded(""));
  });
  Click(23, 66);  // Esc zurück
  ASSERT_TRUE(Run()) << screen().Dump();
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
  EXPECT_EQ(ReadFile("speed.gat"), "100  ");
}

// The tempo in a MIDI file: the three bytes after its meta event.
long MidiTempo(const std::string& midi) {
  const std::size_t at = midi.find(std::string("\xFF\x51\x03", 3));
  if (at == std::string::npos) return -1;
  return static_cast<uint8_t>(midi[at + 3]) << 16 | static_cast<uint8_t>(midi[at + 4]) << 8 |
         static_cast<uint8_t>(midi[at + 5]);
}

TEST_F(SoundScreenTest, F2AndF3WriteTheSongAtTheTempoPlaying) {
  Keys(keys::CharKey('+'), keys::kF3);
  Check([this] {
    EXPECT_EQ(Panel(19), Padded("lied.mid geschrieben"));
    EXPECT_EQ(Panel(20), Padded("mit Tempo 110 Viertel/min"));
  });
  Key(keys::kF2);
  Check([this] {
    EXPECT_EQ(Panel(19), Padded("lied.wav geschrieben"));
    EXPECT_EQ(Panel(20), Padded("mit Tempo 110 Viertel/min"));
  });
  Key(keys::kEsc);
  ASSERT_TRUE(Run()) << screen().Dump();
  EXPECT_EQ(MidiTempo(ReadFile("lied.mid")), 545455);  // 60 000 000 / 110
  const std::string wav = ReadFile("lied.wav");
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // 2.7 s at 100 take 2.45 s at 110, then a second of ringing out.
  EXPECT_NEAR((wav.size() - 44) / 4.0 / sound::kSampleRate, 2.7 * 100 / 110 + 1, 0.001);
}

TEST_F(SoundScreenTest, AGapInTheSongIsShownAndEveryExportReportsIt) {
  Song("lied", {{{21, 16}, {" ", " "}, "1/4"},
                {{18}, {"#"}, "1/8"},
                {{}, {}, ""},
                {{12}, {" "}, ""},
                {{12}, {" "}, ""}});
  Key(keys::kF3);
  Check([this] {
    EXPECT_TRUE(RowHas(3, "Griff 3 ist leer: 2 Griffe danach gehören nicht zum Lied."))
        << screen().Dump();
    EXPECT_TRUE(RowHas(22, "Im Editor den leeren Griff füllen oder löschen.")) << screen().Dump();
    EXPECT_EQ(Panel(11), Padded("Griff 1 von 2"));
    EXPECT_EQ(Panel(19), Padded("lied.mid geschrieben"));
    EXPECT_EQ(Panel(20), Padded("bis Griff 2, Griff 3 ist leer"));
  });
  Key(keys::kF2);
  Check([this] {
    EXPECT_EQ(Panel(19), Padded("lied.wav geschrieben"));
    EXPECT_EQ(Panel(20), Padded("bis Griff 2, Griff 3 ist leer"));
  });
  Key(keys::kEsc);
  ASSERT_TRUE(Run()) << screen().Dump();
}

TEST_F(SoundScreenTest, AnExportThatCannotBeWrittenSaysSoAndLeavesNothingBehind) {
  std::filesystem::create_directory(Path("lied.mid"));
  const auto before = Files();
  Key(keys::kF3);
  Check([this] {
    EXPECT_EQ(Panel(19), Padded("lied.mid nicht geschrieben,"));
    EXPECT_EQ(Panel(20), Padded("keine gewöhnliche Datei") + " ");  // ö is two bytes, one cell
  });
  Key(keys::kEsc);
  ASSERT_TRUE(Run()) << screen().Dump();
  EXPECT_EQ(Files(), before);
  EXPECT_TRUE(std::filesystem::is_directory(Path("lied.mid")));
}

// A device whose sound server the test can take away.
class ServerOutput : public AudioOutput {
 public:
  explicit ServerOutput(const bool& serverGone) : serverGone_(serverGone) {}
  bool Lost() override { return serverGone_; }

 private:
  const bool& serverGone_;
};

TEST_F(SoundScreenTest, ALostOutputIsSaidTheSongStaysWhereItStoodAndSpaceTriesAgain) {
  int opened = 0;
  bool serverGone = false;
  devices.openOutput = [&](Synthesizer&, Player& p,
                           std::string* tried) -> std::unique_ptr<AudioOutput> {
    player = &p;
    ++opened;
    if (!withDevice) {
      *tried = "pulseaudio";
      return nullptr;
    }
    return std::make_unique<ServerOutput>(serverGone);
  };
  std::string desktop;
  Check([&] { desktop = screen().Text(22, 1, 80); });
  Play(0.7);
  // The server dies: the device takes nothing more; the screen, woken for
  // its clock, notices.
  input().Then([&] { serverGone = true; });
  input().WakeUp();
  Check([this] {
    EXPECT_TRUE(RowHas(22, "Tonausgabe verloren: Leertaste versucht es neu, F2 und F3 gehen."))
        << screen().Dump();
    EXPECT_EQ(Panel(18), Padded("Zustand : Tonausgabe verloren"));
    EXPECT_EQ(Panel(11), Padded("Griff 2 von 4"));
    EXPECT_EQ(Panel(13), Padded("00:00 von 00:02"));
  });
  // No server yet: the try fails with the beep and the line stays.
  input().Then([&] {
    withDevice = false;
    serverGone = false;
  });
  Key(keys::kSpace);
  Check([&] {
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(RowHas(22, "Tonausgabe verloren"));
  });
  Key(keys::kF3);
  Check([this] { EXPECT_EQ(Panel(19), Padded("lied.mid geschrieben")); });
  // The server is back: the song goes on from where it stood.
  input().Then([&] { withDevice = true; });
  Key(keys::kSpace);
  Check([&] {
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(screen().Text(22, 1, 80), desktop);
    EXPECT_EQ(Panel(18), Padded("Zustand : spielt"));
    EXPECT_EQ(Panel(11), Padded("Griff 2 von 4"));
  });
  Play(0.3);
  Check([this] { EXPECT_EQ(Panel(11), Padded("Griff 3 von 4")); });
  Key(keys::kEsc);
  ASSERT_TRUE(Run()) << screen().Dump();
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(SoundScreenTest, WithoutAnAudioDeviceOneLineSaysSoAndTheExportsStillWork) {
  withDevice = false;
  Key(keys::kF3);
  Check([this] {
    EXPECT_TRUE(RowHas(22, "Keine Tonausgabe (versucht: pulseaudio, alsa), F2 und F3 gehen."))
        << screen().Dump();
    EXPECT_EQ(Panel(18), Padded("Zustand : Wiedergabe aus"));
    EXPECT_EQ(Panel(19), Padded("lied.mid geschrieben"));
    EXPECT_EQ(Panel(20), Padded("mit Tempo 100 Viertel/min"));
    EXPECT_FALSE(input().WakeUpAsked());
  });
  Key(keys::kEsc);
  ASSERT_TRUE(Run()) << screen().Dump();
  EXPECT_TRUE(Exists("lied.mid"));
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
}

TEST_F(SoundScreenTest, ALostTerminalWhileItPlaysEndsWithoutTheWayBack) {
  Play(0.3);
  input().HangUpNow();
  ASSERT_TRUE(Run());
  EXPECT_EQ(moduleOutcome.exitCode, 129);
  EXPECT_EQ(moduleOutcome.chainPath, "");
  EXPECT_FALSE(input().WakeUpAsked());
}

TEST_F(SoundScreenTest, WithoutASoundFontTheBoxSaysSoAndTheWayBackFollows) {
  devices.findSoundFont = [] { return std::string(); };
  bool shown = false;
  Check([&] { shown = ScreenHas("Keine Klangdatei gefunden :") && ScreenHas("TimGM6mb.sf2"); });
  Key(keys::kEnter);
  ASSERT_TRUE(Run()) << screen().Dump();
  EXPECT_TRUE(shown);
  EXPECT_EQ(player, nullptr);
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
}

TEST_F(SoundScreenTest, ASongThatCannotBePlayedGetsItsBoxBeforeAnythingSounds) {
  Song("lied", {{{10}, {" "}, "1/4"}, {{10}, {" "}, "1/7"}});
  bool shown = false;
  Check([&] { shown = ScreenHas("lied.git, Griff 2"); });
  Key(keys::kEnter);
  ASSERT_TRUE(Run()) << screen().Dump();
  EXPECT_TRUE(shown);
  EXPECT_EQ(player, nullptr);
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
}

// The screen stands before the synthesizer is up, as it will stand once
// the song plays; the synthesizer coming up changes nothing on it.
TEST_F(SoundScreenTest, TheScreenIsThereBeforeTheSoundAndStaysTheSameWhenItComes) {
  soundReady = false;
  std::string before;
  Check([&] {
    EXPECT_EQ(player, nullptr);  // no audio device opened yet
    EXPECT_EQ(Panel(6), Padded("Lied    : lied"));
    EXPECT_EQ(Panel(11), Padded("Griff 1 von 4"));
    EXPECT_EQ(Panel(13), Padded("00:00 von 00:02"));
    EXPECT_EQ(Panel(18), Padded("Zustand : spielt"));
    EXPECT_FALSE(RowHas(22, "Keine Tonausgabe")) << screen().Dump();
    EXPECT_TRUE(input().WakeUpAsked());  // to look whether the sound is up
    before = screen().Dump();
  });
  input().Then([this] { soundReady = true; });
  input().WakeUp();
  Check([&] {
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(screen().Dump(), before);
    EXPECT_FALSE(player->Now().paused);
  });
  Play(0.7);
  Check([this] { EXPECT_EQ(Panel(11), Padded("Griff 2 von 4")); });
  Key(keys::kEsc);
  ASSERT_TRUE(Run()) << screen().Dump();
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
}

// Space needs the sound: pressed before it is up, it waits with its mark,
// and is carried out once the sound comes; keys that need no sound act at
// once meanwhile. Pressed twice, the second takes the first back.
TEST_F(SoundScreenTest, ASpaceBeforeTheSoundIsUpWaitsForItWithAMark) {
  soundReady = false;
  Key(keys::kSpace);
  Check([this] {
    EXPECT_EQ(player, nullptr);
    EXPECT_EQ(Panel(18), Padded("Zustand : Klang wird geladen ..."));
  });
  Key(keys::kRight);
  Check([this] {
    EXPECT_EQ(Panel(11), Padded("Griff 2 von 4"));
    EXPECT_EQ(Panel(18), Padded("Zustand : Klang wird geladen ..."));
  });
  input().Then([this] { soundReady = true; });
  input().WakeUp();
  Check([this] {
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->Now().paused);
    EXPECT_EQ(Panel(18), Padded("Zustand : Pause"));
    EXPECT_EQ(Panel(11), Padded("Griff 2 von 4"));
    EXPECT_FALSE(input().WakeUpAsked());
  });
  Key(keys::kSpace);
  Check([this] { EXPECT_EQ(Panel(18), Padded("Zustand : spielt")); });
  Key(keys::kEsc);
  ASSERT_TRUE(Run()) << screen().Dump();
}

TEST_F(SoundScreenTest, TwoSpacesBeforeTheSoundIsUpLeaveItPlaying) {
  soundReady = false;
  Keys(keys::kSpace, keys::kSpace);
  Check([this] { EXPECT_EQ(Panel(18), Padded("Zustand : spielt")); });
  input().Then([this] { soundReady = true; });
  input().WakeUp();
  Check([this] {
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->Now().paused);
  });
  Key(keys::kEsc);
  ASSERT_TRUE(Run()) << screen().Dump();
}

// A sound font that does not load says so in the box it always had, over
// the screen already drawn, and the way back follows.
TEST_F(SoundScreenTest, ASoundFontThatDoesNotLoadGetsItsBoxAndTheWayBack) {
  soundReady = false;
  devices.openSynthesizer = [](const std::string&, std::string* why) {
    *why = "Klangdatei nicht lesbar: /kaputt.sf2";
    return std::unique_ptr<Synthesizer>();
  };
  Key(keys::kSpace);
  Check([this] { EXPECT_EQ(Panel(6), Padded("Lied    : lied")); });
  input().Then([this] { soundReady = true; });
  input().WakeUp();
  bool shown = false;
  Check([&] {
    shown = ScreenHas("Kein Klang :") && ScreenHas("Klangdatei nicht lesbar: /kaputt.sf2");
  });
  Key(keys::kEnter);
  ASSERT_TRUE(Run()) << screen().Dump();
  EXPECT_TRUE(shown) << screen().Dump();
  EXPECT_EQ(player, nullptr);
  EXPECT_EQ(moduleOutcome.chainPath, kMainProgram);
}

}  // namespace
}  // namespace zd::testing

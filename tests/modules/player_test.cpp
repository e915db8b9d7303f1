// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The player: each fingering's notes on and off at their exact sample, at
// a tempo that changes while it plays, with pause, jumps and the end.
#include "modules/sound/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "modules/sound_song.h"

namespace zd::sound {
namespace {

using testing::MusicFrom;
using testing::RecordingSynth;
using testing::SynthEvent;

// A quarter at speed 100 lasts 0.6 s: 26460 samples.
constexpr long kQuarter = 26460;

music::Music FourFingerings() {
  return MusicFrom(
      {{{21, 16}, {}, "1/4"}, {{18}, {"#"}, "1/8"}, {{12}, {}, ""}, {{21, 12}, {}, "1/2"}});
}

// Renders `frames` samples in blocks of an odd size, so that no boundary
// falls on a block's edge by luck.
void RenderFor(Player& player, RecordingSynth& synth, long frames) {
  std::vector<float> l(997), r(997);
  while (frames > 0) {
    const int n = static_cast<int>(std::min<long>(frames, 997));
    player.Render(&synth, l.data(), r.data(), n);
    frames -= n;
  }
}

TEST(Player, EveryFingeringSoundsForItsNoteValueAtTheSpeed) {
  Player player(FourFingerings(), 100);
  RecordingSynth synth;
  RenderFor(player, synth, 6 * kQuarter);
  const std::vector<SynthEvent> expected = {
      {0, true, 57},
      {0, true, 48},  // A3 and C3 sound, highest first
      {kQuarter, false, 57},
      {kQuarter, false, 48},
      {kQuarter, true, 54},  // the 1/8: half a quarter
      {kQuarter * 3 / 2, false, 54},
      {kQuarter * 3 / 2, true, 64},  // no duration: a quarter
      {kQuarter * 5 / 2, false, 64},
      {kQuarter * 5 / 2, true, 64},
      {kQuarter * 5 / 2, true, 48},  // the 1/2
      {kQuarter * 9 / 2, false, 64},
      {kQuarter * 9 / 2, false, 48},
  };
  EXPECT_EQ(synth.events, expected);
  const Player::Position end = player.Now();
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.index, 4);
  EXPECT_DOUBLE_EQ(end.total, 2.7);
}

TEST(Player, DoubleTheSpeedHalvesEveryLength) {
  for (const double speed : {60.0, 120.0}) {
    Player player(FourFingerings(), speed);
    RecordingSynth synth;
    RenderFor(player, synth, 10 * 44100);
    const long quarter = std::lround(44100 * 60 / speed);
    std::vector<long> offs;
    for (const SynthEvent& e : synth.events) {
      if (!e.on && (offs.empty() || offs.back() != e.frame)) offs.push_back(e.frame);
    }
    EXPECT_EQ(offs, (std::vector<long>{quarter, quarter * 3 / 2, quarter * 5 / 2, quarter * 9 / 2}))
        << "speed " << speed;
  }
}

TEST(Player, ATempoChangeKeepsThePlaceAndChangesWhatIsLeft) {
  Player player(FourFingerings(), 100);
  RecordingSynth synth;
  RenderFor(player, synth, kQuarter / 2);
  player.SetTempo(200);
  Player::Position now = player.Now();
  EXPECT_DOUBLE_EQ(now.tempo, 200);
  EXPECT_NEAR(now.elapsed, 0.15, 1e-9);  // half a quarter at 200
  EXPECT_NEAR(now.total, 1.35, 1e-9);
  EXPECT_NEAR(now.toNextChord, 0.15, 1e-9);
  RenderFor(player, synth, kQuarter / 4 + 10);
  // The rest of the first quarter took a quarter of the samples.
  EXPECT_EQ(synth.events[2], (SynthEvent{kQuarter / 2 + kQuarter / 4, false, 57}));
}

TEST(Player, PauseStopsTheSoundAndContinuesWhereItStood) {
  Player player(FourFingerings(), 100);
  RecordingSynth synth;
  RenderFor(player, synth, 1000);
  player.TogglePause();
  EXPECT_TRUE(player.Now().paused);
  RenderFor(player, synth, 5 * kQuarter);  // nothing moves while paused
  EXPECT_EQ(player.Now().index, 0);
  EXPECT_NEAR(player.Now().elapsed, 1000.0 / 44100, 1e-9);
  player.TogglePause();
  RenderFor(player, synth, kQuarter - 1000);
  const std::vector<SynthEvent> expected = {
      {0, true, 57},
      {0, true, 48},
      {1000, false, -1},                // paused: everything stops
      {1000 + 5 * kQuarter, true, 57},  // continued: the fingering sounds again
      {1000 + 5 * kQuarter, true, 48},
      {6 * kQuarter, false, 57},  // for the rest of its length
      {6 * kQuarter, false, 48},
  };
  EXPECT_EQ(synth.events, expected);
}

// Rests before and after the notes are silence within their fingering's
// step; a tie holds the note that the next fingering has too.
music::Music RestsAndATie() {
  return MusicFrom({{{21}, {}, "1/4"}, {{21, 12}, {}, "1/4"}, {{12}, {}, "1/8"}},
                   "griff 0 pause 1/4\ngriff 1 pause 1/8\ngriff 1 punktiert\n"
                   "griff 2 bindung\n");
}

TEST(Player, RestsAreSilenceAndATieIsOneHeldNote) {
  Player player(RestsAndATie(), 100);
  RecordingSynth synth;
  RenderFor(player, synth, 6 * kQuarter);
  const std::vector<SynthEvent> expected = {
      {kQuarter, true, 48},                                      // after the rest before the first
      {kQuarter * 5 / 2, false, 48},                             // dotted: a quarter and a half
      {kQuarter * 3, true, 64},                                  // after a rest of an eighth
      {kQuarter * 3, true, 48},      {kQuarter * 4, false, 48},  // 64 is held on into the last
      {kQuarter * 9 / 2, false, 64},
  };
  EXPECT_EQ(synth.events, expected);
  EXPECT_DOUBLE_EQ(player.Now().total, 4.5 * 0.6);
}

TEST(Player, ANoteHeldOverIsStruckAgainAfterAPauseOrAJump) {
  Player player(RestsAndATie(), 100);
  RecordingSynth synth;
  RenderFor(player, synth, kQuarter * 3 + 10);
  player.Seek(2);
  RenderFor(player, synth, kQuarter / 4);
  player.TogglePause();
  RenderFor(player, synth, 10);
  player.TogglePause();
  RenderFor(player, synth, kQuarter);
  const long jump = kQuarter * 3 + 10;
  const long pause = jump + kQuarter / 4;
  const std::vector<SynthEvent> expected = {
      {kQuarter, true, 48},
      {kQuarter * 5 / 2, false, 48},
      {kQuarter * 3, true, 64},
      {kQuarter * 3, true, 48},
      {jump, false, -1},
      {jump, true, 64},
      {pause, false, -1},
      {pause + 10, true, 64},
      {jump + 10 + kQuarter / 2, false, 64},
  };
  EXPECT_EQ(synth.events, expected);
}

TEST(Player, JumpsStopWhatSoundsAndStartAFingeringFromItsBeginning) {
  Player player(FourFingerings(), 100);
  RecordingSynth synth;
  RenderFor(player, synth, 100);
  player.Seek(2);
  EXPECT_EQ(player.Now().index, 2);
  EXPECT_NEAR(player.Now().elapsed, 1.5 * 0.6, 1e-9);
  RenderFor(player, synth, 100);
  player.Seek(99);  // past the end: the last fingering
  EXPECT_EQ(player.Now().index, 3);
  player.Seek(-1);
  EXPECT_EQ(player.Now().index, 0);
  const std::vector<SynthEvent> expected = {
      {0, true, 57},
      {0, true, 48},
      {100, false, -1},
      {100, true, 64},
  };
  EXPECT_EQ(synth.events, expected);
}

TEST(Player, AtTheEndSpaceStartsFromTheBeginning) {
  Player player(FourFingerings(), 100);
  RecordingSynth synth;
  RenderFor(player, synth, 5 * kQuarter);
  ASSERT_TRUE(player.Now().ended);
  synth.events.clear();
  player.TogglePause();
  EXPECT_FALSE(player.Now().ended);
  EXPECT_FALSE(player.Now().paused);
  RenderFor(player, synth, 10);
  EXPECT_EQ(synth.events,
            (std::vector<SynthEvent>{{5 * kQuarter, true, 57}, {5 * kQuarter, true, 48}}));
}

// The synthesizer of a block in the making: while it renders, the screen
// (another thread) jumps, changes the tempo, pauses and reads the place.
// With a lock shared by both sides the screen would wait for the block and
// the block for the screen, for ever.
class ScreenDuringTheBlock : public RecordingSynth {
 public:
  explicit ScreenDuringTheBlock(Player& player) : player_(player) {}
  void Render(float* left, float* right, int frames) override {
    if (!once_) {
      once_ = true;
      std::thread screen([this] {
        player_.Seek(2);
        player_.SetTempo(200);
        player_.TogglePause();
        seen = player_.Now();
      });
      screen.join();
    }
    RecordingSynth::Render(left, right, frames);
  }
  Player::Position seen;

 private:
  Player& player_;
  bool once_ = false;
};

TEST(Player, TheScreenDoesNotWaitForABlockAndItsWishesTakeEffectWithTheNext) {
  Player player(FourFingerings(), 100);
  ScreenDuringTheBlock synth(player);
  RenderFor(player, synth, 100);
  // The screen saw its own wishes at once ...
  EXPECT_EQ(synth.seen.index, 2);
  EXPECT_DOUBLE_EQ(synth.seen.tempo, 200);
  EXPECT_TRUE(synth.seen.paused);
  // ... the block under way played on as it had begun ...
  EXPECT_EQ(synth.events, (std::vector<SynthEvent>{{0, true, 57}, {0, true, 48}}));
  // ... and the next one takes them: everything stops, paused at fingering 3.
  RenderFor(player, synth, 100);
  EXPECT_EQ(synth.events.back(), (SynthEvent{100, false, -1}));
  EXPECT_EQ(synth.events.size(), 3u);
  player.TogglePause();
  RenderFor(player, synth, 10);
  EXPECT_EQ(synth.events.back(), (SynthEvent{200, true, 64}));
  EXPECT_EQ(player.Now().index, 2);
  EXPECT_NEAR(player.Now().elapsed, (1.5 + 10.0 / (44100 * 60 / 200.0)) * 0.3, 1e-9);
}

TEST(Player, WithoutASynthesizerTheSongMovesOnInSilence) {
  Player player(FourFingerings(), 100);
  player.Render(nullptr, nullptr, nullptr, static_cast<int>(kQuarter + 5));
  EXPECT_EQ(player.Now().index, 1);
}

}  // namespace
}  // namespace zd::sound

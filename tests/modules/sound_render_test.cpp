// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song rendered offline by FluidSynth with the nylon guitar: each
// fingering's time slot holds exactly its pitches, and the slots last as
// long as tempo and note values say. Checked on the samples with Goertzel
// filters at the pitches' frequencies.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "modules/sound/export.h"
#include "modules/sound/player.h"
#include "modules/sound_song.h"

namespace zd::sound {
namespace {

using testing::MusicFrom;

// The magnitude of one frequency in samples [from, to) of the left
// channel, with a Hann window.
double Magnitude(const std::vector<float>& stereo, double from, double to, double hertz) {
  const long first = std::lround(from * kSampleRate);
  const long last =
      std::min<long>(std::lround(to * kSampleRate), static_cast<long>(stereo.size() / 2));
  const double coefficient = 2 * std::cos(2 * M_PI * hertz / kSampleRate);
  double s1 = 0, s2 = 0;
  const long n = last - first;
  for (long i = 0; i < n; ++i) {
    const double window = 0.5 - 0.5 * std::cos(2 * M_PI * i / (n - 1));
    const double s0 =
        stereo[static_cast<std::size_t>(2 * (first + i))] * window + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / n;
}

class Rendering : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string font = FindSoundFont();
    ASSERT_FALSE(font.empty()) << "no sound font (Debian package timgm6mb-soundfont)";
    std::string why;
    synth = OpenFluidSynth(font, &why);
    ASSERT_TRUE(synth) << why;
  }
  std::unique_ptr<Synthesizer> synth;
};

TEST_F(Rendering, EachSlotHoldsExactlyItsPitches) {
  // Single notes and chords of four pitches whose frequencies lie far apart
  // and are no overtones of one another.
  const music::Music song = MusicFrom({
      {{21, 16}, {}, "1/4"},                   // C3 + A3
      {{18}, {"#"}, "1/4"},                    // Fis3
      {{12}, {}, "1/4"},                       // E4
      {{21, 12, 18}, {" ", " ", "#"}, "1/2"},  // C3 + E4 + Fis3
      {{16}, {}, ""},                          // A3, no duration: a quarter
  });
  const std::vector<float> samples = RenderSong(*synth, song, 100);
  const std::map<std::string, double> pitches = {
      {"C3", testing::kC3}, {"Fis3", testing::kFis3}, {"A3", testing::kA3}, {"E4", testing::kE4}};
  struct Slot {
    double start, length;
    std::vector<std::string> sounding;
  };
  const Slot slots[] = {
      {0.0, 0.6, {"C3", "A3"}},         {0.6, 0.6, {"Fis3"}}, {1.2, 0.6, {"E4"}},
      {1.8, 1.2, {"C3", "E4", "Fis3"}}, {3.0, 0.6, {"A3"}},
  };
  for (const Slot& slot : slots) {
    SCOPED_TRACE(slot.start);
    // The middle of the slot: past the ringing out of the slot before.
    const double from = slot.start + 0.25 * slot.length;
    const double to = slot.start + 0.95 * slot.length;
    double weakestPresent = 1e9, strongestAbsent = 0;
    for (const auto& [name, hertz] : pitches) {
      const double m = Magnitude(samples, from, to, hertz);
      const bool expected =
          std::find(slot.sounding.begin(), slot.sounding.end(), name) != slot.sounding.end();
      if (expected)
        weakestPresent = std::min(weakestPresent, m);
      else
        strongestAbsent = std::max(strongestAbsent, m);
    }
    EXPECT_GT(weakestPresent, 8 * strongestAbsent);
    EXPECT_GT(weakestPresent, 1e-3);  // really sounding, not just louder than silence
  }
  // The song and one second of ringing out, nothing more.
  EXPECT_NEAR(samples.size() / 2.0 / kSampleRate, 3.6 + 1.0, 0.001);
}

// When each pitch starts: the centre of the first 50 ms window in which
// its magnitude reaches half of its greatest.
std::vector<double> Onsets(const std::vector<float>& samples, const std::vector<double>& hertz) {
  constexpr double kWindow = 0.05;
  constexpr double kStep = 0.002;
  const double length = samples.size() / 2.0 / kSampleRate;
  std::vector<double> onsets;
  for (const double f : hertz) {
    std::vector<double> m;
    for (double t = 0; t + kWindow < length; t += kStep)
      m.push_back(Magnitude(samples, t, t + kWindow, f));
    const double peak = *std::max_element(m.begin(), m.end());
    const auto first = std::find_if(m.begin(), m.end(), [&](double v) { return v >= peak / 2; });
    onsets.push_back(static_cast<double>(first - m.begin()) * kStep + kWindow / 2);
  }
  return onsets;
}

TEST_F(Rendering, SlotsLastAsTempoAndNoteValuesSay) {
  // Each fingering brings a pitch heard nowhere else in the song, at least
  // a hundred hertz from the others and no overtone of them. The first
  // fingering only leads in: its start cannot be measured like the others,
  // since no window reaches before the song.
  const music::Music song = MusicFrom({{{21}, {}, "1/4"},
                                       {{16}, {}, "1/8"},
                                       {{12}, {}, "1/2"},
                                       {{8}, {}, "1/4"},
                                       {{4}, {}, "1/4"}});
  const std::vector<double> hertz = {testing::kA3, testing::kE4, testing::kB4, testing::kF5};
  std::map<double, std::vector<double>> lengths;
  for (const double speed : {60.0, 120.0}) {
    const std::vector<double> onsets = Onsets(RenderSong(*synth, song, speed), hertz);
    for (std::size_t i = 1; i < onsets.size(); ++i)
      lengths[speed].push_back(onsets[i] - onsets[i - 1]);
  }
  const std::vector<double> at60 = {0.5, 2.0, 1.0};  // 1/8, 1/2, 1/4 at 60 quarters a minute
  for (std::size_t i = 0; i < at60.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(lengths[60][i], at60[i], 0.02);
    EXPECT_NEAR(lengths[120][i], at60[i] / 2, 0.02);
  }
}

TEST_F(Rendering, RestsDotsAndTripletsMoveTheOnsetsAndTheTempoStaysInQuarters) {
  // At 60 quarters a minute: the lead-in quarter and a rest of a quarter,
  // a dotted eighth, triplet eighths, then an eighth's rest.
  const music::Music song =
      MusicFrom({{{21}, {}, "1/4"},
                 {{16}, {}, "1/8"},
                 {{12}, {}, "1/8"},
                 {{21}, {}, "1/8"},
                 {{21}, {}, "1/8"},
                 {{8}, {}, "1/4"},
                 {{4}, {}, "1/4"}},
                "griff 1 pause 1/4\ngriff 2 punktiert\ngriff 3 triole\ngriff 4 triole\n"
                "griff 5 triole\ngriff 6 pause 1/8\n");
  const std::vector<double> hertz = {testing::kA3, testing::kE4, testing::kB4, testing::kF5};
  const std::vector<double> onsets = Onsets(RenderSong(*synth, song, 60), hertz);
  const std::vector<double> expected = {2.0, 2.75, 2.75 + 1.0, 2.75 + 1.0 + 1.5};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(onsets[i] - onsets[0], expected[i] - expected[0], 0.02);
  }
}

TEST_F(Rendering, TheWavFileHoldsTheRenderedSamples) {
  const music::Music song = MusicFrom({{{21}, {}, "1/4"}});
  const std::vector<float> samples = RenderSong(*synth, song, 100);
  const std::string wav = WavBytes(samples, kSampleRate);
  const auto u32 = [&](std::size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(wav[at]) |
                                 static_cast<uint8_t>(wav[at + 1]) << 8 |
                                 static_cast<uint8_t>(wav[at + 2]) << 16 |
                                 static_cast<uint32_t>(static_cast<uint8_t>(wav[at + 3])) << 24);
  };
  const auto u16 = [&](std::size_t at) { return u32(at) & 0xFFFF; };
  ASSERT_EQ(wav.size(), 44 + 2 * samples.size());
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(u32(4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u16(20), 1u);  // PCM
  EXPECT_EQ(u16(22), 2u);  // stereo
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u16(34), 16u);  // bits per sample
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(u32(40), 2 * samples.size());
  // The loudest sample comes through with its sign and size.
  std::size_t loudest = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::fabs(samples[i]) > std::fabs(samples[loudest])) loudest = i;
  }
  const auto stored = static_cast<int16_t>(u16(44 + 2 * loudest));
  EXPECT_NEAR(stored / 32767.0, samples[loudest], 1.0 / 32767);
  EXPECT_GT(std::fabs(samples[loudest]), 0.01);
}

}  // namespace
}  // namespace zd::sound

namespace zd::sound {
namespace {

using testing::MusicFrom;

double Peak(const std::vector<float>& samples) {
  double peak = 0;
  for (const float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

double Decibels(double level) {
  return 20 * std::log10(level);
}

TEST_F(Rendering, AMelodyIsLoudAndTheLoudestChordsNeverClip) {
  // A tune in the middle of the guitar, and five-note chords low, in the
  // middle and high: the melody reaches -6 dBFS or more, no chord reaches
  // the ceiling's -1 dBFS, let alone full scale.
  const music::Music melody = MusicFrom({{{20}, {}, "1/4"},
                                         {{19}, {}, "1/4"},
                                         {{18}, {"#"}, "1/4"},
                                         {{20}, {}, "1/4"},
                                         {{18}, {"#"}, "1/4"},
                                         {{17}, {}, "1/4"},
                                         {{16}, {}, "1/2"}});
  const double tune = Peak(RenderSong(*synth, melody, 100));
  EXPECT_GE(Decibels(tune), -6.0) << tune;
  EXPECT_LT(tune, kCeiling);  // a melody is not turned down
  for (const std::vector<int>& chord :
       {std::vector<int>{28, 27, 26, 25, 24}, std::vector<int>{28, 24, 21, 17, 14},
        std::vector<int>{19, 17, 15, 12, 8}}) {
    SCOPED_TRACE(chord.front());
    const music::Music loud = MusicFrom(std::vector<testing::Written>(4, {chord, {}, "1/2"}));
    std::string why;
    std::unique_ptr<Synthesizer> fresh = OpenFluidSynth(FindSoundFont(), &why);
    const std::vector<float> samples = RenderSong(*fresh, loud, 100);
    EXPECT_LE(Peak(samples), kCeiling + 1e-6);
    EXPECT_GT(Decibels(Peak(samples)), -3.0);  // loud, not turned down too far
  }
}

TEST_F(Rendering, PlayingLiveGivesTheSamplesOfTheWavFile) {
  // The audio device takes small blocks; the WAV file renders in large
  // ones: both hear the same synthesizer at the same gain.
  const music::Music song =
      MusicFrom({{{28, 24, 21, 17, 14}, {}, "1/4"}, {{18}, {"#"}, "1/8"}, {{12}, {}, "1/8"}});
  const std::vector<float> wav = RenderSong(*synth, song, 120, 0);
  std::string why;
  std::unique_ptr<Synthesizer> live = OpenFluidSynth(FindSoundFont(), &why);
  Player player(song, 120);
  std::vector<float> left(wav.size() / 2), right(wav.size() / 2);
  for (std::size_t at = 0; at < left.size(); at += 512) {
    const int frames = static_cast<int>(std::min<std::size_t>(512, left.size() - at));
    player.Render(live.get(), left.data() + at, right.data() + at, frames);
  }
  double largest = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    largest = std::max({largest, std::fabs(static_cast<double>(left[i] - wav[2 * i])),
                        std::fabs(static_cast<double>(right[i] - wav[2 * i + 1]))});
  }
  EXPECT_LT(largest, 1e-4);
  EXPECT_GT(Peak(wav), 0.5);
}

// The mean of each channel, as `sox FILE -n stats` gives the DC offset.
std::pair<double, double> Means(const std::vector<float>& stereo) {
  double left = 0, right = 0;
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
    left += stereo[i];
    right += stereo[i + 1];
  }
  const double frames = static_cast<double>(stereo.size() / 2);
  return {left / frames, right / frames};
}

TEST_F(Rendering, TheRenderedSongHasNoConstantPart) {
  // Chords low and high, a bass line down to the low E and a melody: the
  // sound font's nylon guitar alone put a mean of 0.005 to 0.010 of full
  // scale into such a song. It stays within a thousandth, while the low E
  // keeps its strength.
  std::vector<testing::Written> written;
  for (int bar = 0; bar < 4; ++bar) {
    written.push_back({{28, 24, 21, 17, 14}, {}, "1/4"});
    written.push_back({{32}, {}, "1/8"});
    written.push_back({{18}, {"#"}, "1/8"});
    written.push_back({{19, 17, 15, 12, 8}, {}, "1/2"});
    written.push_back({{12}, {}, "1/8"});
    written.push_back({{8}, {}, "1/8"});
    written.push_back({{4}, {}, "1/4"});
  }
  const std::vector<float> samples = RenderSong(*synth, MusicFrom(written), 120);
  const auto [left, right] = Means(samples);
  EXPECT_LT(std::fabs(left), 0.001);
  EXPECT_LT(std::fabs(right), 0.001);
  EXPECT_GT(Peak(samples), 0.5);  // it is the song, not silence
}

TEST(DcBlocker, TakesAwayAnOffsetAndLeavesTheLowestStringAlone) {
  // About D2 (73.4 Hz), the lowest note of Drop D, on top of an offset of
  // a tenth of full scale: after the first half second the offset is gone
  // (measured over whole periods of 600 samples), the wave keeps its size
  // within 0.1 dB.
  constexpr int kPeriod = 600;
  constexpr int kFrames = 2 * kSampleRate;
  constexpr int kFrom = 40 * kPeriod;
  constexpr double kD2 = static_cast<double>(kSampleRate) / kPeriod;
  std::vector<float> left(kFrames), right(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const double wave = 0.5 * std::sin(2 * M_PI * kD2 * i / kSampleRate);
    left[static_cast<std::size_t>(i)] = static_cast<float>(0.1 + wave);
    right[static_cast<std::size_t>(i)] = static_cast<float>(-0.1 + wave);
  }
  DcBlocker blocker;
  for (int at = 0; at < kFrames; at += 1000)
    blocker.Apply(left.data() + at, right.data() + at, std::min(1000, kFrames - at));
  for (const std::vector<float>* channel : {&left, &right}) {
    double sum = 0, peak = 0;
    for (int i = kFrom; i < kFrames; ++i) {
      sum += (*channel)[static_cast<std::size_t>(i)];
      peak =
          std::max(peak, std::fabs(static_cast<double>((*channel)[static_cast<std::size_t>(i)])));
    }
    EXPECT_LT(std::fabs(sum / (kFrames - kFrom)), 1e-4);
    EXPECT_NEAR(Decibels(peak / 0.5), 0.0, 0.1);
  }
}

TEST(Limiter, TurnsALoudWaveDownSmoothlyAndCutsNothing) {
  // A sine at twice full scale: every sample comes out below the ceiling,
  // as the sample that went in a look-ahead earlier times a gain that
  // moves slowly; a clipper would change it within each crest.
  constexpr int kFrames = kSampleRate / 2;
  std::vector<float> left(kFrames), right(kFrames), in(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    const double envelope = i < kFrames / 4 ? 0.2 : 2.0;  // quiet, then loud at once
    in[static_cast<std::size_t>(i)] =
        static_cast<float>(envelope * std::sin(2 * M_PI * 110 * i / kSampleRate));
  }
  left = in;
  right = in;
  Limiter limiter;
  for (int at = 0; at < kFrames; at += 300)
    limiter.Apply(left.data() + at, right.data() + at, std::min(300, kFrames - at));
  double lastGain = 1;
  int last = Limiter::kLookAhead;
  for (int i = Limiter::kLookAhead; i < kFrames; ++i) {
    const float x = in[static_cast<std::size_t>(i - Limiter::kLookAhead)];
    const float y = left[static_cast<std::size_t>(i)];
    ASSERT_LE(std::fabs(y), kCeiling + 1e-6f) << i;
    EXPECT_EQ(y, right[static_cast<std::size_t>(i)]);
    if (std::fabs(x) < 0.05f) continue;  // the gain is only seen where there is sound
    const double gain = y / x;
    ASSERT_GT(gain, 0) << i;
    ASSERT_LE(gain, 1 + 1e-6) << i;
    // At most a hundredth per sample: the whole way down takes the look-ahead.
    ASSERT_LT(std::fabs(gain - lastGain), 0.01 * (i - last)) << i;
    lastGain = gain;
    last = i;
  }
  // The quiet part goes through untouched; the loud part is turned down to
  // about the ceiling.
  EXPECT_NEAR(left[kFrames / 8] / in[kFrames / 8 - Limiter::kLookAhead], 1.0, 1e-6);
  EXPECT_NEAR(lastGain, kCeiling / 2.0, 0.01);
}

}  // namespace
}  // namespace zd::sound

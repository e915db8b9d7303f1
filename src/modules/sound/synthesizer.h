// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The synthesizer seam: notes on and off, and rendered samples. FluidSynth
// with a General MIDI sound font plays a nylon-string guitar behind it;
// the player and the exports see only this interface.
#pragma once

#include <memory>
#include <string>

namespace zd::sound {

inline constexpr int kSampleRate = 44100;
// General MIDI program 25, "Acoustic Guitar (nylon)", counted from 0.
inline constexpr int kNylonGuitar = 24;

class Synthesizer {
 public:
  virtual ~Synthesizer() = default;
  virtual void NoteOn(int key) = 0;
  virtual void NoteOff(int key) = 0;
  // Every sounding note stops at once (pause, a jump to another fingering).
  virtual void AllNotesOff() = 0;
  // Writes the next `frames` samples of each channel (not added to them).
  virtual void Render(float* left, float* right, int frames) = 0;
};

// The sound font to play with: TimGM6mb.sf2 (Debian timgm6mb-soundfont) in
// the usual sound font folders, else the system's default-GM.sf2; "" when
// neither is there.
std::string FindSoundFont();

// The level the synthesizer plays at, live and into a WAV file alike: a
// gain that brings a melody to about -4 dBFS, and a limiter that holds the
// loudest chords below kCeiling, so that nothing ever clips.
inline constexpr double kGain = 2.0;       // FluidSynth's own is 0.2
inline constexpr float kCeiling = 0.891f;  // -1 dBFS
inline constexpr double kRelease = 0.25;   // seconds back to the full gain

// Holds the two channels below kCeiling without cutting a wave: the sound
// goes out kLookAhead samples late, so that the gain can ramp down before
// a loud peak arrives, and comes back slowly after it.
class Limiter {
 public:
  static constexpr int kLookAhead = 128;  // about 3 ms
  explicit Limiter(int sampleRate = kSampleRate);
  void Apply(float* left, float* right, int frames);

 private:
  double gain_ = 1.0;
  double recovery_;  // part of the way back to 1 per sample
  // The last kLookAhead samples and the gain each of them allows, in a ring.
  float delayedLeft_[kLookAhead] = {};
  float delayedRight_[kLookAhead] = {};
  double allowed_[kLookAhead];
  int at_ = 0;
};

// Takes away the constant part of the sound. The loops of TimGM6mb's nylon
// guitar samples, the part a held note repeats, sit off the zero line (C4
// by 1.5 %, E3 by 2 % of full scale); FluidSynth plays them as they are,
// and a song's WAV had a mean of 0.006 of full scale, which it must not
// carry. A first-order high-pass at kLowestPassed,
// far below the guitar's lowest string (D2 at 73 Hz in Drop D, which loses
// less than 0.1 dB), for each channel.
class DcBlocker {
 public:
  static constexpr double kLowestPassed = 10.0;  // Hz, the corner
  explicit DcBlocker(int sampleRate = kSampleRate);
  void Apply(float* left, float* right, int frames);

 private:
  struct Channel {
    double in = 0;   // the last sample that came in
    double out = 0;  // the last that went out
  };
  void Apply(Channel& channel, float* samples, int frames) const;
  double pole_;
  Channel left_, right_;
};

// FluidSynth with the sound font and the nylon guitar on channel 1, without
// reverb and chorus, at the level above, without a constant part. nullptr, with the reason in *why,
// when the font cannot be loaded. FluidSynth's own messages are kept off
// the terminal.
std::unique_ptr<Synthesizer> OpenFluidSynth(const std::string& soundFont, std::string* why);

}  // namespace zd::sound

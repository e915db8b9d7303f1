// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song as timed notes: which fingering sounds at which sample, at a
// tempo that may change while it plays, with the rests as silence and a
// tied note held on. The audio thread pulls samples
// (Render); the screen moves, pauses and reads the position. Positions
// are kept in quarter notes, so that a tempo change keeps the place.
//
// The two threads share no lock: a sound device's thread that waits for
// the screen's drops out. The screen leaves its wishes (tempo, pause, a
// jump) in atomic words the audio thread reads at the start of each block;
// the audio thread publishes where it stands in words the screen reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "modules/sound/synthesizer.h"
#include "music/song_music.h"
#include "music/timeline.h"

namespace zd::sound {

class Player {
 public:
  Player(const music::Music& music, double quartersPerMinute, int sampleRate = kSampleRate);

  // The next `frames` samples: the song's notes are played on `synth` at
  // their exact sample, and the synthesizer renders into left and right.
  // Paused or at the end, only what still rings is rendered. With synth
  // null the song moves on in silence and left and right may be null.
  // One thread renders (the audio device's); it never waits for another.
  void Render(Synthesizer* synth, float* left, float* right, int frames);

  // The screen's side, from one other thread; each takes effect with the
  // next block rendered, and Now() shows it at once.
  void TogglePause();
  // Plays from the start of fingering `index` (0-based, clamped); what
  // sounds stops first.
  void Seek(int index);
  void SetTempo(double quartersPerMinute);

  struct Position {
    int index = 0;           // the fingering playing (0-based); count when ended
    int count = 0;           // fingerings in the song
    double elapsed = 0;      // seconds played at the current tempo
    double total = 0;        // seconds of the whole song at the current tempo
    double toNextChord = 0;  // seconds until the next fingering starts
    double tempo = 0;
    bool paused = false;
    bool ended = false;
  };
  Position Now() const;
  // Samples until the last fingering has ended, at the current tempo; on
  // the rendering thread (or before rendering starts).
  long FramesToEnd() const;

 private:
  // A jump the screen asks for: numbered, so that each is taken once.
  struct alignas(8) Jump {  // whole words, so that every compiler swaps it without a lock
    std::uint32_t number = 0;
    std::int32_t index = 0;  // kRestart: from the start, after the song has ended
  };
  static constexpr std::int32_t kRestart = -1;

  // The fingering's whole step (its silences included) in quarters.
  double LengthInQuarters(int index) const;
  // Samples from `played` quarters of a step to `to` quarters of it.
  int FramesTo(double to, double played, double tempo) const;
  // Samples left of fingering `index` once `played` quarters of it are.
  int FramesLeft(int index, double played, double tempo) const;
  // Where in the step of the current fingering its notes begin and end.
  double NotesOnAt() const;
  double NotesOffAt() const;
  void Silence(Synthesizer* synth);
  // The screen's wishes, taken at the start of a block.
  void TakeWishes();
  void Publish();
  // Where the audio thread stood when it last published.
  void Published(int& index, double& inChord) const;

  const std::vector<music::Chord> chords_;
  const std::vector<music::Step> steps_;
  std::vector<double> startQuarters_;  // where each fingering starts; one more for the end
  const int sampleRate_;

  // Written by the screen only.
  std::atomic<double> tempo_;
  std::atomic<bool> paused_{false};
  std::atomic<Jump> jump_{Jump{}};
  std::uint32_t jumpsAsked_ = 0;

  // Written by the audio thread only. The place is a pair of words, so it
  // goes out under a sequence number (odd while it is being written): the
  // screen reads again in the rare case it met a write; the writer never waits.
  std::atomic<std::uint32_t> placeVersion_{0};
  std::atomic<int> placeIndex_{0};
  std::atomic<double> placeInChord_{0};
  std::atomic<std::uint32_t> jumpsDone_{0};
  static_assert(std::atomic<double>::is_always_lock_free);
  static_assert(std::atomic<Jump>::is_always_lock_free);

  // The audio thread's own.
  int index_ = 0;
  double inChord_ = 0;        // quarters played of the current fingering
  bool sounding_ = false;     // the current fingering's notes are on
  bool released_ = false;     // they have ended; its rests go on
  std::vector<int> holding_;  // keys held on from the fingering before (a tie)
  bool silence_ = false;      // all notes must stop before the next sample
  bool pausedBefore_ = false;
  std::uint32_t jumpsTaken_ = 0;
};

// The whole song from the start at a tempo, rendered offline block by
// block: the last fingering is followed by `tail` seconds of its ringing
// out. Blocks are interleaved stereo samples.
class SongRendering {
 public:
  static constexpr int kBlock = 4096;  // frames
  SongRendering(Synthesizer& synth, const music::Music& music, double quartersPerMinute,
                double tail = 1.0, int sampleRate = kSampleRate);
  // All frames the rendering will give, known before it starts.
  long TotalFrames() const { return total_; }
  // The next block; empty once all frames are given.
  const std::vector<float>& Next();

 private:
  Synthesizer& synth_;
  Player player_;
  long songFrames_ = 0;
  long total_ = 0;
  long given_ = 0;
  std::vector<float> left_, right_, block_;
};

// The whole rendering at once (for short songs and tests).
std::vector<float> RenderSong(Synthesizer& synth, const music::Music& music,
                              double quartersPerMinute, double tail = 1.0,
                              int sampleRate = kSampleRate);

}  // namespace zd::sound

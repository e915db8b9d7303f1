// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Playing a song's fingerings in time.
#include "modules/sound/player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zd::sound {

// Turns a song into timed note commands and samples, for a live device or for a file. The caller
// of Render owns the place in the song. Pause, jumps and tempo reach it through atomics: the first
// two are taken at the start of a block, where the tempo is read too, and the new place is
// published at the end. Now reads that published place, or the target of a jump not yet played.
// SongRendering drives a player of its own in blocks, first to the song's end and then through the
// tail.
Player::Player(const music::Music& music, double quartersPerMinute, int sampleRate)
    : chords_(music.chords),
      steps_(music::StepsOf(music)),
      sampleRate_(sampleRate),
      tempo_(quartersPerMinute) {
  double at = 0;
  for (const music::Step& step : steps_) {
    startQuarters_.push_back(at);
    at += music::UnitsInQuarters(step.Length());
  }
  // One entry more than there are steps: lengths of 1 and 2 quarters give 0, 1, 3. The last is the
  // song's length, and the place Now uses once the song has ended.
  startQuarters_.push_back(at);
}

double Player::LengthInQuarters(int index) const {
  return music::UnitsInQuarters(steps_[static_cast<std::size_t>(index)].Length());
}

double Player::NotesOnAt() const {
  // Reads the current step, so index_ must be below the number of chords; Render asks only while
  // playing.
  return music::UnitsInQuarters(steps_[static_cast<std::size_t>(index_)].lead);
}

double Player::NotesOffAt() const {
  const music::Step& step = steps_[static_cast<std::size_t>(index_)];
  return music::UnitsInQuarters(step.lead + step.sound);
}

int Player::FramesTo(double to, double played, double tempo) const {
  const double framesPerQuarter = sampleRate_ * 60.0 / tempo;
  const double left = (to - played) * framesPerQuarter;
  // Rounded up to whole frames; the small allowance keeps a rounding error such as 11025.0000001
  // from costing an extra frame. At least 1 is returned, since a boundary 0 frames away would keep
  // Render's loop from moving on.
  return std::max(1, static_cast<int>(std::ceil(left - 1e-6)));
}

int Player::FramesLeft(int index, double played, double tempo) const {
  return FramesTo(LengthInQuarters(index), played, tempo);
}

long Player::FramesToEnd() const {
  const int count = static_cast<int>(chords_.size());
  const double tempo = tempo_.load(std::memory_order_relaxed);
  long frames = 0;
  // Each fingering is rounded up by itself, as in Render, so the sum matches the frames really
  // played. Rounding the whole length once could come out shorter. It reads the place without a
  // lock, so no other thread may be rendering.
  for (int k = index_; k < count; ++k) frames += FramesLeft(k, k == index_ ? inChord_ : 0, tempo);
  return frames;
}

void Player::Silence(Synthesizer* synth) {
  if (synth) synth->AllNotesOff();
  sounding_ = false;
  silence_ = false;
  // Nothing is held any more: the next notes are all struck.
  holding_.clear();
}

void Player::TakeWishes() {
  const Jump jump = jump_.load(std::memory_order_acquire);
  // Jumps are told apart by number and not by target, so a second jump to the same fingering
  // starts it again.
  if (jump.number != jumpsTaken_) {
    jumpsTaken_ = jump.number;
    index_ = jump.index == kRestart ? 0 : jump.index;
    inChord_ = 0;
    released_ = false;
    // After the end nothing is held that would have to stop.
    if (jump.index != kRestart) silence_ = true;
  }
  const bool paused = paused_.load(std::memory_order_relaxed);
  // Only the change into pause silences. The place within the fingering is kept, so after the
  // pause its notes are struck again for what is left, unless they had already been released.
  if (paused && !pausedBefore_) silence_ = true;
  pausedBefore_ = paused;
}

void Player::Publish() {
  const std::uint32_t version = placeVersion_.load(std::memory_order_relaxed);
  // The version is odd while the place is being written and even once it is whole, for instance 4,
  // 5, 6. This relies on a single thread publishing.
  placeVersion_.store(version + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  placeIndex_.store(index_, std::memory_order_relaxed);
  placeInChord_.store(inChord_, std::memory_order_relaxed);
  placeVersion_.store(version + 2, std::memory_order_release);
  // After the place: a screen that sees the jump taken sees where it led.
  jumpsDone_.store(jumpsTaken_, std::memory_order_release);
}

void Player::Published(int& index, double& inChord) const {
  for (;;) {
    const std::uint32_t before = placeVersion_.load(std::memory_order_acquire);
    index = placeIndex_.load(std::memory_order_relaxed);
    inChord = placeInChord_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    // A place counts only if the version was even and did not change meanwhile; otherwise index
    // and position could come from two different blocks, so both are read again.
    if (before % 2 == 0 && placeVersion_.load(std::memory_order_relaxed) == before) return;
  }
}

void Player::Render(Synthesizer* synth, float* left, float* right, int frames) {
  TakeWishes();
  // Read once, so that all frame counts within a block rest on the same tempo; a change is heard
  // from the next block on.
  const double tempo = tempo_.load(std::memory_order_relaxed);
  const int count = static_cast<int>(chords_.size());
  int done = 0;
  while (done < frames) {
    if (silence_) Silence(synth);
    int n = frames - done;
    // When paused or past the end, no time passes in the song, but the block is still filled, so
    // released notes can ring out.
    const bool playing = !pausedBefore_ && index_ < count;
    int toEnd = 0;
    int toBoundary = 0;
    bool endsNotes = false;
    if (playing) {
      const music::Step& step = steps_[static_cast<std::size_t>(index_)];
      // True during the silence that leads in a fingering; its notes are struck on a later pass of
      // the loop.
      const bool waiting = !sounding_ && !released_ && inChord_ < NotesOnAt() - 1e-9;
      if (!sounding_ && !released_ && !waiting) {
        if (synth) {
          for (const int key : step.starts) synth->NoteOn(key);
          // Held on from the fingering before; struck anew after a jump
          // or a pause took them away.
          for (const int key : step.held) {
            if (std::find(holding_.begin(), holding_.end(), key) == holding_.end())
              synth->NoteOn(key);
          }
        }
        holding_.clear();
        sounding_ = true;
      }
      toEnd = FramesLeft(index_, inChord_, tempo);
      toBoundary = toEnd;
      if (waiting) {
        toBoundary = std::min(toEnd, FramesTo(NotesOnAt(), inChord_, tempo));
      } else if (sounding_ && step.rest > 0) {
        toBoundary = std::min(toEnd, FramesTo(NotesOffAt(), inChord_, tempo));
      }
      // Noted before the place moves on: at the end of a lead-in nothing sounds yet, so reaching
      // that boundary must not release notes.
      endsNotes = sounding_;
      // The block is cut at the boundary, so notes start and stop on their exact frame even in the
      // middle of a block.
      n = std::min(n, toBoundary);
      // The place is kept in quarters, so a tempo change does not shift it. At 120 per minute and
      // 44100 frames per second, 11025 frames add 0.5.
      inChord_ += n / (sampleRate_ * 60.0 / tempo);
    }
    if (synth && left && right)
      synth->Render(left + done, right + done, n);
    else if (left && right) {
      std::memset(left + done, 0, sizeof(float) * static_cast<std::size_t>(n));
      std::memset(right + done, 0, sizeof(float) * static_cast<std::size_t>(n));
    }
    done += n;
    if (playing && n == toBoundary && endsNotes) {
      const music::Step& step = steps_[static_cast<std::size_t>(index_)];
      if (synth) {
        for (const int key : step.stops) synth->NoteOff(key);
      }
      // The tied ones sound on into the next fingering.
      holding_.clear();
      // What is sounding but not stopped is remembered, so that the next fingering does not strike
      // it again.
      for (const music::Note& note : chords_[static_cast<std::size_t>(index_)].notes) {
        if (std::find(step.stops.begin(), step.stops.end(), note.soundingKey) == step.stops.end())
          holding_.push_back(note.soundingKey);
      }
      sounding_ = false;
      released_ = true;
    }
    // Without a closing rest both boundaries coincide, and the notes are released and the
    // fingering left in the same pass.
    if (playing && n == toEnd) {
      ++index_;
      inChord_ = 0;
      released_ = false;
    }
  }
  Publish();
}

void Player::TogglePause() {
  // Unlike Seek(0), the restart mark does not cut off the last notes still ringing.
  if (Now().ended) {
    // At the end, continuing means from the start.
    jump_.store(Jump{++jumpsAsked_, kRestart}, std::memory_order_release);
    paused_.store(false, std::memory_order_relaxed);
    return;
  }
  paused_.store(!paused_.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void Player::Seek(int index) {
  const int count = static_cast<int>(chords_.size());
  // The inner max keeps the range valid for an empty song, where the target is 0.
  const int to = std::clamp(index, 0, std::max(count - 1, 0));
  jump_.store(Jump{++jumpsAsked_, to}, std::memory_order_release);
}

void Player::SetTempo(double quartersPerMinute) {
  tempo_.store(quartersPerMinute, std::memory_order_relaxed);
}

Player::Position Player::Now() const {
  Position p;
  p.count = static_cast<int>(chords_.size());
  int index = 0;
  double inChord = 0;
  const Jump jump = jump_.load(std::memory_order_relaxed);
  // Until Render has taken the jump, the published place is still the old one and would make the
  // screen flicker back.
  if (jump.number != jumpsDone_.load(std::memory_order_acquire)) {
    // Asked for and not yet played: the screen shows where it leads.
    index = jump.index == kRestart ? 0 : jump.index;
  } else {
    Published(index, inChord);
  }
  p.index = index;
  p.tempo = tempo_.load(std::memory_order_relaxed);
  p.paused = paused_.load(std::memory_order_relaxed);
  p.ended = index >= p.count;
  const double secondsPerQuarter = 60.0 / p.tempo;
  // Elapsed time is worked out from quarters at the present tempo, not measured: 3 quarters at 120
  // per minute are 1.5 seconds, and a new tempo changes the figure at once.
  const double at =
      startQuarters_[static_cast<std::size_t>(std::min(index, p.count))] + (p.ended ? 0 : inChord);
  p.elapsed = at * secondsPerQuarter;
  p.total = startQuarters_.back() * secondsPerQuarter;
  p.toNextChord = p.ended ? 0 : (LengthInQuarters(index) - inChord) * secondsPerQuarter;
  return p;
}

SongRendering::SongRendering(Synthesizer& synth, const music::Music& music,
                             double quartersPerMinute, double tail, int sampleRate)
    : synth_(synth), player_(music, quartersPerMinute, sampleRate), left_(kBlock), right_(kBlock) {
  songFrames_ = player_.FramesToEnd();
  // The tail is given in seconds; it is rendered after the last fingering, while the notes die
  // away.
  total_ = songFrames_ + static_cast<long>(tail * sampleRate);
}

const std::vector<float>& SongRendering::Next() {
  // The tail starts exactly where the song ends.
  const long upTo = given_ < songFrames_ ? songFrames_ : total_;
  // The song's last block is shortened to end on the song's last frame, and the tail's on the last
  // frame of all, so the blocks add up to exactly total_.
  const int frames = static_cast<int>(std::min<long>(kBlock, upTo - given_));
  block_.resize(2 * static_cast<std::size_t>(std::max(frames, 0)));
  // An empty block is the sign that everything has been given; further calls keep returning it.
  if (frames <= 0) return block_;
  player_.Render(&synth_, left_.data(), right_.data(), frames);
  for (int i = 0; i < frames; ++i) {
    block_[2 * static_cast<std::size_t>(i)] = left_[static_cast<std::size_t>(i)];
    block_[2 * static_cast<std::size_t>(i) + 1] = right_[static_cast<std::size_t>(i)];
  }
  given_ += frames;
  return block_;
}

std::vector<float> RenderSong(Synthesizer& synth, const music::Music& music,
                              double quartersPerMinute, double tail, int sampleRate) {
  SongRendering rendering(synth, music, quartersPerMinute, tail, sampleRate);
  std::vector<float> out;
  // The whole recording is held in memory, two floats a frame: ten seconds at 44100 take 882,000
  // of them.
  out.reserve(2 * static_cast<std::size_t>(rendering.TotalFrames()));
  for (;;) {
    const std::vector<float>& block = rendering.Next();
    if (block.empty()) break;
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

}  // namespace zd::sound

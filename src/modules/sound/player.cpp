// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Playing a song's fingerings in time.
#include "modules/sound/player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zd::sound {

Player::Player(const music::Music& music, double quartersPerMinute, int sampleRate)
    : chords_(music.chords), sampleRate_(sampleRate), tempo_(quartersPerMinute) {
  double at = 0;
  for (const music::Chord& chord : chords_) {
    startQuarters_.push_back(at);
    at += music::Quarters(chord.value);
  }
  startQuarters_.push_back(at);
}

double Player::LengthInQuarters(int index) const {
  return music::Quarters(chords_[static_cast<std::size_t>(index)].value);
}

int Player::FramesLeft(int index, double played) const {
  const double framesPerQuarter = sampleRate_ * 60.0 / tempo_;
  const double left = (LengthInQuarters(index) - played) * framesPerQuarter;
  return std::max(1, static_cast<int>(std::ceil(left - 1e-6)));
}

long Player::FramesToEnd() const {
  std::lock_guard lock(mutex_);
  const int count = static_cast<int>(chords_.size());
  long frames = 0;
  for (int k = index_; k < count; ++k) frames += FramesLeft(k, k == index_ ? inChord_ : 0);
  return frames;
}

void Player::Silence(Synthesizer* synth) {
  if (synth) synth->AllNotesOff();
  sounding_ = false;
  silence_ = false;
}

void Player::Render(Synthesizer* synth, float* left, float* right, int frames) {
  std::lock_guard lock(mutex_);
  const int count = static_cast<int>(chords_.size());
  int done = 0;
  while (done < frames) {
    if (silence_) Silence(synth);
    int n = frames - done;
    const bool playing = !paused_ && index_ < count;
    int toEnd = 0;
    if (playing) {
      if (!sounding_) {
        if (synth) {
          for (const music::Note& note : chords_[static_cast<std::size_t>(index_)].notes) {
            synth->NoteOn(note.soundingKey);
          }
        }
        sounding_ = true;
      }
      toEnd = FramesLeft(index_, inChord_);
      n = std::min(n, toEnd);
      inChord_ += n / (sampleRate_ * 60.0 / tempo_);
    }
    if (synth && left && right)
      synth->Render(left + done, right + done, n);
    else if (left && right) {
      std::memset(left + done, 0, sizeof(float) * static_cast<std::size_t>(n));
      std::memset(right + done, 0, sizeof(float) * static_cast<std::size_t>(n));
    }
    done += n;
    if (playing && n == toEnd) {
      if (synth) {
        for (const music::Note& note : chords_[static_cast<std::size_t>(index_)].notes) {
          synth->NoteOff(note.soundingKey);
        }
      }
      sounding_ = false;
      ++index_;
      inChord_ = 0;
    }
  }
}

void Player::TogglePause() {
  std::lock_guard lock(mutex_);
  const int count = static_cast<int>(chords_.size());
  if (index_ >= count) {
    // At the end, continuing means from the start.
    index_ = 0;
    inChord_ = 0;
    paused_ = false;
    return;
  }
  paused_ = !paused_;
  if (paused_) silence_ = true;
}

void Player::Seek(int index) {
  std::lock_guard lock(mutex_);
  const int count = static_cast<int>(chords_.size());
  index_ = std::clamp(index, 0, std::max(count - 1, 0));
  inChord_ = 0;
  silence_ = true;
}

void Player::SetTempo(double quartersPerMinute) {
  std::lock_guard lock(mutex_);
  tempo_ = quartersPerMinute;
}

Player::Position Player::Now() const {
  std::lock_guard lock(mutex_);
  Position p;
  p.count = static_cast<int>(chords_.size());
  p.index = index_;
  p.tempo = tempo_;
  p.paused = paused_;
  p.ended = index_ >= p.count;
  const double secondsPerQuarter = 60.0 / tempo_;
  const double at = startQuarters_[static_cast<std::size_t>(std::min(index_, p.count))] +
                    (p.ended ? 0 : inChord_);
  p.elapsed = at * secondsPerQuarter;
  p.total = startQuarters_.back() * secondsPerQuarter;
  p.toNextChord = p.ended ? 0 : (LengthInQuarters(index_) - inChord_) * secondsPerQuarter;
  return p;
}

SongRendering::SongRendering(Synthesizer& synth, const music::Music& music,
                             double quartersPerMinute, double tail, int sampleRate)
    : synth_(synth), player_(music, quartersPerMinute, sampleRate), left_(kBlock), right_(kBlock) {
  songFrames_ = player_.FramesToEnd();
  total_ = songFrames_ + static_cast<long>(tail * sampleRate);
}

const std::vector<float>& SongRendering::Next() {
  // The tail starts exactly where the song ends.
  const long upTo = given_ < songFrames_ ? songFrames_ : total_;
  const int frames = static_cast<int>(std::min<long>(kBlock, upTo - given_));
  block_.resize(2 * static_cast<std::size_t>(std::max(frames, 0)));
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
  out.reserve(2 * static_cast<std::size_t>(rendering.TotalFrames()));
  for (;;) {
    const std::vector<float>& block = rendering.Next();
    if (block.empty()) break;
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

}  // namespace zd::sound

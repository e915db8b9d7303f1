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
      const double framesPerQuarter = sampleRate_ * 60.0 / tempo_;
      const double framesLeft = (LengthInQuarters(index_) - inChord_) * framesPerQuarter;
      toEnd = std::max(1, static_cast<int>(std::ceil(framesLeft - 1e-6)));
      n = std::min(n, toEnd);
      inChord_ += n / framesPerQuarter;
    }
    if (synth && left && right) synth->Render(left + done, right + done, n);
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

std::vector<float> RenderSong(Synthesizer& synth, const music::Music& music,
                              double quartersPerMinute, double tail, int sampleRate) {
  Player player(music, quartersPerMinute, sampleRate);
  constexpr int kBlock = 1024;
  std::vector<float> left(kBlock), right(kBlock), out;
  const auto append = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      out.push_back(left[static_cast<std::size_t>(i)]);
      out.push_back(right[static_cast<std::size_t>(i)]);
    }
  };
  while (!player.Now().ended) {
    player.Render(&synth, left.data(), right.data(), kBlock);
    append(kBlock);
  }
  int ring = static_cast<int>(tail * sampleRate);
  while (ring > 0) {
    const int frames = std::min(ring, kBlock);
    player.Render(&synth, left.data(), right.data(), frames);
    append(frames);
    ring -= frames;
  }
  return out;
}

}  // namespace zd::sound

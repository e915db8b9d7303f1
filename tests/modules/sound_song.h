// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Songs for the sound tests, as chords built from staff positions and
// signs, and a synthesizer that records what it is told instead of playing.
#pragma once

#include <ostream>
#include <vector>

#include "modules/sound/synthesizer.h"
#include "music/song_music.h"
#include "store/additions.h"

namespace zd::sound::testing {

struct Written {
  std::vector<int> positions;
  std::vector<std::string> signs;  // one per position; " " when left out
  std::string duration;
};

// With the additions of `zus`, the lines of an additions file.
inline music::Music MusicFrom(const std::vector<Written>& fingerings, const std::string& zus) {
  std::vector<FingeringEntry> table(fingerings.size() + 2);
  for (std::size_t k = 0; k < fingerings.size(); ++k) {
    FingeringEntry& e = table[k + 1];
    for (std::size_t i = 0; i < fingerings[k].positions.size(); ++i) {
      e.position[i] = fingerings[k].positions[i];
      e.sign[i] = i < fingerings[k].signs.size() ? fingerings[k].signs[i] : " ";
    }
    e.durationText = fingerings[k].duration;
  }
  return music::MusicOf(table, static_cast<int>(fingerings.size()), ParseAdditions(zus).additions);
}

inline music::Music MusicFrom(const std::vector<Written>& fingerings) {
  return MusicFrom(fingerings, "");
}

// Sounding pitches (Hz) of the written positions used below.
inline constexpr double kC3 = 130.81;    // position 21, written C4
inline constexpr double kFis3 = 185.00;  // position 18 with "#", written Fis4
inline constexpr double kA3 = 220.00;    // position 16, written A4
inline constexpr double kE4 = 329.63;    // position 12, written E5
inline constexpr double kB4 = 493.88;    // position 8, written H5
inline constexpr double kF5 = 698.46;    // position 4, written F6

struct SynthEvent {
  long frame;
  bool on;  // false: off; an all-notes-off has key -1
  int key;
  bool operator==(const SynthEvent&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const SynthEvent& e) {
    return out << "{" << e.frame << (e.on ? " on " : " off ") << e.key << "}";
  }
};

class RecordingSynth : public Synthesizer {
 public:
  void NoteOn(int key) override { events.push_back({frame, true, key}); }
  void NoteOff(int key) override { events.push_back({frame, false, key}); }
  void AllNotesOff() override { events.push_back({frame, false, -1}); }
  void Render(float* left, float* right, int frames) override {
    for (int i = 0; i < frames; ++i) left[i] = right[i] = 0;
    frame += frames;
  }
  long frame = 0;
  std::vector<SynthEvent> events;
};

}  // namespace zd::sound::testing

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// WAV and MIDI bytes of a song.
#include "modules/sound/export.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "modules/sound/player.h"
#include "modules/sound/synthesizer.h"
#include "music/additions_music.h"
#include "music/timeline.h"
#include "platform/errors.h"
#include "store/record_files.h"

namespace zd::sound {
namespace {

// Builds the bytes of WAV and MIDI files by appending numbers to strings, low byte first for WAV
// and high byte first for MIDI. A WAV file is rendered and appended block by block behind a header
// that already states the final size, so the frame count must be known beforehand and kept to
// exactly. A MIDI track is built whole in memory, since its length stands in front of it.
void Little(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void Big(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A MIDI variable-length quantity.
void Variable(std::string& out, uint32_t value) {
  // Five groups of 7 bits hold any 32-bit value. They are gathered lowest first and written
  // highest first, with the top bit set on all but the last: 480 becomes 0x83 0x60, and 0 still
  // gives one byte.
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(static_cast<char>(groups[--n] | 0x80));
  out.push_back(static_cast<char>(groups[0]));
}

// The time signature event's data: beats, the beat unit as a power of
// two, MIDI clocks (24 to the quarter) per metronome click, a click on
// each beat (a dotted quarter in 6/8), and eight 32nds to the quarter.
std::string TimeSignature(const Metre& metre) {
  // The smallest power that reaches the beat unit: 8 gives 3.
  int power = 0;
  while ((1 << power) < metre.beatUnit) ++power;
  // Multiplied before dividing, so that the dotted quarter of 6/8 comes to 36 clocks and not a
  // rounded 24.
  const int clocks = music::BeatUnits(metre) * 24 / (music::kWholeUnits / 4);
  return std::string{static_cast<char>(metre.beats), static_cast<char>(power),
                     static_cast<char>(clocks), '\x08'};
}

}  // namespace

std::string WavHeader(long frames, int sampleRate) {
  constexpr int kChannels = 2;
  constexpr int kBytesPerSample = 2;
  // Four bytes a frame, so one second at 44100 gives 176400. Beyond kLongestWav frames the sizes
  // no longer fit in 32 bits.
  const auto dataBytes = static_cast<uint32_t>(frames * kChannels * kBytesPerSample);
  std::string out = "RIFF";
  // This size leaves out the first 8 bytes of the file: 36 more bytes of header, then the samples.
  Little(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Little(out, 16, 4);
  Little(out, 1, 2);  // PCM
  Little(out, kChannels, 2);
  Little(out, static_cast<uint32_t>(sampleRate), 4);
  Little(out, static_cast<uint32_t>(sampleRate * kChannels * kBytesPerSample), 4);
  Little(out, kChannels * kBytesPerSample, 2);
  Little(out, 8 * kBytesPerSample, 2);
  out += "data";
  Little(out, dataBytes, 4);
  return out;
}

std::string PcmBytes(const std::vector<float>& samples) {
  std::string out;
  out.reserve(2 * samples.size());
  for (const float sample : samples) {
    // Without the clipping a loud sample would not fit in 16 bits. 1.5 becomes 32767, and the
    // lowest value written is -32767.
    const float clipped = std::clamp(sample, -1.0f, 1.0f);
    const auto value = static_cast<int16_t>(std::lround(clipped * 32767.0f));
    Little(out, static_cast<uint16_t>(value), 2);
  }
  return out;
}

std::string WavBytes(const std::vector<float>& samples, int sampleRate) {
  return WavHeader(static_cast<long>(samples.size() / 2), sampleRate) + PcmBytes(samples);
}

bool FitsInWav(const music::Music& music, double quartersPerMinute) {
  // The added kSampleRate frames are one second of ringing out.
  return Player(music, quartersPerMinute).FramesToEnd() + kSampleRate <= kLongestWav;
}

bool WriteWavFile(const std::string& homeDirectory, const std::string& path, Synthesizer& synth,
                  const music::Music& music, double quartersPerMinute,
                  const std::function<bool()>& keepGoing) {
  SongRendering rendering(synth, music, quartersPerMinute);
  // Thrown before the writer exists, so that a song too long never touches the file.
  if (rendering.TotalFrames() > kLongestWav) throw RunTimeError{61};
  WholeFileWriter file(homeDirectory, path);
  file.Append(WavHeader(rendering.TotalFrames(), kSampleRate));
  for (;;) {
    if (!keepGoing()) return false;
    // The reference is to the rendering's own buffer, which the next call overwrites; the block
    // must be appended before that.
    const std::vector<float>& block = rendering.Next();
    if (block.empty()) break;
    file.Append(PcmBytes(block));
  }
  // A stop during the last block is caught here, before Commit puts the file in place.
  if (!keepGoing()) return false;
  file.Commit();
  return true;
}

std::string MidiBytes(const std::string& songName, const music::Music& music,
                      double quartersPerMinute) {
  constexpr double kLargestTempo = 0xFFFFFF;  // microseconds per quarter in 3 bytes
  const double microseconds = 60'000'000.0 / quartersPerMinute;
  // At 120 quarters per minute this is 1. At 2 per minute a quarter lasts 30,000,000 microseconds,
  // too many for 3 bytes, so stretch is 2, the tempo 15,000,000, and every length in ticks is
  // doubled. The tempo must be above zero.
  const int stretch = static_cast<int>(std::ceil(microseconds / kLargestTempo));
  const auto tempo = static_cast<uint32_t>(std::lround(microseconds / stretch));

  std::string track;
  const auto meta = [&](uint8_t type, const std::string& data) {
    Variable(track, 0);
    track.push_back(static_cast<char>(0xFF));
    track.push_back(static_cast<char>(type));
    Variable(track, static_cast<uint32_t>(data.size()));
    track += data;
  };
  meta(0x03, songName);
  std::string tempoBytes;
  Big(tempoBytes, tempo, 3);
  meta(0x51, tempoBytes);
  meta(0x58, TimeSignature(music.metre));
  // Sharps as positive, flats as negative numbers; major.
  if (music.keyFifths != 0) meta(0x59, std::string{static_cast<char>(music.keyFifths), '\0'});
  Variable(track, 0);
  track.push_back(static_cast<char>(0xC0));
  track.push_back(static_cast<char>(kNylonGuitar));

  constexpr int kVelocity = 100;
  uint32_t pending = 0;  // ticks since the last event
  const auto ticks = [&](int units) {
    // A quarter is kWholeUnits / 4 units and comes to 480 ticks. The bracket is an integer
    // division, so kWholeUnits must divide 1920 or lengths would be cut short.
    return static_cast<uint32_t>(units * (4 * kTicksPerQuarter / music::kWholeUnits) * stretch);
  };
  for (const music::Step& step : music::StepsOf(music)) {
    pending += ticks(step.lead);
    for (const int key : step.starts) {
      Variable(track, pending);
      // Only the first key of a chord carries the time gone by; the others follow with 0 and so
      // sound together. A step without keys leaves its length in pending for the next event.
      pending = 0;
      track.push_back(static_cast<char>(0x90));
      track.push_back(static_cast<char>(key));
      track.push_back(static_cast<char>(kVelocity));
    }
    pending += ticks(step.sound);
    for (const int key : step.stops) {
      Variable(track, pending);
      pending = 0;
      track.push_back(static_cast<char>(0x80));
      track.push_back(static_cast<char>(key));
      track.push_back(0);
    }
    pending += ticks(step.rest);
  }
  Variable(track, pending);
  // The length is given because the literal contains a zero byte, at which the string would
  // otherwise end.
  track += std::string("\xFF\x2F\x00", 3);

  std::string out = "MThd";
  Big(out, 6, 4);
  Big(out, 0, 2);  // format 0
  Big(out, 1, 2);  // one track
  Big(out, kTicksPerQuarter, 2);
  out += "MTrk";
  Big(out, static_cast<uint32_t>(track.size()), 4);
  return out + track;
}

}  // namespace zd::sound

// The song as files: a WAV recording of the synthesizer and a standard
// MIDI file.
#pragma once

#include <string>
#include <vector>

#include "modules/common/music.h"

namespace zd::sound {

// A WAV file, 16-bit PCM, stereo, of interleaved samples (clipped to -1..1).
std::string WavBytes(const std::vector<float>& samples, int sampleRate);

// Ticks per quarter note in the MIDI files written here.
inline constexpr int kTicksPerQuarter = 480;

// A standard MIDI file, format 0, one track: the song's name, the tempo,
// 4/4, the nylon guitar, then every fingering's notes on at its start and
// off at its end, on channel 1. A tempo below what the tempo field can
// hold (about 3.6 quarters per minute) is written as a faster tempo with
// every length stretched alike, so that the file still sounds as long.
std::string MidiBytes(const std::string& songName, const music::Music& music,
                      double quartersPerMinute);

}  // namespace zd::sound

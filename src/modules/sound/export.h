// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song as files: a WAV recording of the synthesizer and a standard
// MIDI file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modules/sound/synthesizer.h"
#include "music/song_music.h"

namespace zd::sound {

// The header of a WAV file, 16-bit PCM, stereo, of `frames` frames.
std::string WavHeader(long frames, int sampleRate);
// Interleaved samples as 16-bit PCM (clipped to -1..1).
std::string PcmBytes(const std::vector<float>& samples);
// A whole WAV file of interleaved samples.
std::string WavBytes(const std::vector<float>& samples, int sampleRate);

// The longest song a WAV file can hold (its sizes are 32-bit), in frames.
inline constexpr long kLongestWav = (0xFFFFFFFFL - 36) / 4;

// Whether the song at a tempo, with its ringing out, fits in a WAV file
// (some six and a half hours).
bool FitsInWav(const music::Music& music, double quartersPerMinute);
inline constexpr const char* kTooLongForWav = "zu lang für eine WAV-Datei";

// Renders the song at a tempo into a WAV file at `path` (an export beside
// the songs of `homeDirectory`, WholeFileWriter), block by block, so that
// even the longest song needs little memory. A song too long for WAV
// throws RunTimeError 61 (the file would overflow); nothing is left.
// `keepGoing` is asked before every block and before the file takes the
// path's place: false stops, leaves nothing and returns false.
bool WriteWavFile(
    const std::string& homeDirectory, const std::string& path, Synthesizer& synth,
    const music::Music& music, double quartersPerMinute,
    const std::function<bool()>& keepGoing = [] { return true; });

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

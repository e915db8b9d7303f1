// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A piece of music as it comes out of a file from elsewhere (MusicXML,
// MIDI), before it becomes a song: the notes of one part and staff with
// their onsets and lengths, and what the song's additions can hold of the
// rest (metre, key, upbeat). Times are counted in ticks of 1/192 of a whole
// note, which holds every value a song can: 1/1 to 1/32, dotted, triplets.
#pragma once

#include <string>
#include <vector>

#include "music/song_music.h"

namespace zd::import {

inline constexpr int kTicksPerWhole = 192;

// One note: where it starts and how long it sounds, its pitch as written on
// the guitar's staff (an octave above the sound), the string it was given
// (1..6, 0 none).
struct ImportedNote {
  long long start = 0;
  long long length = 0;
  music::WrittenPitch written;
  int string = 0;
  // The number of the song's fingering this note came from, where the file
  // says so (our own export does); 0 where it does not.
  int fingering = 0;
};

struct ImportedScore {
  std::string title;
  int beats = 4;
  int beatType = 4;
  int fifths = 0;
  long long upbeat = 0;  // ticks of a first bar shorter than the metre; 0 none
  std::vector<ImportedNote> notes;
  // The song's additions as our own export carries them, verbatim.
  std::string additions;
  // The tuning the file gives its strings, open strings from string 1 to 6
  // (sounding MIDI keys), and its capo; empty where it gives none.
  std::vector<int> openStrings;
  int capo = 0;
  double tempo = 0;  // quarter notes per minute, 0 where the file gives none
  // One German line per kind of change the reading had to make.
  std::vector<std::string> changes;
};

// The choices of the command line: which part, staff and channel (1-based,
// 0: the program chooses).
struct ImportChoice {
  int part = 0;
  int staff = 0;
  int channel = 0;
};

// The outcome of reading a file: the score, or a German line saying why
// there is none.
struct ReadResult {
  bool ok = false;
  ImportedScore score;
  std::string error;
};

}  // namespace zd::import

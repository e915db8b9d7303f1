// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song as a guitarist reads it: a string and a fret for every note and
// the name of every chord, worked out once for the screen, the page and
// MusicXML, so that the three show the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "music/chord_names.h"
#include "music/fretboard.h"
#include "music/song_music.h"

namespace zd::score {

struct SongTab {
  tab::TuningChoice choice;
  std::vector<tab::ChordPlaces> places;                 // one per chord of the song
  std::vector<std::optional<chords::ChordName>> names;  // one per chord
  bool anyName = false;
  bool anyMark = false;  // a note of the song could not be placed
};

SongTab TabOf(const music::Music& music, const tab::TuningChoice& choice);

// Why a note has no place, for the info line (UTF-8); empty for a placed one.
std::string_view MarkText(tab::Mark mark);

// What the info line says of a fingering's notes without a place (UTF-8):
// the first of them by name and why, and how many more there are; empty
// where every note has its place.
std::string MarkNotice(const music::Chord& chord, const tab::ChordPlaces& places);

// The capo as the page and MusicXML name it: "Kapodaster im 2. Bund".
std::string CapoLine(int capo);

// The sounding pitch of a MIDI key as LilyPond and MusicXML spell an open
// string: a step with a sharp where one is needed, octave as in C4 = 60.
music::WrittenPitch PitchOfKey(int key);

}  // namespace zd::score

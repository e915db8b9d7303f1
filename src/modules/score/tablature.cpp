// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Strings, frets and chord names for the whole song.
#include "modules/score/tablature.h"

namespace zd::score {

// Works out places and names for the whole song, then words the notes that found no place. Places
// and names run parallel to music.chords, so one index means the same chord in all three. A single
// unplaced note sets anyMark for the whole song, which gives every system of the tablature its
// sign row. New notes or another tuning need a fresh TabOf, since the result is not updated in
// place.
SongTab TabOf(const music::Music& music, const tab::TuningChoice& choice) {
  SongTab tab;
  tab.choice = choice;
  tab.places = tab::PlaceSong(music.chords, choice);
  tab.names = chords::NamesOfSong(music);
  for (std::size_t i = 0; i < music.chords.size(); ++i) {
    tab.anyName = tab.anyName || tab.names[i].has_value();
    for (const tab::Place& place : tab.places[i]) {
      tab.anyMark = tab.anyMark || place.mark != tab::Mark::Placed;
    }
  }
  return tab;
}

std::string_view MarkText(tab::Mark mark) {
  switch (mark) {
    case tab::Mark::BelowRange:
      return "zu tief für diese Stimmung";
    case tab::Mark::AboveRange:
      return "zu hoch für das Griffbrett";
    case tab::Mark::NoRoom:
      return "nicht mit den anderen Tönen greifbar";
    default:
      return "";
  }
}

std::string MarkNotice(const music::Chord& chord, const tab::ChordPlaces& places) {
  std::string notice;
  int more = 0;
  // Notes and places pair up by index; the shorter list ends the loop. Three unplaced notes give
  // the first one's text and " (+2)".
  for (std::size_t k = 0; k < chord.notes.size() && k < places.size(); ++k) {
    if (places[k].mark == tab::Mark::Placed) continue;
    if (notice.empty()) {
      notice = music::NoteName(chord.notes[k].pitch) + " " + std::string(MarkText(places[k].mark));
    } else {
      ++more;
    }
  }
  if (more > 0) notice += " (+" + std::to_string(more) + ")";
  return notice;
}

std::string CapoLine(int capo) {
  return "Kapodaster im " + std::to_string(capo) + ". Bund";
}

music::WrittenPitch PitchOfKey(int key) {
  static constexpr char kSteps[] = "CCDDEFFGGAAB";
  static constexpr int kAlters[] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
  const int pitchClass = ((key % 12) + 12) % 12;
  // Key 61 has pitch class 1, so C with alter 1, and octave 61 / 12 - 1 = 4.
  return {kSteps[pitchClass], kAlters[pitchClass], key / 12 - 1};
}

}  // namespace zd::score

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The name of the chord a fingering sounds, as a guitarist's chord chart
// writes it above the music: "C", "Am", "G7", "Fism7", "B", "H7", "C/E".
//
// The root and the bass note are named as everywhere in this program, in
// German and as the fingering writes them: H for the B natural, B for the
// B flat, "is" for a sharp and "es" for a flat (Fis, Cis, Es, As, Des); the
// note written as Gis in the fingering gives "Gis", the one written As
// gives "As". The kind follows the root in the signs German chord charts
// take over from the international ones: m, 7, maj7, m7, dim, aug, sus2,
// sus4, 6, m6, 9, add9 and 5 for the power chord. A bass that is not the
// root follows after a slash.
//
// Where one set of notes reads as two chords (C E G A is C6 and Am7), the
// reading whose root is the lowest note wins (C6 over C, Am7 over A); where
// neither has its root there, the kind that comes first in the list above
// wins (Am7/E, not C6/E). An augmented chord always has its root in the
// bass, since its notes read alike from every one of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "music/song_music.h"

namespace zd::chords {

enum class Kind {
  Major,
  Minor,
  Seventh,
  MajorSeventh,
  MinorSeventh,
  Diminished,
  Augmented,
  Suspended2,
  Suspended4,
  Sixth,
  MinorSixth,
  Ninth,
  AddNine,
  Power,
};

// What follows the root: "", "m", "7", "maj7", ...
std::string_view Suffix(Kind kind);

struct ChordName {
  music::WrittenPitch root;  // as written in the fingering
  Kind kind = Kind::Major;
  music::WrittenPitch bass;  // the lowest note; the same as root in root position
  bool slash = false;        // the bass is not the root
  std::string text;          // "C", "Am7", "C/E", "Fism", "B7"
};

// The chord of a fingering of two or more different pitch classes whose
// set is one of the kinds above, in any octave and order, doubled notes
// counted once; the seventh and ninth chords also without their fifth, as
// they are mostly played on the guitar. Nothing for any other fingering.
std::optional<ChordName> NameOf(const music::Chord& chord);

}  // namespace zd::chords

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The song as a score on the text screen: fingerings left to right on a
// treble staff, wrapped into systems, a screen of systems at a time.
//
// A text row holds two staff positions: a line (odd positions) and the
// space below it. A note on a line is a dot on it (0x07), a note in the
// space below a lower half block (0xDC), so a reader sees it sit under the
// line; where the terminal shows ASCII only they are "*" and "o" (the line
// drawn through a star still leaves a star; a small o sits low, under the
// line, and is a note head at a glance). The five staff lines
// are always shown; ledger rows as far as the song needs them. Above each
// system stand the fingering numbers, below it the note values.
//
// The bars are those of the page (measures.h): a fingering that reaches
// over a bar line is drawn before it with its number and value, and again
// after it with a tie sign "~" before each head and under them: it sounds
// on. Sharps, flats and naturals ("n") stand where the page has them.
//
// Where the song has chords with a name (chord_names.h, for the whole
// song), rows above the numbers hold the names, each whole: from its slot's
// column over the following ones that have no name of their own; a name
// that would run into the one before it goes to a second row (a third where
// that too is taken).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "music/measures.h"
#include "music/song_music.h"
#include "screenkit/kit.h"

namespace zd::score {

// The score's part of the screen.
inline constexpr int kScoreTop = 3;
inline constexpr int kScoreBottom = 21;
inline constexpr int kSlotWidth = 5;  // accidental, head, shifted head, one more, gap
inline constexpr int kBarWidth = 2;   // the bar line and a gap
inline constexpr int kFirstSlotCol = 6;

inline constexpr int kPaperColour = Attr(Fore::Black, Back::LightGrey);
inline constexpr int kCursorColour =
    Attr(Fore::White, Back::Black);  // also plain against reverse video

inline constexpr uint8_t kLineHead = 0x07;
inline constexpr uint8_t kSpaceHead = 0xDC;
// The lines of a staff or a tablature and the bar lines across them.
inline constexpr uint8_t kStaffLine = 0xC4;  // ─
// The glyph of a bar line on its first, last or a middle line; `end` is the
// double line that closes the song.
inline constexpr uint8_t BarGlyph(bool first, bool last, bool end) {
  return first  ? (end ? 0xD2 : 0xC2)   // ╥ ┬
         : last ? (end ? 0xD0 : 0xC1)   // ╨ ┴
                : (end ? 0xD7 : 0xC5);  // ╫ ┼
}

inline constexpr uint8_t kAsciiLineHead = '*';
inline constexpr uint8_t kAsciiSpaceHead = 'o';
inline constexpr uint8_t kNaturalSign = 'n';
inline constexpr uint8_t kTieSign = '~';

// Where one fingering stands: its part before a bar line it reaches over.
struct Slot {
  int system = 0;  // 0-based over the whole song
  int col = 0;     // first column of its slot
  bool barAfter = false;
  std::vector<music::Shown> accidentals;  // per note of the chord
  std::string name;                       // the chord's name, whole (CP437), or empty
  int nameRow = 0;                        // its row among the name rows, from 0
  int nameCol = 0;                        // its first column
};

// A part of a fingering as drawn: the fingering itself or, after a bar
// line, its tied-over rest.
struct Drawn {
  int chord = 0;
  int system = 0;
  int col = 0;
  bool barAfter = false;
  bool tiedIn = false;
};

struct ScoreLayout {
  int topLine = 11;      // the odd staff position of a system's first row
  int bottomLine = 19;   // and of its last
  int nameRows = 0;      // rows for chord names above the numbers
  int systemHeight = 0;  // name row, number row, the staff rows, value row
  int systemsPerScreen = 1;
  int bottom = kScoreBottom;  // the score's last row
  int systemCount = 0;
  std::vector<Slot> slots;   // one per chord of the song, in order
  std::vector<Drawn> drawn;  // every part drawn, in order
  // Systems and chords on the screen that shows chord `index`.
  int ScreenOf(int index) const {
    return slots[static_cast<std::size_t>(index)].system / systemsPerScreen;
  }
  int ScreenCount() const { return (systemCount + systemsPerScreen - 1) / systemsPerScreen; }
  // The first chord on a screen.
  int FirstOnScreen(int screen) const;
  // The row of a staff line position (odd) within system `system` of its screen.
  int RowOf(int system, int linePosition) const;
  int SystemTop(int system) const {
    return kScoreTop + (system % systemsPerScreen) * (systemHeight + 1);
  }
  int NumberRow(int system) const { return SystemTop(system) + nameRows; }
  // How many systems of `height` rows fit between kScoreTop and `bottom`,
  // with a blank row between two.
  static int SystemsFitting(int height, int bottom) {
    return height <= 0 ? 1 : std::max(1, (bottom - kScoreTop + 2) / (height + 1));
  }
};

// Places every chord: bar lines every four quarters, a chord over one
// drawn on both sides of it, a system ending where the next part and its
// bar line no longer fit. The score takes the rows from kScoreTop to
// `bottom`.
ScoreLayout LayOut(const music::Music& music, int bottom = kScoreBottom);

// A part drawn on a screen, in drawing order. The first part of each
// system carries the last column its lines reach (the end of the system's
// last part and its bar line); the others carry 0.
struct PartOnScreen {
  std::size_t index = 0;  // into ScoreLayout::drawn
  int linesEnd = 0;
};
// The parts of screen `screen`: what the staff and the tablature both walk.
std::vector<PartOnScreen> PartsOnScreen(const ScoreLayout& layout, int screen);

// The cursor's colour over a part's slot, every row of its system.
void MarkCursor(Kit& kit, const ScoreLayout& layout, const Drawn& part);

// Draws the screen that shows chord `cursor`, the cursor on it. Returns the
// screen's number.
int DrawScore(Kit& kit, const ScoreLayout& layout, const music::Music& music, int cursor);

// The chord whose slot covers a cell of the screen that shows `cursor`,
// -1 for none.
int ChordAt(const ScoreLayout& layout, int cursor, int row, int col);

}  // namespace zd::score

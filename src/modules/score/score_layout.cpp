// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Placing and drawing the score.
#include "modules/score/score_layout.h"

#include <algorithm>
#include <string>

#include "music/chord_names.h"
#include "platform/cp437.h"

namespace zd::score {
namespace {

// Positions count downwards: 11, 13, 15, 17 and 19 are the five lines, so a loop over the staff
// steps by 2 and moves one text row each time.
constexpr int kStaffTop = 11;
constexpr int kStaffBottom = 19;
constexpr int kGLine = 17;  // the treble clef circles the G line

constexpr uint8_t kClef = 0x15;  // §, the nearest shape the code page has

// The line whose text row a position shares: 13 and 14 both give 13. Positions must not be
// negative, as an odd negative number leaves -1 here and would pass for a space.
int LineOf(int position) {
  return position % 2 == 1 ? position : position - 1;
}

std::string ValueText(const music::NoteValue& value) {
  // A fingering without a duration counts as a quarter; the star says so.
  return "1/" + std::to_string(value.denominator) + (value.given ? "" : "*");
}

class Painter {
 public:
  Painter(Kit& kit, const ScoreLayout& layout) : screen_(kit.platform().screen), layout_(layout) {}

  void Put(int row, int col, uint8_t ch) {
    Cell cell = screen_.Get(row, col);
    cell.ch = ch;
    screen_.Put(row, col, cell);
  }
  // One byte fills one column, so the text must already be CP437. Nothing is cut here; LayOut has
  // shortened the names.
  void Text(int row, int col, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      Put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]));
  }

  // The staff of one system from column 1 to `lastCol`, with clef, the
  // octave sign and (first system only) the time.
  void Staff(int system, int lastCol, bool first) {
    // The lines go first, since clef and time replace single cells of them. All these signs stand
    // left of kFirstSlotCol, where no slot begins.
    for (int p = kStaffTop; p <= kStaffBottom; p += 2) {
      const int row = layout_.RowOf(system, p);
      for (int c = 1; c <= lastCol; ++c) Put(row, c, kStaffLine);
    }
    Put(layout_.RowOf(system, kGLine), 2, kClef);
    Put(layout_.SystemTop(system) + layout_.systemHeight - 1, 2, '8');
    if (first) {
      Put(layout_.RowOf(system, 13), 4, '4');
      Put(layout_.RowOf(system, kGLine), 4, '4');
    }
  }

  // Only the five staff lines get a glyph. They lie in neighbouring rows, so the bar has no holes,
  // and ledger rows stay free of it.
  void Bar(int system, int col, bool end) {
    for (int p = kStaffTop; p <= kStaffBottom; p += 2) {
      Put(layout_.RowOf(system, p), col, BarGlyph(p == kStaffTop, p == kStaffBottom, end));
    }
  }

  // A chord's part: the fingering with its number, value and accidentals,
  // or (tiedIn) what of it rings on after a bar line, its heads tied.
  void Chord(int system, int col, const music::Chord& chord,
             const std::vector<music::Shown>& accidentals, bool tiedIn) {
    const int top = layout_.SystemTop(system);
    if (!tiedIn) {
      Text(layout_.NumberRow(system), col, std::to_string(chord.number));
      Text(top + layout_.systemHeight - 1, col, ValueText(chord.value));
    } else {
      Put(top + layout_.systemHeight - 1, col, kTieSign);
    }
    // Ledger lines first, the heads go over them.
    int highest = kStaffTop;
    int lowest = kStaffBottom;
    for (const music::Note& note : chord.notes) {
      highest = std::min(highest, note.position % 2 == 1 ? note.position : note.position + 1);
      lowest = std::max(lowest, LineOf(note.position));
    }
    for (int p = kStaffTop - 2; p >= highest; p -= 2)
      Text(layout_.RowOf(system, p), col + 1, "\xC4\xC4\xC4");
    for (int p = kStaffBottom + 2; p <= lowest; p += 2)
      Text(layout_.RowOf(system, p), col + 1, "\xC4\xC4\xC4");
    for (std::size_t k = 0; k < chord.notes.size(); ++k) {
      const music::Note& note = chord.notes[k];
      const int line = LineOf(note.position);
      const int row = layout_.RowOf(system, line);
      const bool onLine = note.position == line;
      // A line note and the space note below it share a row: the space
      // note moves one column right, its sign one column left.
      const bool shared = std::any_of(
          chord.notes.begin(), chord.notes.end(),
          [&](const music::Note& n) { return n.position == (onLine ? line + 1 : line); });
      const bool shifted = !onLine && shared;
      const bool ascii = screen_.AsciiOnly();
      const uint8_t head =
          onLine ? (ascii ? kAsciiLineHead : kLineHead) : (ascii ? kAsciiSpaceHead : kSpaceHead);
      Put(row, col + (shifted ? 3 : 2), head);
      const music::Shown shown = k < accidentals.size() ? accidentals[k] : music::Shown::kNone;
      const uint8_t sign = tiedIn                            ? kTieSign
                           : shown == music::Shown::kSharp   ? '#'
                           : shown == music::Shown::kFlat    ? 'b'
                           : shown == music::Shown::kNatural ? kNaturalSign
                                                             : 0;
      if (sign != 0) Put(row, col + (shifted ? 0 : 1), sign);
    }
  }

 private:
  Screen& screen_;
  const ScoreLayout& layout_;
};

// Every name whole, from its slot's column (moved left where it would run
// past the screen's edge) over the columns after it, in the first name row
// where it starts a blank after the name before it; so a name takes the room
// of the following slots without a name, and where the next name follows
// too soon, that one goes to a second row. Taken in the order of their
// columns, this needs no more rows than names stand over one another.
void PlaceNames(ScoreLayout& layout, const std::vector<std::string>& names) {
  std::vector<int> rowEnd;  // the last column taken on each name row of the system
  int system = -1;
  for (std::size_t i = 0; i < layout.slots.size(); ++i) {
    Slot& slot = layout.slots[i];
    if (slot.system != system) {
      system = slot.system;
      rowEnd.clear();
    }
    if (names[i].empty()) continue;
    const int start =
        std::max(1, std::min(slot.col, Screen::kCols - static_cast<int>(names[i].size()) + 1));
    std::size_t row = 0;
    while (row < rowEnd.size() && rowEnd[row] + 1 >= start) ++row;
    if (row >= rowEnd.size()) rowEnd.resize(row + 1, 0);
    rowEnd[row] = start + static_cast<int>(names[i].size()) - 1;
    slot.name = names[i];
    slot.nameRow = static_cast<int>(row);
    slot.nameCol = start;
    layout.nameRows = std::max(layout.nameRows, static_cast<int>(rowEnd.size()));
  }
}

}  // namespace

// The search takes the first chord on this screen or a later one, as a screen may hold nothing but
// a tied-over part, which has no slot. Past the last chord it gives the last index, and -1 for a
// song without slots.
int ScoreLayout::FirstOnScreen(int screen) const {
  const auto at = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) {
    return s.system / systemsPerScreen >= screen;
  });
  return at == slots.end() ? static_cast<int>(slots.size()) - 1
                           : static_cast<int>(at - slots.begin());
}

// The staff starts one row below the numbers. With topLine 11, position 19 lies (19 - 11) / 2 = 4
// rows below the first line.
int ScoreLayout::RowOf(int system, int linePosition) const {
  return NumberRow(system) + 1 + (linePosition - topLine) / 2;
}

ScoreLayout LayOut(const music::Music& music, int bottom) {
  ScoreLayout layout;
  layout.bottom = bottom;
  for (const music::Chord& chord : music.chords) {
    for (const music::Note& note : chord.notes) {
      layout.topLine = std::min(layout.topLine, LineOf(note.position));
      layout.bottomLine = std::max(layout.bottomLine, LineOf(note.position));
    }
  }
  const std::vector<music::Measure> measures = music::MeasuresOf(music);
  std::vector<std::string> names;
  for (const auto& name : chords::NamesOfSong(music, measures)) {
    names.push_back(name ? Cp437(name->text) : "");
  }

  int system = 0;
  int col = kFirstSlotCol;
  const auto place = [&](int chord, bool barAfter, bool tiedIn) {
    const int width = kSlotWidth + (barAfter ? kBarWidth : 0);
    if (col + width - 1 > Screen::kCols && col > kFirstSlotCol) {
      ++system;
      col = kFirstSlotCol;
    }
    layout.drawn.push_back({chord, system, col, barAfter, tiedIn});
    col += width;
  };
  for (const music::Measure& measure : measures) {
    // The bar line follows the measure's last fingering, not a rest.
    std::size_t last = 0;
    for (std::size_t p = 0; p < measure.pieces.size(); ++p) {
      if (measure.pieces[p].chord >= 0) last = p;
    }
    for (std::size_t p = 0; p < measure.pieces.size(); ++p) {
      const music::Piece& piece = measure.pieces[p];
      if (piece.chord < 0) continue;
      place(piece.chord, p == last, piece.tiedIn);
      if (!piece.tiedIn) {
        const Drawn& d = layout.drawn.back();
        layout.slots.push_back({d.system, d.col, d.barAfter, piece.accidentals, ""});
      }
    }
  }
  layout.systemCount = layout.slots.empty() ? 0 : system + 1;
  PlaceNames(layout, names);
  layout.systemHeight = layout.nameRows + (layout.bottomLine - layout.topLine) / 2 + 3;
  layout.systemsPerScreen = ScoreLayout::SystemsFitting(layout.systemHeight, bottom);
  return layout;
}

// Relies on drawn being sorted by system: earlier screens are skipped and the first part of a
// later one ends the walk.
std::vector<PartOnScreen> PartsOnScreen(const ScoreLayout& layout, int screen) {
  std::vector<PartOnScreen> parts;
  int lastSystem = -1;
  for (std::size_t i = 0; i < layout.drawn.size(); ++i) {
    const Drawn& part = layout.drawn[i];
    if (part.system / layout.systemsPerScreen < screen) continue;
    if (part.system / layout.systemsPerScreen > screen) break;
    int linesEnd = 0;
    if (part.system != lastSystem) {
      // Each step overwrites linesEnd, so the system's last part decides. If that stands at 13
      // with a bar line, the lines reach 13 + 4 + 2 = 19.
      for (std::size_t j = i; j < layout.drawn.size() && layout.drawn[j].system == part.system;
           ++j) {
        linesEnd =
            layout.drawn[j].col + kSlotWidth - 1 + (layout.drawn[j].barAfter ? kBarWidth : 0);
      }
      linesEnd = std::min(linesEnd, Screen::kCols);
      lastSystem = part.system;
    }
    parts.push_back({i, linesEnd});
  }
  return parts;
}

// Changes colours only, so it must run after the characters are drawn. The slot's last column, the
// gap, keeps the paper colour.
void MarkCursor(Kit& kit, const ScoreLayout& layout, const Drawn& part) {
  Screen& screen = kit.platform().screen;
  const int top = layout.SystemTop(part.system);
  for (int row = top; row < top + layout.systemHeight; ++row) {
    for (int c = part.col; c < part.col + kSlotWidth - 1; ++c) {
      Cell cell = screen.Get(row, c);
      cell.attr = static_cast<uint8_t>(kCursorColour);
      screen.Put(row, c, cell);
    }
  }
}

int DrawScore(Kit& kit, const ScoreLayout& layout, const music::Music& music, int cursor) {
  Painter paint(kit, layout);
  for (int row = kScoreTop; row <= layout.bottom; ++row) {
    kit.Print(row, 1, std::string(Screen::kCols, ' '), kPaperColour);
  }
  if (layout.slots.empty()) return 0;
  const int screen = layout.ScreenOf(cursor);
  for (const PartOnScreen& on : PartsOnScreen(layout, screen)) {
    const Drawn& part = layout.drawn[on.index];
    if (on.linesEnd != 0) paint.Staff(part.system, on.linesEnd, part.system == 0);
    const Slot& slot = layout.slots[static_cast<std::size_t>(part.chord)];
    if (!part.tiedIn) {
      paint.Text(layout.SystemTop(part.system) + slot.nameRow, slot.nameCol, slot.name);
    }
    paint.Chord(part.system, part.col, music.chords[static_cast<std::size_t>(part.chord)],
                slot.accidentals, part.tiedIn);
    if (part.barAfter) {
      paint.Bar(part.system, part.col + kSlotWidth, on.index + 1 == layout.drawn.size());
    }
    if (part.chord == cursor) MarkCursor(kit, layout, part);
  }
  return screen;
}

// A click on a tied-over part finds its chord too. Unlike MarkCursor this counts the gap column as
// part of the slot; the columns of a bar line belong to no chord.
int ChordAt(const ScoreLayout& layout, int cursor, int row, int col) {
  if (layout.slots.empty()) return -1;
  const int screen = layout.ScreenOf(cursor);
  for (const Drawn& part : layout.drawn) {
    if (part.system / layout.systemsPerScreen != screen) continue;
    const int top = layout.SystemTop(part.system);
    if (row >= top && row < top + layout.systemHeight && col >= part.col &&
        col < part.col + kSlotWidth) {
      return part.chord;
    }
  }
  return -1;
}

}  // namespace zd::score

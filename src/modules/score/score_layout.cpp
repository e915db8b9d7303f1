// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Placing and drawing the score.
#include "modules/score/score_layout.h"

#include <algorithm>
#include <string>

#include "music/chord_names.h"
#include "platform/cp437.h"
#include "store/additions.h"

namespace zd::score {
namespace {

constexpr int kStaffTop = 11;
constexpr int kStaffBottom = 19;
constexpr int kGLine = 17;  // the treble clef circles the G line

constexpr uint8_t kClef = 0x15;  // §, the nearest shape the code page has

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
  void Text(int row, int col, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      Put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]));
  }

  // The staff of one system from column 1 to `lastCol`, with clef, the
  // octave sign and (first system only) the time.
  void Staff(int system, int lastCol, bool first, const music::Music& music) {
    for (int p = kStaffTop; p <= kStaffBottom; p += 2) {
      const int row = layout_.RowOf(system, p);
      for (int c = 1; c <= lastCol; ++c) Put(row, c, kStaffLine);
    }
    Put(layout_.RowOf(system, kGLine), 2, kClef);
    Put(layout_.SystemTop(system) + layout_.systemHeight - 1, 2, '8');
    if (first) {
      // The metre's two numbers, one above the other (12 takes two columns).
      Text(layout_.RowOf(system, 13), 4, std::to_string(music.metre.beats));
      Text(layout_.RowOf(system, kGLine), 4, std::to_string(music.metre.beatUnit));
    }
    // The key signature at the start of every line, as the additions write
    // it ("1#", "3b"), over the clef.
    if (music.keyFifths != 0) Text(layout_.NumberRow(system), 2, KeySignatureText(music.keyFifths));
  }

  void Bar(int system, int col, bool end) {
    for (int p = kStaffTop; p <= kStaffBottom; p += 2) {
      Put(layout_.RowOf(system, p), col, BarGlyph(p == kStaffTop, p == kStaffBottom, end));
    }
  }

  // A chord's part: the fingering with its number, value and accidentals,
  // or (tiedIn) what of it rings on after a bar line, its heads tied.
  void Chord(int system, int col, const music::Chord& chord,
             const std::vector<music::Shown>& accidentals, bool tiedIn,
             const music::Chord* heldInto) {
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
      // A dotted fingering's dot right of its head; a held one's tie after it.
      const int after = col + (shifted || shared ? 4 : 3);
      if (!tiedIn && chord.dotted) Put(row, after, '.');
      const bool held =
          heldInto != nullptr &&
          std::any_of(heldInto->notes.begin(), heldInto->notes.end(),
                      [&](const music::Note& n) { return n.soundingKey == note.soundingKey; });
      if (held) Put(row, col + 4, kTieSign);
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

int ScoreLayout::FirstOnScreen(int screen) const {
  const auto at = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) {
    return s.system / systemsPerScreen >= screen;
  });
  return at == slots.end() ? static_cast<int>(slots.size()) - 1
                           : static_cast<int>(at - slots.begin());
}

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
  // The next slot's place: on this system, or at the start of the next.
  const auto advance = [&](bool barAfter) {
    const int width = kSlotWidth + (barAfter ? kBarWidth : 0);
    if (col + width - 1 > Screen::kCols && col > kFirstSlotCol) {
      ++system;
      col = kFirstSlotCol;
    }
    const int at = col;
    col += width;
    return at;
  };
  const auto place = [&](int chord, bool barAfter, bool tiedIn) {
    const int at = advance(barAfter);
    layout.drawn.push_back({chord, system, at, barAfter, tiedIn});
  };
  // Only a rest the additions write is drawn, not the one filling the end.
  const auto written = [](const music::Piece& piece) { return piece.chord >= 0 || !piece.filler; };
  for (const music::Measure& measure : measures) {
    // The bar line follows the measure's last fingering or written rest.
    std::size_t last = 0;
    for (std::size_t p = 0; p < measure.pieces.size(); ++p) {
      if (written(measure.pieces[p])) last = p;
    }
    for (std::size_t p = 0; p < measure.pieces.size(); ++p) {
      const music::Piece& piece = measure.pieces[p];
      if (!written(piece)) continue;
      if (piece.chord < 0) {
        const int at = advance(p == last);
        const music::WrittenValue& value = piece.values.front();
        layout.rests.push_back(
            {system, at, p == last,
             "1/" + std::to_string(value.denominator) + (value.dotted ? "." : "")});
        continue;
      }
      place(piece.chord, p == last, piece.tiedIn);
      if (!piece.tiedIn) {
        const Drawn& d = layout.drawn.back();
        layout.slots.push_back({d.system, d.col, d.barAfter, piece.accidentals, ""});
      }
    }
  }
  layout.systemCount = layout.slots.empty() ? 0 : system + 1;
  PlaceNames(layout, names);
  // Triplets get a row of their own over the numbers, for their 3.
  if (std::any_of(music.chords.begin(), music.chords.end(),
                  [](const music::Chord& c) { return c.triplet; })) {
    layout.tupletRow = layout.nameRows;
    ++layout.nameRows;
  }
  layout.systemHeight = layout.nameRows + (layout.bottomLine - layout.topLine) / 2 + 3;
  layout.systemsPerScreen = ScoreLayout::SystemsFitting(layout.systemHeight, bottom);
  return layout;
}

std::vector<PartOnScreen> PartsOnScreen(const ScoreLayout& layout, int screen) {
  std::vector<PartOnScreen> parts;
  int lastSystem = -1;
  for (std::size_t i = 0; i < layout.drawn.size(); ++i) {
    const Drawn& part = layout.drawn[i];
    if (part.system / layout.systemsPerScreen < screen) continue;
    if (part.system / layout.systemsPerScreen > screen) break;
    int linesEnd = 0;
    if (part.system != lastSystem) {
      for (std::size_t j = i; j < layout.drawn.size() && layout.drawn[j].system == part.system;
           ++j) {
        linesEnd =
            layout.drawn[j].col + kSlotWidth - 1 + (layout.drawn[j].barAfter ? kBarWidth : 0);
      }
      // Written rests may stand after the system's last fingering.
      for (const RestSlot& rest : layout.rests) {
        if (rest.system == part.system)
          linesEnd =
              std::max(linesEnd, rest.col + kSlotWidth - 1 + (rest.barAfter ? kBarWidth : 0));
      }
      linesEnd = std::min(linesEnd, Screen::kCols);
      lastSystem = part.system;
    }
    parts.push_back({i, linesEnd});
  }
  return parts;
}

bool RestEndsSong(const ScoreLayout& layout, std::size_t r) {
  if (r + 1 != layout.rests.size() || layout.drawn.empty()) return false;
  const RestSlot& rest = layout.rests[r];
  const Drawn& lastPart = layout.drawn.back();
  return rest.system > lastPart.system ||
         (rest.system == lastPart.system && rest.col > lastPart.col);
}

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
    if (on.linesEnd != 0) paint.Staff(part.system, on.linesEnd, part.system == 0, music);
    const Slot& slot = layout.slots[static_cast<std::size_t>(part.chord)];
    if (!part.tiedIn) {
      paint.Text(layout.SystemTop(part.system) + slot.nameRow, slot.nameCol, slot.name);
    }
    // A held fingering's tie stands after its last part.
    const std::size_t index = static_cast<std::size_t>(part.chord);
    const bool lastPart =
        on.index + 1 == layout.drawn.size() || layout.drawn[on.index + 1].chord != part.chord;
    const bool holds =
        lastPart && music.chords[index].tiedToNext && index + 1 < music.chords.size();
    paint.Chord(part.system, part.col, music.chords[index], slot.accidentals, part.tiedIn,
                holds ? &music.chords[index + 1] : nullptr);
    if (part.barAfter) {
      paint.Bar(part.system, part.col + kSlotWidth, on.index + 1 == layout.drawn.size());
    }
    if (part.chord == cursor) MarkCursor(kit, layout, part);
  }
  // A triplet group's 3 over its middle fingering, a line over the others.
  if (layout.tupletRow >= 0) {
    for (std::size_t c = 0; c + 2 < music.chords.size(); ++c) {
      if (!music.chords[c].triplet) continue;
      for (std::size_t k = c; k < c + 3; ++k) {
        const Slot& slot = layout.slots[k];
        if (slot.system / layout.systemsPerScreen != screen) continue;
        const int row = layout.SystemTop(slot.system) + layout.tupletRow;
        // From the first head to the last: ┌──, ──3──, ──┐.
        if (k == c) paint.Text(row, slot.col + 2, "\xDA\xC4\xC4");
        if (k == c + 1)
          paint.Text(row, slot.col,
                     "\xC4\xC4"
                     "3"
                     "\xC4\xC4");
        if (k == c + 2) paint.Text(row, slot.col, "\xC4\xC4\xBF");
      }
      c += 2;
    }
  }
  // The written rests of the screen's systems, after their staves.
  for (std::size_t r = 0; r < layout.rests.size(); ++r) {
    const RestSlot& rest = layout.rests[r];
    if (rest.system / layout.systemsPerScreen != screen) continue;
    paint.Put(layout.RowOf(rest.system, 15), rest.col + 2, kRestSign);
    paint.Text(layout.SystemTop(rest.system) + layout.systemHeight - 1, rest.col, rest.value);
    if (rest.barAfter) paint.Bar(rest.system, rest.col + kSlotWidth, RestEndsSong(layout, r));
  }
  return screen;
}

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

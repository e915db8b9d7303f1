// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Laying out and drawing the tablature.
#include "modules/score/tab_view.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"

namespace zd::score {
namespace {

// Paints the song as tablature by taking over the columns and slots of the score's layout and
// changing the rows of a system. LayOutTab sets the system height, and StringRow and MarkRow find
// rows inside it, so the three must change together. DrawTab clears the paper, then goes through
// the parts on the screen, and TabPainter writes characters over the lines already there. The
// chord indexes in the layout also index the music and the tab's places, so all three must come
// from the same song.
constexpr const char* kTabLetters = "TAB";

// The star marks a value that was not given: "1/4*" against "1/4".
std::string ValueText(const music::NoteValue& value) {
  return "1/" + std::to_string(value.denominator) + (value.given ? "" : "*");
}

// Placed would also come out as the no-room sign, so Chord sorts placed notes out before asking.
uint8_t SignOf(tab::Mark mark) {
  return mark == tab::Mark::BelowRange   ? kBelowSign
         : mark == tab::Mark::AboveRange ? kAboveSign
                                         : kNoRoomSign;
}

// A string's open name as the player tunes it, one letter where it fits:
// the highest string small, as guitarists write the thin E.
std::string OpenName(const tab::TuningChoice& choice, int string) {
  const music::WrittenPitch pitch =
      tab::OpenStrings(choice.tuning)[static_cast<std::size_t>(string - 1)];
  std::string name = music::NoteName(pitch);
  // Cut at the octave digit: "E4" becomes "E".
  name = name.substr(0, name.find_first_of("0123456789"));
  if (string == 1) name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name;
}

class TabPainter {
 public:
  TabPainter(Kit& kit, const ScoreLayout& layout, const SongTab& tab)
      : screen_(kit.platform().screen), layout_(layout), tab_(tab) {}

  void Put(int row, int col, uint8_t ch) {
    // Columns off the screen are dropped, but rows are not checked: they must come from the
    // layout.
    if (col < 1 || col > Screen::kCols) return;
    // The cell is read first so that only its character changes and the paper colour stays.
    Cell cell = screen_.Get(row, col);
    cell.ch = ch;
    screen_.Put(row, col, cell);
  }
  void Text(int row, int col, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      Put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]));
  }

  void Lines(int system, int lastCol) {
    for (int s = 1; s <= tab::kStrings; ++s) {
      const int row = StringRow(layout_, system, s);
      for (int c = 1; c <= lastCol; ++c) Put(row, c, kStaffLine);
      // The name and "TAB" overwrite the line characters, so they come after them. Strings 2, 3
      // and 4 take the letters at 0, 1 and 2.
      Text(row, 1, OpenName(tab_.choice, s).substr(0, 1));
      if (s >= 2 && s <= 4) Put(row, 3, static_cast<uint8_t>(kTabLetters[s - 2]));
    }
  }

  void Bar(int system, int col, bool end) {
    for (int s = 1; s <= tab::kStrings; ++s) {
      Put(StringRow(layout_, system, s), col, BarGlyph(s == 1, s == tab::kStrings, end));
    }
  }

  void Chord(int system, int col, int index, const music::Chord& chord, bool tiedIn) {
    const int top = layout_.SystemTop(system);
    const int valueRow = top + layout_.systemHeight - 1;
    const Slot& slot = layout_.slots[static_cast<std::size_t>(index)];
    // The part after a bar line continues the same fingering, so its name, number and value are
    // not repeated.
    if (!tiedIn) {
      Text(top + slot.nameRow, slot.nameCol, slot.name);
      Text(layout_.NumberRow(system), col, std::to_string(chord.number));
      Text(valueRow, col, ValueText(chord.value));
    } else {
      Put(valueRow, col, kTieSign);
    }
    const tab::ChordPlaces& places = tab_.places[static_cast<std::size_t>(index)];
    std::string signs;
    for (const tab::Place& place : places) {
      if (place.mark != tab::Mark::Placed) {
        const auto sign = static_cast<char>(SignOf(place.mark));
        // Each sign stands once per fingering: two notes too low and one too high give "v^".
        if (signs.find(sign) == std::string::npos) signs += sign;
        continue;
      }
      const int row = StringRow(layout_, system, place.string);
      if (tiedIn) Put(row, col, kTieSign);
      // A two-digit fret runs on into the slot's third column.
      Text(row, col + 1, std::to_string(place.fret));
    }
    // MarkRow gives 0 without anyMark, but a sign here means TabOf has set it.
    if (!tiedIn && !signs.empty()) Text(MarkRow(layout_, tab_, system), col, signs);
  }

 private:
  Screen& screen_;
  const ScoreLayout& layout_;
  const SongTab& tab_;
};

}  // namespace

ScoreLayout LayOutTab(const music::Music& music, const SongTab& tab, int bottom) {
  ScoreLayout layout = LayOut(music, bottom);
  // Names, numbers, the strings, the signs, the values.
  layout.systemHeight = layout.nameRows + 1 + tab::kStrings + (tab.anyMark ? 1 : 0) + 1;
  // Counted again because LayOut worked with the score's system height. With one name row and a
  // sign row a system takes 1 + 1 + 6 + 1 + 1 = 10 rows.
  layout.systemsPerScreen = ScoreLayout::SystemsFitting(layout.systemHeight, bottom);
  return layout;
}

int StringRow(const ScoreLayout& layout, int system, int string) {
  return layout.NumberRow(system) + string;
}

int MarkRow(const ScoreLayout& layout, const SongTab& tab, int system) {
  return tab.anyMark ? StringRow(layout, system, tab::kStrings) + 1 : 0;
}

int DrawTab(Kit& kit, const ScoreLayout& layout, const music::Music& music, const SongTab& tab,
            int cursor) {
  TabPainter paint(kit, layout, tab);
  for (int row = kScoreTop; row <= layout.bottom; ++row) {
    kit.Print(row, 1, std::string(Screen::kCols, ' '), kPaperColour);
  }
  // An empty song leaves blank paper, and no chord is looked up.
  if (layout.slots.empty()) return 0;
  const int screen = layout.ScreenOf(cursor);
  for (const PartOnScreen& on : PartsOnScreen(layout, screen)) {
    const Drawn& part = layout.drawn[on.index];
    // The lines go first, as frets, ties and bars replace characters in them.
    if (on.linesEnd != 0) paint.Lines(part.system, on.linesEnd);
    paint.Chord(part.system, part.col, part.chord,
                music.chords[static_cast<std::size_t>(part.chord)], part.tiedIn);
    if (part.barAfter) {
      paint.Bar(part.system, part.col + kSlotWidth, on.index + 1 == layout.drawn.size());
    }
    // A fingering tied over a bar has several parts, and the cursor marks each one shown.
    if (part.chord == cursor) MarkCursor(kit, layout, part);
  }
  return screen;
}

}  // namespace zd::score

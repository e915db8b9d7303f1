// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The score screen's parts for writing a song: the strings shown, the
// string cursor, the range, the key line, the help and the save.
#include "modules/score/score_edit_screen.h"

#include "modules/score/tab_view.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "store/fingering_table.h"

namespace zd::score {
namespace {

constexpr Colour kStringCursorColour(Fore::Yellow, Back::Red);
constexpr Colour kRangeColour(Fore::White, Back::Magenta);
constexpr Colour kKeyLineColour(Fore::Black, Back::Cyan);

// The slot of fingering k that holds the note (the first of equal pitch).
int SlotOf(const FingeringEntry& entry, const music::Note& note) {
  for (int i = 0; i < edit::kNotes; ++i) {
    const auto u = static_cast<std::size_t>(i);
    // Position 0 marks an unused slot and is tested first. The comparison goes by the sounding
    // key, so a note matches whatever its spelling on the staff. With no match the result is -1,
    // which callers must test before they use it as an index.
    if (entry.position[u] != 0 &&
        music::SoundingKey(entry.position[u], entry.sign[u]) == note.soundingKey)
      return i;
  }
  return -1;
}

}  // namespace

// Turns the places, which follow the order of the chord's notes, into strings by the slots of the
// fingering. If the chord's first note sits in slot 3 and is placed on string 2, shown[3] becomes
// 2. A slot without a placed note keeps 0, and a k outside 1..Count() gives 0 for every slot.
edit::Strings ShownStrings(const edit::Song& song, int k, const music::Chord& chord,
                           const tab::ChordPlaces& places) {
  edit::Strings shown{};
  if (k < 1 || k > song.Count()) return shown;
  const FingeringEntry& entry = song.table[static_cast<std::size_t>(k)];
  // Note j and place j belong together; the shorter of the two lists ends the walk.
  for (std::size_t j = 0; j < chord.notes.size() && j < places.size(); ++j) {
    const int slot = SlotOf(entry, chord.notes[j]);
    if (slot >= 0 && places[j].mark == tab::Mark::Placed)
      shown[static_cast<std::size_t>(slot)] = places[j].string;
  }
  return shown;
}

// Recolours cells that are already drawn, so the tablature has to be on the screen buffer first.
// The cursor is the 0-based index into the slots; outside them nothing is marked.
void MarkString(Kit& kit, const ScoreLayout& layout, int cursor, int string) {
  if (cursor < 0 || cursor >= static_cast<int>(layout.slots.size())) return;
  const Slot& slot = layout.slots[static_cast<std::size_t>(cursor)];
  Screen& screen = kit.platform().screen;
  const int row = StringRow(layout, slot.system, string);
  for (int c = slot.col + 1; c <= slot.col + 2; ++c) {
    // The cell is read and put back with only its attribute changed, so the fret number under the
    // cursor stays readable.
    Cell cell = screen.Get(row, c);
    cell.attr = kStringCursorColour.Byte();
    screen.Put(row, c, cell);
  }
}

// Like MarkString, this only recolours, so it has to run after the numbers are drawn. `last` may
// lie beyond the slots, but `first` becomes an index unchecked and must not be negative.
void MarkRange(Kit& kit, const ScoreLayout& layout, int cursor, int first, int last) {
  if (layout.slots.empty()) return;
  const int screenShown = layout.ScreenOf(cursor);
  Screen& screen = kit.platform().screen;
  for (int i = first; i <= last && i < static_cast<int>(layout.slots.size()); ++i) {
    const Slot& slot = layout.slots[static_cast<std::size_t>(i)];
    // A range can reach over several screens. With 3 systems to a screen, system 4 belongs to
    // screen 4 / 3 = 1 and is passed over while screen 0 is shown.
    if (slot.system / layout.systemsPerScreen != screenShown) continue;
    const int row = layout.NumberRow(slot.system);
    // The last column of the slot is left out and keeps its own colour.
    for (int c = slot.col; c < slot.col + kSlotWidth - 1; ++c) {
      Cell cell = screen.Get(row, c);
      cell.attr = kRangeColour.Byte();
      screen.Put(row, c, cell);
    }
  }
}

void DrawKeyLine(Kit& kit, bool tabView) {
  // The keys of the view and the additions' keys; the rest on F1.
  std::string line =
      tabView
          ? " \x18\x19 Saite  0-19 Bund  <> Saite  +- Dauer  . ^T ~ p m Zusatz  ^K Akkord  F1 Hilfe"
          : " c-h Ton  #bn  \x18\x19 ' , Schritt  +- Dauer  . ^T ~ p m Zusatz  ^K Akkord  F1 Hilfe";
  // Filling up to the full width overwrites what the other view's line left in this row; a text
  // longer than the row would be cut here.
  line.resize(static_cast<std::size_t>(Screen::kCols), ' ');
  kit.Print(kKeyLineRow, 1, line, kKeyLineColour);
}

// Runs its own event loop and returns only after Esc. The mouse pointer is hidden while the window
// is drawn and again while it is closed.
void ShowHelp(ModuleApp& app) {
  static const char* const kLines[] = {
      "Beide Ansichten:",
      "  \x1b \x1a Pos1 Ende Bild\x18\x19  Griff wählen    F5 Nummer Enter  zu Griff springen",
      "  Einfg  neuer leerer Griff     F9  Kopie des Griffs    F6  Griff löschen",
      "  +  kürzer (halbe Dauer)       -   länger (doppelte Dauer)",
      "  .  punktiert an/aus   Strg+T  Triole an/aus   ~  Bindung zum nächsten",
      "  p  Pause danach (nochmal: kürzer)   m  Taktart, Vorzeichen, Auftakt",
      "  Strg+K  Akkord nach Namen (C, Am, G7, D/Fis, Hm7b5, F#, Bb ...)",
      "  F7  Bereich ab hier (Umschalt+\x1b \x1a auch)   F8 kopieren",
      "  Strg+X  ausschneiden   Strg+V  einfügen   Strg+U  transponieren",
      "  Alt+Rück  rückgängig   Strg+Y  wiederholen",
      "  T  Noten/Tabulatur   S  Stimmung   F2 PDF  F3 MusicXML  F4 Drucken",
      "  Esc  zurück (bei Änderungen: speichern ?)",
      "Tabulatur:",
      "  \x18 \x19  Saite wählen   0-19  Bund (10-19: zweite Ziffer gleich danach)",
      "  Entf  Ton dieser Saite löschen   < >  Ton auf die Saite darunter/darüber",
      "Noten:",
      "  c d e f g a h  Ton (nächste Oktave)   #  b  n  Vorzeichen des Tons",
      "  \x18 \x19  Ton einen Schritt   '  ,  eine Oktave höher/tiefer",
      "  Entf  Ton löschen   Ziffern Enter  zu Griff springen",
  };
  Kit& kit = app.kit;
  const KitSettings& s = kit.settings;
  kit.MouseHide();
  kit.OpenWindow(1, 2, 23, 78, s.dialogColour, s.dialogFrame, s.dialogShadow);
  kit.Print(1, 30, " Tasten von Grafik ", s.dialogTitleColour);
  // The 19 lines fill rows 2 to 20, and row 22 holds the closing hint. So at most 20 lines fit
  // before the two collide.
  int row = 2;
  for (const char* line : kLines) kit.Print(row++, 4, Cp437(line), s.dialogTextColour);
  kit.Print(22, 4, "Esc schließt die Hilfe"_cp, s.dialogTextColour);
  app.platform.screen.Present();
  kit.MouseShow();
  for (;;) {
    const Kit::Event event = kit.NextEvent();
    if (!event.click && event.key == keys::kEsc) break;
  }
  kit.MouseHide();
  kit.CloseWindow();
  kit.MouseShow();
}

int AskToSave(ModuleApp& app) {
  app.kit.MouseHide();
  const int answer = app.kit.MessageYesNoCancel("Grafik", "Änderungen speichern ?"_cp, "");
  app.kit.MouseShow();
  return answer;
}

namespace {

// The fingerings are those the song file holds, byte for byte.
bool SameFingerings(const ModuleApp& app, const edit::Song& song) {
  // The count is compared first, so a song that only lost its last fingerings is seen as changed
  // too.
  if (song.Count() != app.fingeringCount) return false;
  for (int k = 1; k <= song.Count(); ++k) {
    const auto u = static_cast<std::size_t>(k);
    // Comparing the encoded entries means that only a difference which would reach the file counts
    // as a change.
    if (u >= app.fingeringTable.size() ||
        EncodeEntry(song.table[u]) != EncodeEntry(app.fingeringTable[u]))
      return false;
  }
  return true;
}

}  // namespace

void SaveEditedSong(ModuleApp& app, const edit::Song& song) {
  if (SameFingerings(app, song)) {
    // Only the additions changed: the song file is never rewritten for
    // them, so that its bytes (and the "lied" value) stay as they are.
    app.additions = edit::AdditionsOf(song, app.additions);
    SaveAdditions(app);
    return;
  }
  EnsureFingeringTable(app);
  // A fresh table, so that entries filled by neither loop below are empty and nothing of a longer
  // old song remains.
  std::vector<FingeringEntry> table(static_cast<std::size_t>(kTableEntries));
  int k = 1;
  for (; k <= song.Count() && k <= kLastEntry; ++k)
    table[static_cast<std::size_t>(k)] = song.table[static_cast<std::size_t>(k)];
  // k runs on from the loop above, so the entries from lastEmptyEntry onwards follow the song
  // directly. With 7 fingerings in the song and lastEmptyEntry 6, old entry 6 goes to 8 and 7 to
  // 9. What would land beyond kLastEntry is dropped.
  for (int old = app.lastEmptyEntry; old <= kLastEntry && k <= kLastEntry; ++old, ++k)
    table[static_cast<std::size_t>(k)] = app.fingeringTable[static_cast<std::size_t>(old)];
  // Only now may the old table go, as the loop above still reads from it.
  app.fingeringTable = std::move(table);
  // The additions have to be set before SaveSongNotes, which writes them together with the song.
  app.additions = edit::AdditionsOf(song, app.additions);
  SaveSongNotes(app);
}

}  // namespace zd::score

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the score screen shows and does for the writing of a song: the
// strings the tablature shows the notes on, the string cursor and the
// marked range, the key line, the help screen of every key, and the save
// of the song (the song file as the fingering editor writes it, and the
// additions file) when the user leaves with changes.
#pragma once

#include <string>

#include "modules/common/module.h"
#include "modules/score/score_layout.h"
#include "modules/score/tablature.h"
#include "music/song_writing.h"

namespace zd::score {

inline constexpr int kKeyLineRow = 24;

// The string the tablature shows each note slot of fingering k on.
edit::Strings ShownStrings(const edit::Song& song, int k, const music::Chord& chord,
                           const tab::ChordPlaces& places);

// The string cursor on the fret column of the cursor's fingering.
void MarkString(Kit& kit, const ScoreLayout& layout, int cursor, int string);
// The fingering numbers of the marked range (0-based first..last) that the
// screen showing `cursor` has.
void MarkRange(Kit& kit, const ScoreLayout& layout, int cursor, int first, int last);

// The editing keys of the view, one row under the buttons.
void DrawKeyLine(Kit& kit, bool tabView);

// Every key of the module in a window; Esc closes it.
void ShowHelp(ModuleApp& app);

// "Änderungen speichern ?" with Ja, Nein, Abbruch (Ja first, Enter takes
// it): 1 Ja, 2 Nein, 0 Abbruch.
int AskToSave(ModuleApp& app);

// Writes the song through the store as the fingering editor writes it (the
// fingerings the table holds behind a gap follow the song as the editor
// moves them), then its additions for the new bytes, an unmatched old
// additions file kept aside first (SaveSongNotes). Where only the additions
// changed, only the additions file is written. The folder's lock is the
// module's.
void SaveEditedSong(ModuleApp& app, const edit::Song& song);

}  // namespace zd::score

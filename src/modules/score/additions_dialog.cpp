// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The metre, key and upbeat dialog.
#include "modules/score/additions_dialog.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace zd::score {
namespace {

constexpr Colour kHeadlineColour = Attr(Fore::White, Back::Green);

// Trims the blanks an input field may hold around its text.
std::string Trimmed(const std::string& text) {
  // For "  3/4 " first is 2 and the last non-blank is at 4, so 3 characters are kept. A text of
  // blanks only has no first and gives "" before substr could throw.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The fields edit local texts made from `now`, which stays untouched; a result exists only once
// ParseAdditions has accepted all three together.
std::optional<SongAdditions> ChangeMetreKeyAndUpbeat(ModuleApp& app, const SongAdditions& now) {
  Kit& kit = app.kit;
  std::string metre = MetreText(now.metre);
  std::string key = KeySignatureText(now.keyFifths);
  std::string upbeat = UpbeatText(now.upbeat);
  int row = 6;
  int col = 20;
  kit.MouseHide();
  kit.settings.dialogFieldWidth = 20;
  kit.DialogOpen(row, col, 11, 42, "", -1);
  kit.AddInputField(3, 4, "Takt       : ", 3, 18, 5, metre);
  kit.AddInputField(5, 4, "Vorzeichen : ", 5, 18, 2, key);
  kit.AddInputField(7, 4, "Auftakt    : ", 7, 18, 20, upbeat);
  kit.AddButton(row + 9, col + 26, " übernehmen "_cp, keys::kF8);
  kit.AddButton(row + 9, col + 4, "   zurück   "_cp, keys::kEsc);
  app.platform.screen.ShowCursor(false);
  // 27 characters of title and 13 blanks make 40, the dialog's width of 42 less one column at each
  // side.
  kit.Print(row + 1, col + 1, std::string("  Takt, Vorzeichen, Auftakt") + std::string(13, ' '),
            kHeadlineColour);
  kit.MouseShow();
  for (;;) {
    kit.DialogRun();
    const uint16_t last = kit.LastKey();
    if (last == keys::kEsc) {
      kit.DialogClose();
      return std::nullopt;
    }
    if (last != keys::kF8) continue;
    // Read as the file reads them, so that what is taken can be written.
    std::string text = "takt " + Trimmed(metre) + "\nvorzeichen " + Trimmed(key) + "\n";
    // A blank upbeat field adds no line at all, so the parser never meets "auftakt" without a
    // value.
    if (!Trimmed(upbeat).empty()) text += "auftakt " + Trimmed(upbeat) + "\n";
    const ParsedAdditions parsed = ParseAdditions(text);
    // The dialog is still open here, and the next round goes on with the texts as typed.
    if (!parsed.problems.empty()) {
      app.platform.speaker.Beep();
      continue;
    }
    kit.DialogClose();
    // Starting from a copy keeps whatever else the additions hold.
    SongAdditions changed = now;
    changed.metre = parsed.additions.metre;
    changed.keyFifths = parsed.additions.keyFifths;
    changed.upbeat = parsed.additions.upbeat;
    // Reset even if the upbeat is the same, so the value copied from `now` does not stay beside
    // the newly parsed one.
    changed.upbeatLine = 0;
    return changed;
  }
}

}  // namespace zd::score

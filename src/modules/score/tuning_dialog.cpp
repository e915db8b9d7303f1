// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tuning dialog.
#include "modules/score/tuning_dialog.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace zd::score {
namespace {

// Runs a modal window with the tunings, the capo and a help line, looping over keys and clicks
// until Enter or Esc. A click is first turned into the key code of the field it hit, so mouse and
// keyboard pass through the same tests. Those tests change a local copy of the choice, which the
// next pass draws afresh, and the caller gets that copy only on Enter. The row constants build on
// one another and on the number of tunings.
constexpr int kTop = 6;
constexpr int kLeft = 18;
constexpr int kHeight = 13;
constexpr int kWidth = 46;
constexpr int kFirstTuningRow = kTop + 2;
constexpr int kCapoRow = kFirstTuningRow + static_cast<int>(tab::kTunings.size()) + 1;
// With n tunings this is row 11 + n, while the buttons stand on row 17. Five tunings fit; a sixth
// would put this line on the buttons unless kHeight grows.
constexpr int kHelpRow = kCapoRow + 2;
constexpr int kButtonRow = kTop + kHeight - 2;
constexpr int kChosenColour = Attr(Fore::White, Back::Blue);
constexpr int kCapoValueCol = kLeft + 2 + 15;  // after " Kapodaster :  "
constexpr int kCapoValueWidth = 8;             // "12. Bund"
constexpr const char* kHelp = " \x18\x19 Stimmung    \x1B\x1A oder - + Kapodaster";
// What a click on the capo's fret stands for: one fret up, after the
// highest back to none. No key of the keyboard gives this code.
constexpr uint16_t kNextCapo = 0xFF01;
// The keys of the German keyboard's "-" and "+".
constexpr uint16_t kMinusKey = 0x352D;
constexpr uint16_t kPlusKey = 0x1B2B;

int IndexOf(tab::Tuning tuning) {
  const auto at = std::find(tab::kTunings.begin(), tab::kTunings.end(), tuning);
  // A tuning missing from the list counts as the first one. Enter pressed at once still returns it
  // unchanged, but the first event that is neither Enter nor Esc replaces it with a listed one.
  return at == tab::kTunings.end() ? 0 : static_cast<int>(at - tab::kTunings.begin());
}

uint16_t DigitKey(int index) {
  // Index 2 gives '3'. One digit per row works for at most nine tunings.
  return static_cast<uint16_t>('1' + index);
}

}  // namespace

std::string CapoText(int capo) {
  return capo <= 0 ? std::string("kein") : std::to_string(capo) + ". Bund";
}

std::optional<tab::TuningChoice> ChooseTuning(ModuleApp& app, const tab::TuningChoice& current) {
  Kit& kit = app.kit;
  const KitSettings& s = kit.settings;
  tab::TuningChoice choice = current;
  // A capo out of range is pulled in before it is shown, so Enter without a change returns the
  // clamped fret.
  choice.capo = std::clamp(choice.capo, 0, tab::kHighestCapo);
  kit.MouseHide();
  kit.OpenWindow(kTop, kLeft, kHeight, kWidth, s.dialogColour, s.dialogFrame, s.dialogShadow);
  kit.WindowTitle(2, std::string(" ") + kTuningTitle + " ", s.dialogTitleColour);
  const int n = static_cast<int>(tab::kTunings.size());
  for (int i = 0; i < n; ++i)
    kit.AddMouseField(kFirstTuningRow + i, kLeft + 2, 1, kWidth - 4, DigitKey(i));
  // The capo by mouse as by key: its fret, and each sign of the help line
  // that stands for a key.
  kit.AddMouseField(kCapoRow, kCapoValueCol, 1, kCapoValueWidth, kNextCapo);
  const std::string help = kHelp;
  const struct {
    char sign;
    uint16_t key;
  } signs[] = {{'\x18', keys::kUp},    {'\x19', keys::kDown}, {'\x1B', keys::kLeft},
               {'\x1A', keys::kRight}, {'-', kMinusKey},      {'+', kPlusKey}};
  for (const auto& sign : signs) {
    // Each sign must occur in kHelp, and its first occurrence is the one that counts. The up arrow
    // is at position 1, so its field lies in column 21.
    const auto at = static_cast<int>(help.find(sign.sign));
    kit.AddMouseField(kHelpRow, kLeft + 2 + at, 1, 1, sign.key);
  }
  kit.AddButton(kButtonRow, kLeft + 10, "Ok", keys::kEnter);
  kit.AddButton(kButtonRow, kLeft + 26, "Esc", keys::kEsc);
  kit.MouseShow();
  std::optional<tab::TuningChoice> result;
  for (;;) {
    kit.MouseHide();
    const int chosen = IndexOf(choice.tuning);
    for (int i = 0; i < n; ++i) {
      const tab::Tuning t = tab::kTunings[static_cast<std::size_t>(i)];
      std::string line = " " + std::to_string(i + 1) + "  " + std::string(tab::TuningName(t));
      line.resize(14, ' ');
      line += Cp437(tab::StringNames(t));
      // Filled to the full inner width of 42, so that the chosen row's colour runs across the
      // whole row.
      line.resize(static_cast<std::size_t>(kWidth - 4), ' ');
      kit.Print(kFirstTuningRow + i, kLeft + 2, line,
                i == chosen ? kChosenColour : s.dialogTextColour);
    }
    std::string capo = " Kapodaster :  " + CapoText(choice.capo);
    // The padding wipes the longer text of the pass before, as when "1. Bund" gives way to "kein".
    capo.resize(static_cast<std::size_t>(kWidth - 4), ' ');
    kit.Print(kCapoRow, kLeft + 2, capo, s.dialogTextColour);
    kit.Print(kHelpRow, kLeft + 2, kHelp, s.dialogTextColour);
    kit.MouseShow();
    const Kit::Event event = kit.NextEvent();
    const uint16_t key = event.click ? kit.FieldKeyAt(event.row, event.col) : event.key;
    const uint8_t ch = keys::CharCode(key);
    if (key == keys::kEsc) break;
    if (key == keys::kEnter) {
      result = choice;
      break;
    }
    int index = chosen;
    if (key == keys::kUp) index = std::max(0, chosen - 1);
    if (key == keys::kDown) index = std::min(n - 1, chosen + 1);
    if (ch >= '1' && ch < '1' + n) index = ch - '1';
    choice.tuning = tab::kTunings[static_cast<std::size_t>(index)];
    if (key == keys::kLeft || ch == '-') choice.capo = std::max(0, choice.capo - 1);
    if (key == keys::kRight || ch == '+')
      choice.capo = std::min(tab::kHighestCapo, choice.capo + 1);
    // Only the click wraps round from the highest fret to none; the keys stop at both ends.
    if (key == kNextCapo) choice.capo = choice.capo >= tab::kHighestCapo ? 0 : choice.capo + 1;
  }
  kit.MouseHide();
  kit.CloseWindow();
  kit.MouseShow();
  return result;
}

}  // namespace zd::score

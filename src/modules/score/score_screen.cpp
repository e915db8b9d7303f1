// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The score screen: drawing, keys, buttons and clicks.
#include "modules/score/score_screen.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "modules/common/module.h"
#include "modules/score/additions_dialog.h"
#include "modules/score/musicxml.h"
#include "modules/score/score_layout.h"
#include "modules/score/tab_view.h"
#include "modules/score/text_out.h"
#include "modules/score/tuning_dialog.h"
#include "music/additions_edits.h"
#include "music/chosen_strings.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "store/additions_file.h"
#include "store/fingering_table.h"
#include "store/record_files.h"
#include "store/song_names.h"
#include "store/tuning_file.h"

namespace zd::score {
namespace {

constexpr int kInfoRow = 22;
constexpr Colour kInfoColour = Attr(Fore::Yellow, Back::Blue);
constexpr Colour kGapColour = Attr(Fore::Yellow, Back::Red);  // the song is not all there
constexpr int kGapRows = 2;
constexpr int kButtonRow = 23;
constexpr int kMostDigits = 4;
constexpr std::size_t kBoxWidth = 70;
constexpr uint16_t kTabKey = 0x1454;     // T: staff or tablature
constexpr uint16_t kTuningKey = 0x1F53;  // S: the tuning dialog

std::string Fit(const std::string& text) {
  return text.substr(0, kBoxWidth);
}

// The printer module's settings; an unreadable file counts as none.
std::optional<printer::PrinterSettings> StoredSettings(const std::string& homeDirectory) {
  try {
    return printer::ReadPrinterSettings(homeDirectory);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

// The stored tuning; an unreadable file counts as none.
tab::TuningChoice StoredTuning(const std::string& homeDirectory) {
  try {
    return tab::ReadTuningChoice(homeDirectory);
  } catch (const RunTimeError&) {
    return {};
  }
}

// The string cursor in the tablature: plain against the slot's cursor.
constexpr int kStringCursorColour = Attr(Fore::Yellow, Back::Red);

bool IsLetter(uint16_t key, char upper) {
  const uint8_t ch = keys::CharCode(key);
  return ch == static_cast<uint8_t>(upper) || ch == static_cast<uint8_t>(upper - 'A' + 'a');
}

class ScoreView {
 public:
  ScoreView(ModuleApp& app, modules::ModuleSong& song, const ScoreDevices& devices)
      : app_(app),
        kit_(app.kit),
        song_(song),
        devices_(devices),
        gap_(music::GapNoticeOf(song.gap)),
        layout_(LayOut(song.music, Bottom())),
        loaded_(app.additions) {
    Retune(StoredTuning(app.homeDirectory));
  }
  void Run();

 private:
  int Count() const { return static_cast<int>(song_.music.chords.size()); }
  int Bottom() const { return gap_ ? kScoreBottom - kGapRows : kScoreBottom; }
  const ScoreLayout& Layout() const { return tabView_ ? tabLayout_ : layout_; }
  void Retune(const tab::TuningChoice& choice);
  void ChangeTuning();
  void DrawButtons();
  void DrawInfo();
  void DrawGap();
  void ReportGap();
  void Message(const std::string& title, const std::string& line1, const std::string& line2);
  void WriteMusicXml();
  bool WritePdf(const std::optional<printer::PrinterSettings>& settings);
  void Print();
  bool KeepGoing();
  bool NoEscYet();
  bool Digit(uint16_t key);
  // The additions' keys: true when the key was one of them.
  bool EditKey(uint16_t key);
  void Edit(SongAdditions (*edit)(SongAdditions, int));
  void Rebuild();
  // Esc: false when the user stays (Abbruch, or a save that failed).
  bool Leave();
  // < and > in the tablature: the note on the string cursor's string to the
  // next string down (+1) or up (-1) that can sound it.
  void MoveString(int step);
  void MarkStringCursor();

  ModuleApp& app_;
  Kit& kit_;
  modules::ModuleSong& song_;
  const ScoreDevices& devices_;
  const std::optional<music::GapNotice> gap_;
  ScoreLayout layout_;
  SongTab tab_;
  ScoreLayout tabLayout_;
  bool tabView_ = false;
  int cursor_ = 0;
  std::string typed_;
  const SongAdditions loaded_;  // as read, to tell whether anything changed
  int stringCursor_ = 1;        // the tablature's string cursor, 1 = the high e
  music::AdditionsHistory history_;
};

void ScoreView::Rebuild() {
  song_.music = music::MusicOf(app_.fingeringTable, app_.fingeringCount, app_.additions);
  layout_ = LayOut(song_.music, Bottom());
  Retune(tab_.choice);
}

void ScoreView::Edit(SongAdditions (*edit)(SongAdditions, int)) {
  if (Count() == 0) return;
  history_.Keep(app_.additions);
  app_.additions =
      edit(app_.additions, song_.music.chords[static_cast<std::size_t>(cursor_)].number);
  Rebuild();
}

bool ScoreView::EditKey(uint16_t key) {
  // Ctrl+T as the terminal gives it: the control code with T's scan code.
  const auto ctrlT = static_cast<uint16_t>(keys::ScanCode(keys::CharKey('t')) << 8 | 0x14);
  const uint8_t ch = keys::CharCode(key);
  if (ch == '.') {
    Edit(music::ToggleDotted);
  } else if (key == ctrlT) {
    Edit(music::ToggleTriplet);
  } else if (ch == '~') {
    Edit(music::ToggleTie);
  } else if (IsLetter(key, 'P')) {
    Edit(music::NextRestAfter);
  } else if (IsLetter(key, 'M')) {
    if (const auto changed = ChangeMetreKeyAndUpbeat(app_, app_.additions)) {
      if (!changed->SameMusic(app_.additions)) {
        history_.Keep(app_.additions);
        app_.additions = *changed;
      }
    }
    Rebuild();
  } else if (key == keys::kAltBackspace || key == keys::kCtrlY) {
    const bool undo = key == keys::kAltBackspace;
    if (undo ? !history_.CanUndo() : !history_.CanRedo()) {
      app_.platform.speaker.Beep();
      return true;
    }
    app_.additions = undo ? history_.Undo(app_.additions) : history_.Redo(app_.additions);
    Rebuild();
  } else {
    return false;
  }
  return true;
}

void ScoreView::MoveString(int step) {
  const std::size_t index = static_cast<std::size_t>(cursor_);
  const music::Chord& chord = song_.music.chords[index];
  const tab::ChordPlaces& places = tab_.places[index];
  for (std::size_t n = 0; n < chord.notes.size(); ++n) {
    if (places[n].mark != tab::Mark::Placed || places[n].string != stringCursor_) continue;
    const music::Note& note = chord.notes[n];
    // The note as the fingering numbers it: its first entry of that pitch.
    const FingeringEntry& entry = app_.fingeringTable[static_cast<std::size_t>(chord.number)];
    int given = -1;
    for (int i = 4; i >= 0; --i) {
      const auto at = static_cast<std::size_t>(i);
      if (entry.position[at] == note.position && entry.sign[at] == note.sign) given = i;
    }
    for (int s = stringCursor_ + step; s >= 1 && s <= tab::kStrings; s += step) {
      if (given < 0 || !tab::StringSounds(tab_.choice, s, note.soundingKey)) continue;
      history_.Keep(app_.additions);
      app_.additions = music::ChooseString(app_.additions, chord.number, given, s);
      Rebuild();
      stringCursor_ = s;  // the cursor goes along with the note
      return;
    }
    break;
  }
  app_.platform.speaker.Beep();
}

void ScoreView::MarkStringCursor() {
  const Slot& slot = tabLayout_.slots[static_cast<std::size_t>(cursor_)];
  const int row = StringRow(tabLayout_, slot.system, stringCursor_);
  Screen& screen = app_.platform.screen;
  for (int c = slot.col; c < slot.col + kSlotWidth - 1; ++c) {
    Cell cell = screen.Get(row, c);
    cell.attr = static_cast<uint8_t>(kStringCursorColour);
    screen.Put(row, c, cell);
  }
}

bool ScoreView::Leave() {
  if (app_.additions.SameMusic(loaded_)) return true;
  kit_.MouseHide();
  const int answer = kit_.MessageYesNoCancel("Zusatzangaben", "Änderungen speichern ?"_cp, "");
  kit_.MouseShow();
  if (answer == 0) return false;
  if (answer == 2) return true;
  try {
    SaveAdditions(app_);
  } catch (const RunTimeError& error) {
    Message("Zusatzangaben", Cp437(AdditionsFileName(song_.name)) + " nicht geschrieben,",
            error.reason ? Cp437(error.reason) : "Fehlercode :" + NumberText(error.number));
    return false;
  }
  return true;
}

void ScoreView::DrawButtons() {
  struct Button {
    std::string text;
    uint16_t key;
  };
  const Button buttons[] = {
      {"\x11", keys::kLeft},     {"\x10", keys::kRight}, {"\x11\x11", keys::kPgUp},
      {"\x10\x10", keys::kPgDn}, {"Pos1", keys::kHome},  {"Ende", keys::kEnd},
      {"T Tab", kTabKey},        {"F2 PDF", keys::kF2},  {"F3 XML", keys::kF3},
      {"F4 Druck", keys::kF4},   {"Esc", keys::kEsc},
  };
  int col = 2;
  for (const Button& b : buttons) {
    kit_.AddButton(kButtonRow, col, b.text, b.key);
    col += Kit::VisibleLength(b.text) + 3;
  }
}

void ScoreView::Retune(const tab::TuningChoice& choice) {
  tab_ = TabOf(song_.music, choice);
  tabLayout_ = LayOutTab(song_.music, tab_, Bottom());
}

// The choice is kept in the song folder; where it cannot be, it still holds
// until the module ends, and a box says so.
void ScoreView::ChangeTuning() {
  const std::optional<tab::TuningChoice> choice = ChooseTuning(app_, tab_.choice);
  if (!choice || *choice == tab_.choice) return;
  Retune(*choice);
  try {
    tab::WriteTuningChoice(app_.homeDirectory, *choice);
  } catch (const RunTimeError& error) {
    Message(kTuningTitle, "Stimmung nicht gespeichert,",
            error.reason ? Cp437(error.reason) : "Fehlercode :" + NumberText(error.number));
  }
}

void ScoreView::DrawInfo() {
  const music::Chord& chord = song_.music.chords[static_cast<std::size_t>(cursor_)];
  std::string names;
  for (const music::Note& note : chord.notes) names += " " + music::NoteName(note.pitch);
  // A note without a place is named in place of the duration: the
  // tablature does not show it.
  const std::string marks = MarkNotice(chord, tab_.places[static_cast<std::size_t>(cursor_)]);
  const std::string head =
      " Griff" + NumberText(chord.number) + " von" + NumberText(Count()) + " :";
  // The note names come first and stay whole; a long notice after them is
  // cut where the line ends.
  std::string line =
      head + names +
      (!marks.empty()      ? "   ! " + Cp437(marks)
       : chord.value.given ? "   Dauer : 1/" + std::to_string(chord.value.denominator)
                           : std::string("   Dauer : keine (1/4*)"));
  const std::string jump = typed_.empty() ? "" : "Sprung zu Griff : " + typed_ + "_ ";
  line.resize(static_cast<std::size_t>(Screen::kCols) - jump.size(), ' ');
  kit_.Print(kInfoRow, 1, line + jump, kInfoColour);
}

// Below the score, in rows of its own, as long as the screen shows the song.
void ScoreView::DrawGap() {
  if (!gap_) return;
  const std::string lines[kGapRows] = {Cp437(gap_->line1), Cp437(gap_->line2)};
  for (int i = 0; i < kGapRows; ++i) {
    std::string line = " " + lines[i];
    line.resize(static_cast<std::size_t>(Screen::kCols), ' ');
    kit_.Print(kScoreBottom - kGapRows + 1 + i, 1, line, kGapColour);
  }
}

// After every export: what it left out.
void ScoreView::ReportGap() {
  if (gap_) Message("Nicht im Lied", Cp437(gap_->line1), Cp437(gap_->line2));
}

// A box wider than the screen would not show its lines: they are cut.
void ScoreView::Message(const std::string& title, const std::string& line1,
                        const std::string& line2) {
  modules::ShowBox(app_, title, Fit(line1), Fit(line2));
}

void ScoreView::WriteMusicXml() {
  const std::string file = song_.name + ".musicxml";
  try {
    const std::string path = app_.homeDirectory + "/" + SongFileName(song_.name, ".musicxml");
    WriteWholeFile(app_.homeDirectory, path, MusicXml(song_, tab_));
    Message("MusicXML", file + " geschrieben, im Ordner", Cp437(app_.homeDirectory, nullptr));
    ReportGap();
  } catch (const RunTimeError& error) {
    Message("MusicXML", file + " nicht geschrieben,",
            error.reason ? Cp437(error.reason) : "Fehlercode :" + NumberText(error.number));
  }
}

// While LilyPond works: a box says so, Esc stops it.
bool ScoreView::KeepGoing() {
  Input& input = app_.platform.input;
  input.WakeAfter(std::chrono::milliseconds(100));
  const InputEvent event = input.Wait();
  input.NoWakeUp();
  return !(event.type == InputEvent::Type::Key && event.key == keys::kEsc);
}

// While the print server is waited for: Esc gives up, nothing else waits.
bool ScoreView::NoEscYet() {
  const InputEvent event = app_.platform.input.WaitAtMost(0);
  return !(event.type == InputEvent::Type::Key && event.key == keys::kEsc);
}

bool ScoreView::WritePdf(const std::optional<printer::PrinterSettings>& settings) {
  const std::string file = song_.name + ".pdf";
  std::string path;
  try {
    path = app_.homeDirectory + "/" + SongFileName(song_.name, ".pdf");
  } catch (const RunTimeError& error) {
    Message("PDF", file + " nicht geschrieben,", "Fehlercode :" + NumberText(error.number));
    return false;
  }
  const KitSettings& s = kit_.settings;
  kit_.MouseHide();
  kit_.OpenWindow(9, 20, 7, 42, s.dialogColour, s.dialogFrame, s.dialogShadow);
  kit_.Print(11, 23, "LilyPond setzt die Noten ...", s.dialogTextColour);
  kit_.Print(13, 23, "Esc bricht ab", s.dialogTextColour);
  app_.platform.screen.Present();
  const Engraving result =
      devices_.engrave(LilyPondSource(song_, settings.value_or(printer::PrinterSettings{}), tab_),
                       path, [this] { return KeepGoing(); });
  kit_.CloseWindow();
  kit_.MouseShow();
  if (!result.ok) {
    Message(result.stopped ? "PDF" : "LilyPond", file + " nicht geschrieben :", result.errorLine);
    return false;
  }
  return true;
}

void ScoreView::Print() {
  const std::optional<printer::PrinterSettings> settings = StoredSettings(app_.homeDirectory);
  const std::string file = song_.name + ".pdf";
  if (!WritePdf(settings)) return;
  const std::string where = Cp437(app_.homeDirectory, nullptr);
  if (!settings) {
    Message("Drucken",
            "Kein Drucker eingestellt (Druckerparameter) :", file + " steht in " + where);
    ReportGap();
    return;
  }
  if (settings->printer.empty()) {
    Message("Drucken", "Drucker PDF-Datei :", file + " steht in " + where);
    ReportGap();
    return;
  }
  std::string why;
  const std::string path = app_.homeDirectory + "/" + SongFileName(song_.name, ".pdf");
  // A queue name may be as long as CUPS allows: cut with a mark, so that
  // the job number still fits the box.
  std::string printerName = Cp437(settings->printer);
  if (printerName.size() > printer::kPrinterNameWidth)
    printerName = printerName.substr(0, printer::kPrinterNameWidth - 1) + "\xAF";
  const KitSettings& s = kit_.settings;
  kit_.MouseHide();
  kit_.OpenWindow(9, 20, 7, 42, s.dialogColour, s.dialogFrame, s.dialogShadow);
  kit_.Print(11, 23, ("Sende an " + printerName + " ...").substr(0, 36), s.dialogTextColour);
  kit_.Print(13, 23, "Esc bricht ab", s.dialogTextColour);
  app_.platform.screen.Present();
  const int job = devices_.print(path, *settings, ArchiveTextUtf8(song_.text), &why,
                                 [this] { return NoEscYet(); });
  kit_.CloseWindow();
  kit_.MouseShow();
  if (job == 0) {
    // The PDF stays: the user may print it some other way.
    Message("Drucken", why, "Nicht gedruckt, " + file + " steht in " + where);
    return;
  }
  Message(
      "Drucken", file + " an " + printerName + ", Auftrag " + std::to_string(job),
      std::to_string(settings->copies) + " Exemplar(e), " + printer::PaperName(settings->paper));
  ReportGap();
}

// Digits make up the number of a fingering to jump to; Enter jumps.
bool ScoreView::Digit(uint16_t key) {
  const uint8_t ch = keys::CharCode(key);
  if (ch >= '0' && ch <= '9') {
    if (static_cast<int>(typed_.size()) < kMostDigits) typed_ += static_cast<char>(ch);
    return true;
  }
  if (key == keys::kBackspace && !typed_.empty()) {
    typed_.pop_back();
    return true;
  }
  if (key == keys::kEnter && !typed_.empty()) {
    const int number = std::stoi(typed_);
    typed_.clear();
    if (number >= 1 && number <= Count()) {
      cursor_ = number - 1;
    } else {
      app_.platform.speaker.Beep();
    }
    return true;
  }
  return false;
}

void ScoreView::Run() {
  kit_.MouseHide();
  DrawButtons();
  kit_.MouseShow();
  for (;;) {
    kit_.MouseHide();
    if (tabView_) {
      DrawTab(kit_, tabLayout_, song_.music, tab_, cursor_);
      MarkStringCursor();
    } else {
      DrawScore(kit_, layout_, song_.music, cursor_);
    }
    DrawGap();
    DrawInfo();
    kit_.MouseShow();
    const Kit::Event event = kit_.NextEvent();
    uint16_t key = event.key;
    if (event.click) {
      key = kit_.FieldKeyAt(event.row, event.col);
      if (key == 0) {
        const int hit = ChordAt(Layout(), cursor_, event.row, event.col);
        if (hit >= 0) cursor_ = hit;
        continue;
      }
    }
    if (Digit(key)) continue;
    // Any other key gives up the number being typed.
    typed_.clear();
    const ScoreLayout& layout = Layout();
    const int screen = layout.ScreenOf(cursor_);
    if (key == keys::kEsc) {
      if (Leave()) return;
      continue;
    }
    if (EditKey(key)) continue;
    if (tabView_ && key == keys::kUp) stringCursor_ = std::max(1, stringCursor_ - 1);
    if (tabView_ && key == keys::kDown) stringCursor_ = std::min(tab::kStrings, stringCursor_ + 1);
    if (tabView_ && keys::CharCode(key) == '<') MoveString(+1);
    if (tabView_ && keys::CharCode(key) == '>') MoveString(-1);
    if (IsLetter(key, 'T')) tabView_ = !tabView_;
    if (IsLetter(key, 'S')) ChangeTuning();
    if (key == keys::kLeft) cursor_ = std::max(0, cursor_ - 1);
    if (key == keys::kRight) cursor_ = std::min(Count() - 1, cursor_ + 1);
    if (key == keys::kHome) cursor_ = 0;
    if (key == keys::kEnd) cursor_ = Count() - 1;
    if (key == keys::kPgUp) cursor_ = layout.FirstOnScreen(std::max(0, screen - 1));
    if (key == keys::kPgDn) {
      cursor_ = screen + 1 < layout.ScreenCount() ? layout.FirstOnScreen(screen + 1) : Count() - 1;
    }
    if (key == keys::kF3) WriteMusicXml();
    if (key == keys::kF2 && WritePdf(StoredSettings(app_.homeDirectory))) {
      Message("PDF", song_.name + ".pdf geschrieben, im Ordner",
              Cp437(app_.homeDirectory, nullptr));
      ReportGap();
    }
    if (key == keys::kF4) Print();
  }
}

}  // namespace

void ScoreScreen(ModuleApp& app, const ScoreDevices& devices) {
  modules::ModuleSong song;
  if (auto problem = modules::ReadModuleSong(app, song)) {
    modules::ShowProblem(app, *problem);
    return;
  }
  // Said once, before the song is shown without what could not be used;
  // strings chosen by hand are checked against the tuning kept.
  const auto strings = tab::UnsoundableStrings(song.music, StoredTuning(app.homeDirectory));
  song.additionsProblems.insert(song.additionsProblems.end(), strings.begin(), strings.end());
  modules::ShowAdditionsReport(app, song);
  ScoreView(app, song, devices).Run();
}

}  // namespace zd::score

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
#include "modules/score/score_edit_screen.h"
#include "modules/score/score_editing.h"
#include "modules/score/score_layout.h"
#include "modules/score/tab_view.h"
#include "modules/score/text_out.h"
#include "modules/score/tuning_dialog.h"
#include "music/chosen_strings.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "store/additions_file.h"
#include "store/fingering_table.h"
#include "store/record_files.h"
#include "store/sha256.h"
#include "store/song_names.h"
#include "store/tuning_file.h"

namespace zd::score {
namespace {

constexpr int kInfoRow = 22;
constexpr Colour kInfoColour = Attr(Fore::Yellow, Back::Blue);
constexpr Colour kGapColour = Attr(Fore::Yellow, Back::Red);  // the song is not all there
constexpr int kGapRows = 2;
constexpr int kButtonRow = 23;
constexpr std::size_t kBoxWidth = 70;
constexpr uint16_t kTabKey = 0x1454;     // T: staff or tablature
constexpr uint16_t kTuningKey = 0x1F53;  // S: the tuning dialog

// Counts bytes, which are columns only once the text is in CP437.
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

// Compares the character part of the key only, in either case. `upper` must be a capital from A to
// Z: for 'T' the second test is against 't'.
bool IsLetter(uint16_t key, char upper) {
  const uint8_t ch = keys::CharCode(key);
  return ch == static_cast<uint8_t>(upper) || ch == static_cast<uint8_t>(upper - 'A' + 'a');
}

class ScoreView {
 public:
  ScoreView(ModuleApp& app, const modules::ModuleSong& song, const ScoreDevices& devices)
      : app_(app),
        kit_(app.kit),
        song_(song),
        devices_(devices),
        gap_(music::GapNoticeOf(song.gap)),
        editing_(edit::SongOf(app.fingeringTable, app.fingeringCount, app.additions)) {
    tab_.choice = StoredTuning(app.homeDirectory);
    Rebuild();
  }
  void Run();

 private:
  int Count() const { return static_cast<int>(song_.music.chords.size()); }
  // The song as edited, laid out again for both views.
  void Rebuild();
  void MoveTo(int cursor) { editing_.MoveTo(cursor); }
  // Esc: false where the user stays on the screen.
  bool Leave();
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
  // m: the metre, key signature and upbeat dialog, its change kept in the
  // history with every other edit of the song.
  void ChangeMetreKeyAndUpbeat();

  ModuleApp& app_;
  Kit& kit_;
  modules::ModuleSong song_;
  const ScoreDevices& devices_;
  const std::optional<music::GapNotice> gap_;
  ScoreLayout layout_;
  SongTab tab_;
  ScoreLayout tabLayout_;
  bool tabView_ = false;
  SongEditing editing_;
  std::uint64_t builtVersion_ = 0;
};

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
  // Each button starts three columns after the end of the previous text: the first at 2 with one
  // character, the second at 6. A click yields the button's key in Run, so mouse and keyboard take
  // the same path.
  int col = 2;
  for (const Button& b : buttons) {
    kit_.AddButton(kButtonRow, col, b.text, b.key);
    col += Kit::VisibleLength(b.text) + 3;
  }
}

// The layout is made from tab_, so the tablature comes first and the two are always renewed
// together. The staff layout does not depend on the tuning.
void ScoreView::Retune(const tab::TuningChoice& choice) {
  tab_ = TabOf(song_.music, choice);
  tabLayout_ = LayOutTab(song_.music, tab_, Bottom());
}

void ScoreView::Rebuild() {
  const edit::Song& song = editing_.Song();
  // With the additions as they are now: the dots, ties and rests of the
  // fingerings move with them, the key signature follows a transposition.
  const SongAdditions additions = edit::AdditionsOf(song, app_.additions);
  song_.music = music::MusicOf(song.table, song.Count(), additions);
  // What an export of the song as it stands now carries for an import.
  song_.additions = additions;
  song_.songChecksum = Sha256Hex(SongFileOf(song.table, song.Count()));
  layout_ = LayOut(song_.music, Bottom());
  Retune(tab_.choice);
  builtVersion_ = editing_.Version();
}

bool ScoreView::Leave() {
  if (!editing_.Unsaved()) return true;
  const int answer = AskToSave(app_);
  if (answer == 0) return false;
  if (answer == 2) return true;
  try {
    SaveEditedSong(app_, editing_.ToSave());
    editing_.MarkSaved();
    return true;
  } catch (const RunTimeError& error) {
    Message("Grafik", "Lied nicht gespeichert,",
            error.reason ? Cp437(error.reason) : "Fehlercode :" + NumberText(error.number));
    return false;
  }
}

void ScoreView::ChangeMetreKeyAndUpbeat() {
  const edit::Song& song = editing_.Song();
  const std::optional<SongAdditions> changed =
      score::ChangeMetreKeyAndUpbeat(app_, edit::AdditionsOf(song, app_.additions));
  if (!changed) return;
  edit::Song next = song;
  next.wide.fifths = changed->keyFifths;
  next.wide.metre = changed->metre;
  next.wide.upbeat = changed->upbeat;
  editing_.Change(std::move(next));
}

// The choice is kept in the song folder; where it cannot be, it still holds
// until the module ends, and a box says so.
void ScoreView::ChangeTuning() {
  const std::optional<tab::TuningChoice> choice = ChooseTuning(app_, tab_.choice);
  // A cancelled dialog or the same choice again leaves the file untouched.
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
  const int cursor = editing_.Cursor();
  const music::Chord& chord = song_.music.chords[static_cast<std::size_t>(cursor)];
  std::string names;
  for (const music::Note& note : chord.notes) names += " " + music::NoteName(note.pitch);
  // A note without a place is named in place of the duration: the
  // tablature does not show it.
  const std::string marks = MarkNotice(chord, tab_.places[static_cast<std::size_t>(cursor)]);
  const std::string head =
      " Griff" + NumberText(chord.number) + " von" + NumberText(Count()) + " :";
  // The note names come first and stay whole; a long notice after them is
  // cut where the line ends.
  std::string line =
      head + names +
      (!marks.empty()      ? "   ! " + Cp437(marks)
       : chord.value.given ? "   Dauer : 1/" + std::to_string(chord.value.denominator)
                           : std::string("   Dauer : keine (1/4*)"));
  // A field being typed into, or what a key could not do, stands at the
  // end of the line, where the user looks after the key.
  std::string tail = editing_.Field();
  if (tail.empty()) tail = editing_.Message();
  if (tail.empty() && editing_.Mark() >= 0) {
    const int first = std::min(editing_.Mark(), cursor) + 1;
    const int last = std::max(editing_.Mark(), cursor) + 1;
    tail = "Bereich " + std::to_string(first) + "-" + std::to_string(last);
  }
  if (!tail.empty()) tail += " ";
  tail = tail.substr(0, static_cast<std::size_t>(Screen::kCols) - 1);
  if (line.size() + tail.size() > static_cast<std::size_t>(Screen::kCols))
    line = line.substr(0, static_cast<std::size_t>(Screen::kCols) - tail.size());
  line.resize(static_cast<std::size_t>(Screen::kCols) - tail.size(), ' ');
  kit_.Print(kInfoRow, 1, line + tail, kInfoColour);
}

// Below the score, in rows of its own, as long as the screen shows the song.
void ScoreView::DrawGap() {
  if (!gap_) return;
  const std::string lines[kGapRows] = {Cp437(gap_->line1), Cp437(gap_->line2)};
  for (int i = 0; i < kGapRows; ++i) {
    std::string line = " " + lines[i];
    // Filled to the full width, so the colour runs across the row; a longer line is cut.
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
    // The file gets its name from SongFileName, which may throw and so stands inside the try;
    // `file` is only for the messages.
    const std::string path = app_.homeDirectory + "/" + SongFileName(song_.name, ".musicxml");
    WriteWholeFile(app_.homeDirectory, path, MusicXml(song_, tab_));
    Message("MusicXML", file + " geschrieben, im Ordner", Cp437(app_.homeDirectory, nullptr));
    ReportGap();
  } catch (const RunTimeError& error) {
    // An error without a reason text is shown by its number.
    Message("MusicXML", file + " nicht geschrieben,",
            error.reason ? Cp437(error.reason) : "Fehlercode :" + NumberText(error.number));
  }
}

// While LilyPond works: a box says so, Esc stops it.
bool ScoreView::KeepGoing() {
  Input& input = app_.platform.input;
  // Waits up to 100 ms for an event, which also sets the pace for a caller that asks in a loop.
  // The wake-up is taken back afterwards so that it does not disturb later waits. Any key but Esc
  // is read and dropped.
  input.WakeAfter(std::chrono::milliseconds(100));
  const InputEvent event = input.Wait();
  input.NoWakeUp();
  return !(event.type == InputEvent::Type::Key && event.key == keys::kEsc);
}

// While the print server is waited for: Esc gives up, nothing else waits.
bool ScoreView::NoEscYet() {
  // Takes at most one event per call and drops it unless it is Esc.
  const InputEvent event = app_.platform.input.WaitAtMost(0);
  return !(event.type == InputEvent::Type::Key && event.key == keys::kEsc);
}

// True only when the PDF is written. Failures are reported here, success is left to the caller: F2
// shows a box, Print goes on to the printer.
bool ScoreView::WritePdf(const std::optional<printer::PrinterSettings>& settings) {
  const std::string file = song_.name + ".pdf";
  std::string path;
  try {
    // Done before the window opens, so a bad name can return without having to close it.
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
  // Brings the window to the screen now, because engrave keeps control until LilyPond is done or
  // stopped.
  app_.platform.screen.Present();
  const Engraving result =
      devices_.engrave(LilyPondSource(song_, settings.value_or(printer::PrinterSettings{}), tab_),
                       path, [this] { return KeepGoing(); });
  kit_.CloseWindow();
  kit_.MouseShow();
  if (!result.ok) {
    // The title tells the two apart: "PDF" when the user stopped it, "LilyPond" when the engraving
    // failed.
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

void ScoreView::Run() {
  kit_.MouseHide();
  DrawButtons();
  kit_.MouseShow();
  for (;;) {
    if (builtVersion_ != editing_.Version()) Rebuild();
    const int cursor = editing_.Cursor();
    kit_.MouseHide();
    if (tabView_) {
      DrawTab(kit_, tabLayout_, song_.music, tab_, cursor);
      MarkString(kit_, tabLayout_, cursor, editing_.String());
    } else {
      DrawScore(kit_, layout_, song_.music, cursor);
    }
    if (editing_.Mark() >= 0) {
      MarkRange(kit_, Layout(), cursor, std::min(editing_.Mark(), cursor),
                std::max(editing_.Mark(), cursor));
    }
    DrawGap();
    DrawInfo();
    DrawKeyLine(kit_, tabView_);
    kit_.MouseShow();
    const Kit::Event event = kit_.NextEvent();
    uint16_t key = event.key;
    if (event.click) {
      key = kit_.FieldKeyAt(event.row, event.col);
      if (key == 0) {
        const int hit = ChordAt(Layout(), cursor, event.row, event.col);
        if (hit >= 0) MoveTo(hit);
        continue;
      }
    }
    if (key == keys::kF1) {
      ShowHelp(app_);
      continue;
    }
    EditView view;
    view.tabView = tabView_;
    view.choice = tab_.choice;
    view.shown = ShownStrings(editing_.Song(), cursor + 1,
                              song_.music.chords[static_cast<std::size_t>(cursor)],
                              tab_.places[static_cast<std::size_t>(cursor)]);
    if (editing_.Key(key, view, app_.platform.clock.Now())) {
      if (editing_.Refused()) app_.platform.speaker.Beep();
      continue;
    }
    const ScoreLayout& layout = Layout();
    const int screen = layout.ScreenOf(cursor);
    if (key == keys::kEsc) {
      if (Leave()) return;
      continue;
    }
    if (IsLetter(key, 'M')) ChangeMetreKeyAndUpbeat();
    if (IsLetter(key, 'T')) tabView_ = !tabView_;
    if (IsLetter(key, 'S')) ChangeTuning();
    if (key == keys::kLeft) MoveTo(cursor - 1);
    if (key == keys::kRight) MoveTo(cursor + 1);
    if (key == keys::kHome) MoveTo(0);
    if (key == keys::kEnd) MoveTo(Count() - 1);
    if (key == keys::kPgUp) MoveTo(layout.FirstOnScreen(std::max(0, screen - 1)));
    if (key == keys::kPgDn) {
      MoveTo(screen + 1 < layout.ScreenCount() ? layout.FirstOnScreen(screen + 1) : Count() - 1);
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
  if (auto problem = modules::ReadModuleSong(app, song, true)) {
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

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the terminal's bytes. Each colour change costs a sequence and
// each cursor jump one too, so the choices are made by length: the shorter
// of moving and writing the cells in between, of repeating a character and
// writing it again, of erasing a blank line end and writing its blanks, of
// painting in order and leaving a colour's cells for a pass of their own.
#include "platform/terminal/screen_output.h"

#include <climits>
#include <cwchar>
#include <utility>

#include "platform/terminal/curses_wide.h"

namespace zd::terminal {
namespace {

const Glyph kBlank{L' ', false};

// ECMA-48 repeat: the last character written, N times more.
std::string RepeatSequence(int times) {
  return "\x1b[" + std::to_string(times) + "b";
}

std::string Param(const std::string& capability, int a, int b = 0) {
  if (capability.empty()) return {};
  const char* result = tiparm(capability.c_str(), a, b);
  return result ? result : "";
}

// The parameters of a capability of the form ESC [ params m; false where
// it is missing or has another form.
bool SgrParams(const std::string& sequence, std::string* params) {
  if (sequence.size() < 3 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'm') {
    return false;
  }
  for (std::size_t i = 2; i + 1 < sequence.size(); ++i) {
    if ((sequence[i] < '0' || sequence[i] > '9') && sequence[i] != ';') return false;
  }
  *params = sequence.substr(2, sequence.size() - 3);
  return true;
}

// A character every terminal with REP repeats: plain ASCII. tmux and
// others take REP after a character of more bytes as nothing at all, even
// where their TERM names a terminal that would repeat it; ncurses, too,
// repeats single bytes only.
bool Repeatable(const Glyph& glyph) {
  return !glyph.acs && glyph.ch >= 0x20 && glyph.ch < 0x7F;
}

// A blank whose text colour does not show.
bool PlainBlank(const TermCell& cell) {
  return cell.glyph == kBlank && !cell.style.underline && !cell.style.reverse;
}

// A string capability without its padding ("$<2>", the delay a slow
// terminal of old needed): these bytes go out by write(), not by tputs,
// which alone knows what the padding means.
std::string String(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text = value;
  for (std::size_t at; (at = text.find("$<")) != std::string::npos;) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

// The colour a cell needs set: a plain blank needs only its background.
TermStyle ColourOf(const TermCell& cell) {
  TermStyle style = cell.style;
  if (PlainBlank(cell)) {
    style.fg = -1;
    style.bold = false;
  }
  return style;
}

}  // namespace

bool LooksSame(const TermCell& a, const TermCell& b) {
  if (a == b) return true;
  return PlainBlank(a) && PlainBlank(b) && a.style.bg == b.style.bg;
}

TerminalCaps TerminalCaps::FromTerminfo() {
  TerminalCaps caps;
  caps.cup = String("cup");
  caps.cuf = String("cuf");
  caps.hpa = String("hpa");
  caps.vpa = String("vpa");
  caps.rep = String("rep");
  caps.cuf1 = String("cuf1");
  caps.cub1 = String("cub1");
  caps.cud1 = String("cud1");
  caps.el = String("el");
  caps.clear = String("clear");
  caps.civis = String("civis");
  caps.cnorm = String("cnorm");
  caps.cursorShape = String("Ss");
  caps.cursorShapeReset = String("Se");
  caps.sgr0 = String("sgr0");
  caps.bold = String("bold");
  caps.rev = String("rev");
  caps.smul = String("smul");
  if (has_colors()) {
    caps.setaf = String("setaf");
    caps.setab = String("setab");
  }
  caps.smacs = String("smacs");
  caps.rmacs = String("rmacs");
  caps.enacs = String("enacs");
  caps.backColourErase = tigetflag("bce") > 0;
  caps.autoMargin = tigetflag("am") > 0;
  caps.lateWrap = tigetflag("xenl") > 0;
  // ncurses has read the terminal's line-drawing set (acsc) into acs_map,
  // with ASCII stand-ins for the lines it lacks.
  for (int letter = 0; letter < 128; ++letter) {
    const chtype value = NCURSES_ACS(letter);
    if (value == 0) continue;
    caps.acs[letter].ch = static_cast<char>(value & A_CHARTEXT);
    caps.acs[letter].alternate = !caps.smacs.empty() && (value & A_ALTCHARSET) != 0;
  }
  return caps;
}

ScreenOutput::ScreenOutput(TerminalCaps caps) : caps_(std::move(caps)) {
  std::string params;
  ansiSgr_ = true;
  for (const std::string* attribute : {&caps_.bold, &caps_.rev, &caps_.smul}) {
    if (!attribute->empty() && !SgrParams(*attribute, &params)) ansiSgr_ = false;
  }
  for (const std::string* colour : {&caps_.setaf, &caps_.setab}) {
    if (!colour->empty() && !SgrParams(Param(*colour, 1), &params)) ansiSgr_ = false;
  }
  repeats_ = !caps_.rep.empty() && Param(caps_.rep, 'x', 5) == "x" + RepeatSequence(4);
}

void ScreenOutput::Forget(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  sent_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), Sent{});
  // The moves are built once per size: a frame asks for many, and the
  // search for the shortest frame paints it several times.
  cupText_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), std::string());
  cufText_.clear();
  hpaText_.clear();
  for (int col = 0; col < cols; ++col) {
    cufText_.push_back(Param(caps_.cuf, col));
    hpaText_.push_back(Param(caps_.hpa, col));
  }
  vpaText_.clear();
  for (int row = 0; row < rows; ++row) vpaText_.push_back(Param(caps_.vpa, row));
  cleared_ = true;
  styleKnown_ = false;
  alternate_ = false;
  charsetKnown_ = caps_.smacs.empty();
  placeKnown_ = false;
  wrapPending_ = false;
}

bool ScreenOutput::Changed(int index, const TermCell& want) const {
  const Sent& sent = sent_[static_cast<std::size_t>(index)];
  return !sent.known || !LooksSame(sent.cell, want);
}

bool ScreenOutput::Due(int index, const TermCell& want) const {
  return Changed(index, want) && PassOf(want) == pass_;
}

int ScreenOutput::PassOf(const TermCell& cell) const {
  if (later_.empty()) return 0;
  const TermStyle colour = ColourOf(cell);
  for (std::size_t i = 0; i < later_.size(); ++i) {
    if (later_[i] == colour) return static_cast<int>(i) + 1;
  }
  return 0;
}

ScreenOutput::Snapshot ScreenOutput::Save() const {
  return {sent_,       style_,       styleKnown_, alternate_, charsetKnown_,
          placeKnown_, wrapPending_, row_,        col_};
}

void ScreenOutput::Restore(const Snapshot& snapshot) {
  sent_ = snapshot.sent;
  style_ = snapshot.style;
  styleKnown_ = snapshot.styleKnown;
  alternate_ = snapshot.alternate;
  charsetKnown_ = snapshot.charsetKnown;
  placeKnown_ = snapshot.placeKnown;
  wrapPending_ = snapshot.wrapPending;
  row_ = snapshot.row;
  col_ = snapshot.col;
}

void ScreenOutput::Frame(const std::vector<TermCell>& want, const TermStyle& clearStyle,
                         std::string& out) {
  if (want.size() != sent_.size()) return;
  out_ = &out;
  if (cleared_ && !caps_.clear.empty()) {
    const TermCell blank{kBlank, clearStyle};
    // A shell may have chosen other character sets while we were away.
    out += caps_.enacs;
    SetStyle(blank);
    out += caps_.clear;
    row_ = 0;
    col_ = 0;
    placeKnown_ = true;
    wrapPending_ = false;
    // Without background colour erase the terminal clears in its own
    // colours: then every cell is drawn.
    const bool known =
        PlainBlank(blank) && (caps_.backColourErase || clearStyle.bg < 0) && styleKnown_;
    for (Sent& sent : sent_) sent = {{kBlank, style_}, known};
  }
  cleared_ = false;
  // A colour that keeps coming back between others (a window's shadow on
  // every row of it, a frame around text) costs two changes each time;
  // painted in a pass of its own afterwards, it costs one change and a jump
  // to each of its places. Which colours wait for their own pass is tried
  // out, colour by colour in the order they first come, and kept where the
  // frame gets shorter.
  //
  // Only a colour that comes back can gain: one met in a single stretch of
  // the changed cells, between two different colours, costs the same
  // change in a pass of its own and a jump more, and is not tried (the
  // first frame on a cleared terminal has a dozen such colours, and every
  // trial paints the whole frame).
  struct Candidate {
    TermStyle colour;
    int stretches = 0;
    bool interrupts = false;  // a stretch of it lies between two of one other colour
  };
  std::vector<Candidate> found;
  int last = -1;    // the candidate of the stretch running
  int before = -1;  // the one of the stretch before it
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (!Changed(static_cast<int>(i), want[i])) continue;
    const TermStyle colour = ColourOf(want[i]);
    if (last >= 0 && found[static_cast<std::size_t>(last)].colour == colour) continue;
    int index = 0;
    while (index < static_cast<int>(found.size()) &&
           !(found[static_cast<std::size_t>(index)].colour == colour)) {
      ++index;
    }
    if (index == static_cast<int>(found.size())) found.push_back({colour});
    ++found[static_cast<std::size_t>(index)].stretches;
    if (before >= 0 && before == index) found[static_cast<std::size_t>(last)].interrupts = true;
    before = last;
    last = index;
  }
  std::vector<TermStyle> colours;
  for (const Candidate& candidate : found) {
    if (candidate.stretches > 1 || candidate.interrupts) colours.push_back(candidate.colour);
  }
  later_.clear();
  if (found.size() > 1 && !colours.empty()) {
    const Snapshot start = Save();
    std::string trial;
    PaintPasses(want, trial);
    std::size_t best = trial.size();
    Restore(start);
    for (const TermStyle& colour : colours) {
      later_.push_back(colour);
      trial.clear();
      PaintPasses(want, trial);
      Restore(start);
      if (trial.size() < best) {
        best = trial.size();
      } else {
        later_.pop_back();
      }
    }
  }
  PaintPasses(want, out);
  later_.clear();
  out_ = nullptr;
}

void ScreenOutput::PaintPasses(const std::vector<TermCell>& want, std::string& out) {
  out_ = &out;
  for (pass_ = 0; pass_ <= static_cast<int>(later_.size()); ++pass_) {
    for (int row = 0; row < rows_; ++row) PaintRow(row, want);
  }
  pass_ = 0;
}

void ScreenOutput::PaintRow(int row, const std::vector<TermCell>& want) {
  const int base = row * cols_;
  // Where writing the bottom right cell would scroll the screen, it stays.
  const int end = row == rows_ - 1 && caps_.autoMargin && !caps_.lateWrap ? cols_ - 1 : cols_;
  // The line's end that is one blank, which erasing can fill.
  int tail = cols_;
  if (!caps_.el.empty()) {
    const TermCell& last = want[base + cols_ - 1];
    if (PlainBlank(last) && (caps_.backColourErase || last.style.bg < 0)) {
      while (tail > 0 && LooksSame(want[base + tail - 1], last)) --tail;
    }
  }
  int col = 0;
  while (col < end) {
    if (!Due(base + col, want[base + col])) {
      ++col;
      continue;
    }
    if (col >= tail) {
      int changed = 0;
      for (int i = col; i < cols_; ++i) changed += Changed(base + i, want[base + i]) ? 1 : 0;
      // Erasing costs a few bytes and leaves the cursor where it is.
      if (changed > static_cast<int>(caps_.el.size())) {
        MoveTo(row, col, *out_);
        SetStyle(want[base + col]);
        *out_ += caps_.el;
        for (int i = col; i < cols_; ++i) sent_[base + i] = {{kBlank, style_}, true};
        return;
      }
    }
    MoveTo(row, col, *out_);
    col = PaintRun(row, col, want, end);
  }
}

int ScreenOutput::PaintRun(int row, int col, const std::vector<TermCell>& want, int end) {
  const int base = row * cols_;
  for (;;) {
    const TermCell& cell = want[base + col];
    SetStyle(cell);
    PutCell(cell);
    ++col;
    // The run is measured only where it could be repeated: measuring every
    // cell's run would go over a long row of one glyph again and again.
    if (repeats_ && !alternate_ && Repeatable(cell.glyph)) {
      int run = 0;
      while (col + run < end && want[base + col + run] == cell) ++run;
      while (run > 0 && !Changed(base + col + run - 1, want[base + col + run - 1])) --run;
      bool alternate = false;
      const std::string repeat = RepeatSequence(run);
      if (run > 0 && repeat.size() < run * GlyphBytes(cell.glyph, &alternate).size()) {
        *out_ += repeat;
        for (int i = 0; i < run; ++i) sent_[base + col + i] = {{cell.glyph, style_}, true};
        col += run;
        Advance(run);
      }
    }
    if (col >= end) return col;
    if (Due(base + col, want[base + col])) continue;
    // A cell of another pass stays as it is for now.
    if (Changed(base + col, want[base + col])) return col;
    int next = col;
    while (next < end && !Changed(base + next, want[base + next])) ++next;
    if (next >= end || !Due(base + next, want[base + next]) ||
        !GapWorthPainting(row, col, next, want)) {
      return next;
    }
    for (; col < next; ++col) PutCell(want[base + col]);
  }
}

bool ScreenOutput::GapWorthPainting(int row, int col, int next, const std::vector<TermCell>& want) {
  if (!placeKnown_ || wrapPending_) return false;
  const std::size_t move = Move(row, next).size();
  std::size_t bytes = 0;
  for (int i = col; i < next; ++i) {
    const TermCell& cell = want[row * cols_ + i];
    bool alternate = false;
    bytes += GlyphBytes(cell.glyph, &alternate).size();
    if (bytes > move || alternate != alternate_ || Shown(cell) != style_) return false;
  }
  return true;
}

std::string ScreenOutput::Move(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_ ||
      cupText_.size() != static_cast<std::size_t>(rows_ * cols_)) {
    return Param(caps_.cup, row, col);  // outside the size the moves were built for
  }
  std::string& cup = cupText_[static_cast<std::size_t>(row * cols_ + col)];
  if (cup.empty()) cup = Param(caps_.cup, row, col);
  std::string best = cup;
  const auto consider = [&best](const std::string& way) {
    if (way.size() < best.size()) best = way;
  };
  if (!placeKnown_ || (wrapPending_ && !caps_.lateWrap)) return best;
  int from = col_;
  std::string start;
  if (wrapPending_) {
    // A carriage return ends the waiting wrap.
    from = 0;
    start = "\r";
  }
  if (row == row_) {
    if (col == from) consider(start);
    if (col == from + 1 && !caps_.cuf1.empty()) consider(start + caps_.cuf1);
    if (col > from && !caps_.cuf.empty())
      consider(start + cufText_[static_cast<std::size_t>(col - from)]);
    if (col == from - 1 && !caps_.cub1.empty() && start.empty()) consider(caps_.cub1);
    if (col == 0) consider("\r");
    if (col > 0 && !caps_.cuf.empty()) consider("\r" + cufText_[static_cast<std::size_t>(col)]);
    if (!caps_.hpa.empty()) consider(hpaText_[static_cast<std::size_t>(col)]);
  } else {
    // A line feed (with or without the carriage return the terminal may
    // add) one row down; never from the last row, where it would scroll.
    if (row == row_ + 1 && caps_.cud1 == "\n") {
      if (col == 0) consider("\r\n");
      if (col > 0 && !caps_.cuf.empty()) consider("\r\n" + cufText_[static_cast<std::size_t>(col)]);
    }
    if (col == from && !wrapPending_ && !caps_.vpa.empty())
      consider(vpaText_[static_cast<std::size_t>(row)]);
  }
  return best;
}

void ScreenOutput::MoveTo(int row, int col, std::string& out) {
  out += Move(row, col);
  row_ = row;
  col_ = col;
  placeKnown_ = true;
  wrapPending_ = false;
}

TermStyle ScreenOutput::Shown(const TermCell& cell) const {
  TermStyle style = cell.style;
  if (!PlainBlank(cell)) return style;
  if (styleKnown_ && !style_.underline && !style_.reverse) {
    // A blank keeps the text colour set now: only the background changes.
    style.fg = style_.fg;
    style.bold = style_.bold;
  } else {
    // The attributes are reset anyway: no text colour to set again.
    style.fg = -1;
    style.bold = false;
  }
  return style;
}

void ScreenOutput::SetStyle(const TermCell& cell) {
  const TermStyle style = Shown(cell);
  if (styleKnown_ && style == style_) return;
  *out_ += SgrFor(style);
  if (!ansiSgr_) charsetKnown_ = caps_.smacs.empty();  // sgr0 may reset the character set
  style_ = style;
  styleKnown_ = true;
}

const std::string& ScreenOutput::ColourText(const std::string& capability,
                                            std::vector<std::string>& known, int colour) const {
  if (known.size() <= static_cast<std::size_t>(colour)) {
    known.resize(static_cast<std::size_t>(colour) + 1);
  }
  std::string& text = known[static_cast<std::size_t>(colour)];
  if (text.empty()) text = Param(capability, colour);
  return text;
}

std::string ScreenOutput::SgrFor(const TermStyle& want) const {
  const TermStyle& was = style_;
  const bool reset = !styleKnown_ || (was.bold && !want.bold) || (was.reverse && !want.reverse) ||
                     (was.underline && !want.underline) || (want.fg < 0 && was.fg >= 0) ||
                     (want.bg < 0 && was.bg >= 0);
  const TermStyle from = reset ? TermStyle{} : was;
  if (!ansiSgr_) {
    std::string bytes = reset ? caps_.sgr0 : "";
    if (want.bold && !from.bold) bytes += caps_.bold;
    if (want.underline && !from.underline) bytes += caps_.smul;
    if (want.reverse && !from.reverse) bytes += caps_.rev;
    if (want.fg >= 0 && want.fg != from.fg) bytes += ColourText(caps_.setaf, setafText_, want.fg);
    if (want.bg >= 0 && want.bg != from.bg) bytes += ColourText(caps_.setab, setabText_, want.bg);
    return bytes;
  }
  // One SGR sequence with every change in it, and only the changes.
  std::string params = reset ? "0" : "";
  const auto add = [&params](const std::string& sequence) {
    std::string part;
    if (!SgrParams(sequence, &part)) return;
    if (!params.empty()) params += ';';
    params += part;
  };
  if (want.bold && !from.bold) add(caps_.bold);
  if (want.underline && !from.underline) add(caps_.smul);
  if (want.reverse && !from.reverse) add(caps_.rev);
  if (want.fg >= 0 && want.fg != from.fg) add(ColourText(caps_.setaf, setafText_, want.fg));
  if (want.bg >= 0 && want.bg != from.bg) add(ColourText(caps_.setab, setabText_, want.bg));
  if (params.empty()) return {};
  return "\x1b[" + params + "m";
}

const std::string& ScreenOutput::GlyphBytes(const Glyph& glyph, bool* alternate) const {
  // The locale's encoder is asked once for each glyph: every trial of the
  // search for the shortest frame writes every cell again.
  EncodedGlyph& known =
      encoded_[(static_cast<std::size_t>(glyph.ch) * 2 + (glyph.acs ? 1 : 0)) % encoded_.size()];
  if (!known.known || !(known.glyph == glyph)) {
    known.known = true;
    known.glyph = glyph;
    known.alternate = false;
    if (glyph.acs) {
      const TerminalCaps::AcsChar& acs = caps_.acs[static_cast<unsigned char>(glyph.ch) & 127];
      known.alternate = acs.alternate;
      known.bytes.assign(1, acs.ch);
    } else {
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      const std::size_t length = std::wcrtomb(bytes, glyph.ch, &state);
      if (length == static_cast<std::size_t>(-1)) {
        known.bytes = "?";
      } else {
        known.bytes.assign(bytes, length);
      }
    }
  }
  *alternate = known.alternate;
  return known.bytes;
}

void ScreenOutput::PutCell(const TermCell& cell) {
  bool alternate = false;
  const std::string& bytes = GlyphBytes(cell.glyph, &alternate);
  if (!charsetKnown_ || alternate != alternate_) {
    *out_ += alternate ? caps_.smacs : caps_.rmacs;
    alternate_ = alternate;
    charsetKnown_ = true;
  }
  *out_ += bytes;
  sent_[row_ * cols_ + col_] = {{cell.glyph, style_}, true};
  Advance(1);
}

void ScreenOutput::Advance(int count) {
  col_ += count;
  if (col_ < cols_) return;
  col_ = cols_ - 1;
  if (!caps_.autoMargin) return;  // the cursor stays in the last column
  if (caps_.lateWrap) {
    wrapPending_ = true;
  } else {
    placeKnown_ = false;
  }
}

void ScreenOutput::ShowCursor(bool visible, std::string& out) {
  out += visible ? caps_.cnorm : caps_.civis;
}

void ScreenOutput::CursorShape(int shape, std::string& out) {
  out += Param(caps_.cursorShape, shape);
}

void ScreenOutput::CursorShapeReset(std::string& out) const {
  // Where the shape is set by DECSCUSR, its 0 asks for the shape the user
  // chose for the terminal; Se names one fixed shape (xterm's description:
  // a steady block), whatever the user had.
  if (!caps_.cursorShape.empty() && Param(caps_.cursorShape, 1) == "\x1b[1 q") {
    out += "\x1b[0 q";
  } else {
    out += caps_.cursorShapeReset;
  }
}

void ScreenOutput::Normal(std::string& out) {
  if (!styleKnown_ || style_ != TermStyle{}) out += SgrFor(TermStyle{});
  style_ = TermStyle{};
  styleKnown_ = true;
  if (!charsetKnown_ || alternate_) out += caps_.rmacs;
  alternate_ = false;
  charsetKnown_ = true;
}

}  // namespace zd::terminal

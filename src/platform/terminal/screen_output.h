// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bytes that take a terminal from the picture it shows to the next one:
// only cells that look different are sent, each colour change as the
// shortest sequence the terminal takes, the cells of a colour that keeps
// interrupting the others painted together afterwards where that is
// shorter, runs of one character repeated and blank line ends erased where
// the terminal can, the cursor moved by its shortest way. Pure: it only
// builds bytes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/terminal/glyphs.h"
#include "platform/terminal/palette.h"

namespace zd::terminal {

// One cell of the terminal as it is to look.
struct TermCell {
  Glyph glyph;
  TermStyle style;
  bool operator==(const TermCell&) const = default;
};

// True when the two cells look the same: the text colour of a blank that
// is neither underlined nor in reverse video cannot be seen.
bool LooksSame(const TermCell& a, const TermCell& b);

// What the terminal's description says it can do.
struct TerminalCaps {
  // Capability strings with parameters, for tiparm; empty where missing.
  std::string cup, cuf, hpa, vpa, rep;
  // Plain strings; empty where missing.
  std::string cuf1, cub1, cud1, el, clear, civis, cnorm, cursorShape, cursorShapeReset;
  std::string sgr0, bold, rev, smul, setaf, setab, smacs, rmacs;
  std::string enacs;             // makes the line-drawing set ready for smacs
  bool backColourErase = false;  // erasing fills with the current background
  bool autoMargin = false;       // writing the last column wraps
  bool lateWrap = false;         // ... only when the next character comes
  // What the terminal draws for each letter of the line-drawing set: the
  // character, and whether the alternate set must be on for it (false: an
  // ASCII stand-in, as the terminal lacks that line).
  struct AcsChar {
    char ch = '?';
    bool alternate = false;
  };
  std::array<AcsChar, 128> acs{};

  // From the terminal ncurses has set up.
  static TerminalCaps FromTerminfo();
};

class ScreenOutput {
 public:
  explicit ScreenOutput(TerminalCaps caps);

  // The terminal's picture is unknown (start, resize, after a suspend): the
  // next frame clears the whole rows x cols terminal first.
  void Forget(int rows, int cols);
  // Appends to out what makes the terminal show want (rows x cols cells,
  // row by row). A cleared terminal shows blanks in clearStyle.
  void Frame(const std::vector<TermCell>& want, const TermStyle& clearStyle, std::string& out);
  // Cursor on or off, its shape (a DECSCUSR number) where the terminal can
  // change it, its place (rows and columns from 0).
  void ShowCursor(bool visible, std::string& out);
  void CursorShape(int shape, std::string& out);
  // The user's own shape back, after CursorShape.
  void CursorShapeReset(std::string& out) const;
  void MoveTo(int row, int col, std::string& out);
  // Colours and attributes back to the terminal's own, normal characters.
  void Normal(std::string& out);

  const TerminalCaps& Caps() const { return caps_; }

 private:
  struct Sent {
    TermCell cell;
    bool known = false;
  };
  // The terminal as the bytes sent so far leave it, to try a way of
  // painting and go back.
  struct Snapshot {
    std::vector<Sent> sent;
    TermStyle style;
    bool styleKnown, alternate, charsetKnown, placeKnown, wrapPending;
    int row, col;
  };
  Snapshot Save() const;
  void Restore(const Snapshot& snapshot);
  bool Changed(int index, const TermCell& want) const;
  // Changed and to be painted in the pass now running.
  bool Due(int index, const TermCell& want) const;
  int PassOf(const TermCell& cell) const;
  void PaintPasses(const std::vector<TermCell>& want, std::string& out);
  void PaintRow(int row, const std::vector<TermCell>& want);
  int PaintRun(int row, int col, const std::vector<TermCell>& want, int end);
  bool GapWorthPainting(int row, int col, int next, const std::vector<TermCell>& want);
  std::string Move(int row, int col) const;
  void SetStyle(const TermCell& cell);
  std::string SgrFor(const TermStyle& want) const;
  // setaf or setab for a colour, built once.
  const std::string& ColourText(const std::string& capability, std::vector<std::string>& known,
                                int colour) const;
  void PutCell(const TermCell& cell);
  const std::string& GlyphBytes(const Glyph& glyph, bool* alternate) const;
  TermStyle Shown(const TermCell& cell) const;
  void Advance(int count);

  TerminalCaps caps_;
  bool ansiSgr_ = false;  // every attribute is an ECMA-48 SGR: they combine
  bool repeats_ = false;  // the terminal repeats the last character (REP)
  int rows_ = 0;
  int cols_ = 0;
  std::vector<Sent> sent_;
  // The cursor's moves for this size: cup by cell (built when first
  // needed), cuf by distance, hpa by column, vpa by row; the colours' halves.
  mutable std::vector<std::string> cupText_;
  std::vector<std::string> cufText_, hpaText_, vpaText_;
  mutable std::vector<std::string> setafText_, setabText_;
  // The bytes of the glyphs met so far, in a small table by character.
  struct EncodedGlyph {
    Glyph glyph;
    bool known = false;
    bool alternate = false;
    std::string bytes;
  };
  mutable std::array<EncodedGlyph, 256> encoded_;
  bool cleared_ = false;  // the next frame starts from a cleared terminal
  std::string* out_ = nullptr;
  // The colours whose cells wait for passes of their own, one pass each
  // after the first (which paints the rest), and the pass running.
  std::vector<TermStyle> later_;
  int pass_ = 0;
  // The terminal's state as last sent; unknown after Forget.
  TermStyle style_;
  bool styleKnown_ = false;
  bool alternate_ = false;
  bool charsetKnown_ = false;
  int row_ = 0;
  int col_ = 0;
  bool placeKnown_ = false;
  bool wrapPending_ = false;  // written in the last column, not wrapped yet
};

}  // namespace zd::terminal

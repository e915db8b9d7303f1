// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The menu bar with its pull-downs: building the bar from the program's
// table of labels and entries, and running it on keys and clicks until the
// user chooses or leaves.
#include <algorithm>

#include "platform/keys.h"
#include "screenkit/kit.h"
#include "screenkit/menu_state.h"

namespace zd {
namespace {

constexpr char kHotMark = '^';

// Case folding for hotkeys: ASCII letters and the German umlauts.
uint8_t Lower(uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<uint8_t>(ch - 'A' + 'a');
  switch (ch) {
    case 0x8E:
      return 0x84;  // Ä
    case 0x99:
      return 0x94;  // Ö
    case 0x9A:
      return 0x81;  // Ü
    default:
      return ch;
  }
}

// The character after the first "^", folded; 0 when there is none.
uint8_t HotChar(const std::string& text) {
  const std::size_t mark = text.find(kHotMark);
  if (mark == std::string::npos || mark + 1 >= text.size()) return 0;
  return Lower(static_cast<uint8_t>(text[mark + 1]));
}

void Recolour(Screen& screen, int row, int col, int count, Colour colour) {
  for (int c = col; c < col + count; ++c) {
    Cell cell = screen.Get(row, c);
    cell.attr = colour.Byte();
    screen.Put(row, c, cell);
  }
}

// The current label stands out one cell wider than its text on each side.
void HighlightLabel(Kit& kit, const MenuState& m, int label) {
  const MenuLabel& l = m.labels[label - 1];
  Recolour(kit.platform().screen, m.row, l.col - 1, l.width + 2, kit.settings.menuSelectColour);
}

void UnhighlightLabel(Kit& kit, const MenuState& m, int label) {
  const MenuLabel& l = m.labels[label - 1];
  for (int c = l.col - 1; c <= l.col + l.width; ++c) {
    if (c >= 1 && c <= Screen::kCols) kit.platform().screen.Put(m.row, c, m.barCells[c - 1]);
  }
}

void SnapshotBar(Kit& kit, MenuState& m) {
  for (int c = 1; c <= Screen::kCols; ++c) m.barCells[c - 1] = kit.platform().screen.Get(m.row, c);
}

void DrawEntry(Kit& kit, const MenuState& m, int entry, bool selected) {
  const KitSettings& s = kit.settings;
  const PullDownDef& p = m.labels[m.openLabel - 1].pullDown;
  const int row = m.top + entry;
  const int inner = m.width - 2;
  kit.Print(row, m.left + 1, std::string(static_cast<std::size_t>(std::max(inner, 0)), ' '),
            s.pullDownItemColour);
  kit.PrintHot(row, m.left + 2, p.entries[entry - 1], s.pullDownItemColour, s.pullDownHotColour);
  if (selected) Recolour(kit.platform().screen, row, m.left + 1, inner, s.pullDownSelectColour);
}

void OpenPullDown(Kit& kit, MenuState& m, int label) {
  const KitSettings& s = kit.settings;
  PullDownDef& p = m.labels[label - 1].pullDown;
  int longest = 0;
  for (const std::string& e : p.entries) longest = std::max(longest, Kit::VisibleLength(e));
  const int height = static_cast<int>(p.entries.size()) + 2;
  const int width = longest + 4;
  const int shadowCols = s.pullDownShadow == 2 ? 2 : 0;
  int top = m.row + 1;
  int left = m.labels[label - 1].col - 1;
  if (top + height - 1 > s.pullDownMaxRow) top = s.pullDownMaxRow - height + 1;
  if (left + width - 1 + shadowCols > s.pullDownMaxCol)
    left = s.pullDownMaxCol - shadowCols - width + 1;
  top = std::max(top, 1);
  left = std::max(left, 1);

  const int below = kit.OpenWindowCount();
  if (kit.OpenWindow(top, left, height, width, s.pullDownFrameColour, s.pullDownFrame,
                     s.pullDownShadow) == 0) {
    return;  // no room on the window stack: the label acts as one without
  }
  m.openLabel = label;
  m.windowsBelow = below;
  m.top = top;
  m.left = left;
  m.height = height;
  m.width = width;
  for (int r = top + 1; r < top + height - 1; ++r) {
    Recolour(kit.platform().screen, r, left + 1, width - 2, s.pullDownItemColour);
  }
  if (!p.header.empty()) kit.WindowTitle(s.pullDownTitlePos, p.header, s.pullDownTitleColour);
  p.current = std::clamp(p.current, 1, static_cast<int>(p.entries.size()));
  for (int e = 1; e <= static_cast<int>(p.entries.size()); ++e)
    DrawEntry(kit, m, e, e == p.current);
}

// Closing a pull-down always reports its current entry, chosen or not.
void ClosePullDown(Kit& kit, MenuState& m) {
  if (m.openLabel == 0) return;
  m.result.entry = m.labels[m.openLabel - 1].pullDown.current;
  while (kit.OpenWindowCount() > m.windowsBelow) kit.CloseWindow();
  m.openLabel = 0;
}

void MoveEntry(Kit& kit, MenuState& m, int entry) {
  PullDownDef& p = m.labels[m.openLabel - 1].pullDown;
  DrawEntry(kit, m, p.current, false);
  p.current = entry;
  DrawEntry(kit, m, p.current, true);
}

int LabelAt(const MenuState& m, int col) {
  for (std::size_t i = 0; i < m.labels.size(); ++i) {
    const MenuLabel& l = m.labels[i];
    if (col >= l.col && col < l.col + l.width) return static_cast<int>(i) + 1;
  }
  return 0;
}

int LabelWithAltKey(const MenuState& m, uint8_t ch) {
  for (std::size_t i = 0; i < m.labels.size(); ++i) {
    if (m.labels[i].altKey != 0 && m.labels[i].altKey == ch) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

void Kit::MenuBarStart(const std::string& title) {
  MenuState& m = *menu_;
  m.labels.clear();
  m.openLabel = 0;
  m.row = settings.menuBarRow;
  m.nextCol = static_cast<int>(title.size()) + settings.menuItemGap + 1;
  settings.menuCurrentItem = 0;
  Print(m.row, 1, std::string(Screen::kCols, ' '), settings.menuBarColour);
  Print(m.row, 1, title, settings.menuBarTitleColour);
  SnapshotBar(*this, m);
  NewScreen();
}

int Kit::MenuBarAdd(const MenuBarLabel& label) {
  MenuState& m = *menu_;
  const std::string& text = label.label;
  const int width = VisibleLength(text);
  if (text.empty() || m.nextCol + width - 1 > Screen::kCols) return 0;
  MenuLabel l;
  l.col = m.nextCol;
  l.width = width;
  const uint8_t hot = HotChar(text);
  l.altKey = keys::AltKey(hot) != 0 ? hot : 0;
  l.pullDown.header = label.header;
  const std::size_t taken =
      std::min(label.entries.size(), static_cast<std::size_t>(PullDownDef::kMaxEntries));
  l.pullDown.entries.assign(label.entries.begin(), label.entries.begin() + taken);
  l.pullDown.shown = taken > 0;
  PrintHot(m.row, l.col, text, settings.menuItemColour, settings.menuHotColour);
  SnapshotBar(*this, m);
  // Each "^" takes no cell, so one mark per label leaves exactly the gap free.
  m.nextCol = l.col + static_cast<int>(text.size()) + settings.menuItemGap - 1;
  l.text = text;
  m.labels.push_back(std::move(l));
  settings.menuCurrentItem = 1;
  return -1;
}

namespace {

// One run of the menu bar, split by what it handles: a click, a key while a
// pull-down is open, a key on the bar.
class BarRun {
 public:
  // What a handler made of an event: the run goes on, ends with `key`, or
  // `key` goes on to the next handler.
  struct Step {
    enum Kind { Continue, End, Pass } kind;
    uint16_t key = 0;
  };

  BarRun(Kit& kit, MenuState& m)
      : kit_(kit),
        m_(m),
        count_(static_cast<int>(m.labels.size())),
        current_(std::clamp(kit.settings.menuCurrentItem, 1, count_)) {}

  int Current() const { return current_; }

  void Begin() {
    // A pull-down left open by the last run (menuKeepOpen) stays open only
    // if its label is still the current one.
    if (m_.openLabel != 0 && m_.openLabel != current_) ClosePullDown(kit_, m_);
    kit_.settings.menuCurrentItem = current_;
    HighlightLabel(kit_, m_, current_);
    if (m_.openLabel == 0 && m_.labels[current_ - 1].pullDown.shown) {
      OpenPullDown(kit_, m_, current_);
    }
  }

  Step OnClick(const Kit::Event& event) {
    // The open pull-down lies on top of everything else, even of the bar
    // when it had to move up over it.
    if (m_.openLabel != 0 && event.row >= m_.top && event.row < m_.top + m_.height &&
        event.col >= m_.left && event.col < m_.left + m_.width) {
      const int entry = event.row - m_.top;
      const int entries = static_cast<int>(m_.labels[m_.openLabel - 1].pullDown.entries.size());
      if (entry < 1 || entry > entries || event.col == m_.left ||
          event.col == m_.left + m_.width - 1) {
        return {Step::Continue};  // the frame
      }
      MoveEntry(kit_, m_, entry);
      return {Step::End, keys::kEnter};
    }
    if (event.row == m_.row) {
      const int label = LabelAt(m_, event.col);
      if (label == 0) return {Step::End, 0};
      if (label != current_ || m_.openLabel == 0) Select(label);
      if (m_.openLabel == 0) return {Step::End, keys::kEnter};
      return {Step::Continue};
    }
    const uint16_t key = kit_.FieldKeyAt(event.row, event.col);
    if (key == 0) return {Step::Continue};
    return {Step::Pass, key};
  }

  Step OnPullDownKey(uint16_t key) {
    PullDownDef& p = m_.labels[m_.openLabel - 1].pullDown;
    const int entries = static_cast<int>(p.entries.size());
    if (key == keys::kDown) {
      MoveEntry(kit_, m_, p.current % entries + 1);
      return {Step::Continue};
    }
    if (key == keys::kUp) {
      MoveEntry(kit_, m_, (p.current + entries - 2) % entries + 1);
      return {Step::Continue};
    }
    if (key == keys::kHome || key == keys::kEnd) {
      MoveEntry(kit_, m_, key == keys::kHome ? 1 : entries);
      return {Step::Continue};
    }
    if (key == keys::kEnter) return {Step::End, keys::kEnter};
    if (key == keys::kRight || key == keys::kTab) {
      Select(Next());
      return {Step::Continue};
    }
    if (key == keys::kLeft || key == keys::kShiftTab) {
      Select(Previous());
      return {Step::Continue};
    }
    if (key == keys::kEsc) {
      ClosePullDown(kit_, m_);
      return {Step::End, key};
    }
    if (const uint8_t ch = keys::CharCode(key); ch != 0) {
      int chosen = 0;
      for (int e = 1; e <= entries && chosen == 0; ++e) {
        if (HotChar(p.entries[e - 1]) == Lower(ch)) chosen = e;
      }
      if (chosen == 0) return {Step::Continue};  // a letter that is no hotkey does nothing
      MoveEntry(kit_, m_, chosen);
      return {Step::End, keys::kEnter};
    }
    // Any other key leaves the pull-down and acts on the bar.
    ClosePullDown(kit_, m_);
    return {Step::Pass, key};
  }

  Step OnBarKey(uint16_t key) {
    if (key == keys::kRight || key == keys::kTab) {
      Select(Next());
    } else if (key == keys::kLeft || key == keys::kShiftTab) {
      Select(Previous());
    } else if (key == keys::kPgUp) {
      Select(1);
    } else if (key == keys::kPgDn) {
      Select(count_);
    } else if (key == keys::kUp || key == keys::kDown) {
      // nothing above or below a bar label
    } else if (key == keys::kEsc || key == keys::kF10) {
      return {Step::End, key};
    } else if (const uint8_t alt = keys::AltKeyChar(key); alt != 0) {
      const int label = LabelWithAltKey(m_, alt);
      if (label == 0) return {Step::End, key};
      Select(label);
      if (m_.openLabel == 0) return {Step::End, keys::kEnter};
    } else if (keys::CharCode(key) != 0) {
      return {Step::End, keys::kEnter};
    } else {
      return {Step::End, key};
    }
    return {Step::Continue};
  }

 private:
  // Makes a label current; its pull-down, if it has one, opens at once.
  void Select(int label) {
    ClosePullDown(kit_, m_);
    UnhighlightLabel(kit_, m_, current_);
    current_ = label;
    kit_.settings.menuCurrentItem = current_;
    HighlightLabel(kit_, m_, current_);
    if (m_.labels[current_ - 1].pullDown.shown) OpenPullDown(kit_, m_, current_);
  }
  int Next() const { return current_ % count_ + 1; }
  int Previous() const { return (current_ + count_ - 2) % count_ + 1; }

  Kit& kit_;
  MenuState& m_;
  const int count_;
  int current_;
};

}  // namespace

MenuResult Kit::MenuBarRun() {
  MenuState& m = *menu_;
  CallCursorHook(0);
  if (m.labels.empty()) return m.result;
  BarRun run(*this, m);
  run.Begin();

  uint16_t endKey = 0;
  for (;;) {
    const Event event = NextEvent();
    BarRun::Step step{BarRun::Step::Pass, event.key};
    if (event.click) step = run.OnClick(event);
    if (step.kind == BarRun::Step::Pass && m.openLabel != 0) step = run.OnPullDownKey(step.key);
    if (step.kind == BarRun::Step::Pass) step = run.OnBarKey(step.key);
    if (step.kind == BarRun::Step::End) {
      endKey = step.key;
      break;
    }
  }

  const int current = run.Current();
  if (m.openLabel != 0) m.result.entry = m.labels[m.openLabel - 1].pullDown.current;
  if (settings.menuKeepOpen == 0) {
    ClosePullDown(*this, m);
    for (int c = 1; c <= Screen::kCols; ++c) platform_.screen.Put(m.row, c, m.barCells[c - 1]);
  }
  m.result.label = current;
  settings.menuCurrentItem = current;
  SetLastKey(endKey);
  return m.result;
}

MenuResult Kit::MenuCloseLevels(int n) {
  MenuState& m = *menu_;
  if (n != 0 && m.openLabel != 0) ClosePullDown(*this, m);
  return m.result;
}

}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The line editor of dialog text fields, key by key.
#include "screenkit/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/case_name.h"

namespace zd {
namespace {

using Keys = std::vector<uint16_t>;

// The cast to uint8_t matters for characters above 0x7F: where char is signed they would be
// negative, and widening them to a 16-bit key would set the high byte too.
Keys Typed(const std::string& text) {
  Keys out;
  for (const char c : text) out.push_back(keys::CharKey(static_cast<uint8_t>(c)));
  return out;
}

// Joins key sequences, so that a table row can mix named keys and typed text, as in Keys{kHome} +
// Typed("xy"). The left side is taken by value and extended, so neither operand of the caller
// changes.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The text is padded with blanks or cut until it has exactly the given width, and the cursor goes
// behind the last non-blank but never past the last position. For " a  " in width 6 the leading
// blank counts and the trailing ones do not, which gives cursor 2. Width 0 has no last position,
// and the cursor is then 0, not -1.
TEST(LineEditorTest, StartsAtExactWidthWithTheCursorBehindTheText) {
  struct Case {
    std::string text;
    int width;
    std::string wantText;
    int wantCursor;
  };
  const Case cases[] = {
      {"100", 4, "100 ", 3},     // behind the last character
      {"1000", 4, "1000", 3},    // full: on the last position
      {"123456", 4, "1234", 3},  // cut to the width
      {"", 4, "    ", 0},       {" a  ", 6, " a    ", 2}, {"a", 0, "", 0},
  };
  for (const Case& c : cases) {
    const LineEditor editor(c.text, c.width, true);
    EXPECT_EQ(editor.Text(), c.wantText) << c.text;
    EXPECT_EQ(editor.Cursor(), c.wantCursor) << c.text;
    EXPECT_TRUE(editor.Marked());
  }
}

// One row of the key table: the starting state of an editor, the keys pressed in order and the
// state expected after the last one. wantText has to be written at full width, trailing blanks
// included, because Text() returns the padded field.
struct KeyCase {
  // Also becomes the test's name by way of CaseName, so each row needs a text that still differs
  // from the others after that conversion; GoogleTest refuses duplicate names.
  const char* what;
  std::string text;
  int width;
  bool marked;
  // Handed to Press with every key of the row. The Ins key in a row therefore does not switch this
  // value; a row that wants insert mode sets it from the start.
  bool insert;
  Keys keys;
  std::string wantText;
  int wantCursor;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Without it a failing row would be reported as a dump of the struct's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.what;
}

class LineEditorKeys : public ::testing::TestWithParam<KeyCase> {};

// Press must return true for each key in a row, even for one that changes nothing, such as Left at
// the first position. Keys that end the edit therefore cannot be put in this table. The mark must
// be gone at the end, so a row that starts marked needs at least one key.
TEST_P(LineEditorKeys, EditsTheText) {
  const KeyCase& c = GetParam();
  LineEditor editor(c.text, c.width, c.marked);
  for (const uint16_t key : c.keys) {
    EXPECT_TRUE(editor.Press(key, c.insert)) << "key " << std::hex << key;
  }
  EXPECT_EQ(editor.Text(), c.wantText);
  EXPECT_EQ(editor.Cursor(), c.wantCursor);
  EXPECT_FALSE(editor.Marked());
}

const uint16_t kHome = keys::kHome;
const uint16_t kEnd = keys::kEnd;
const uint16_t kLeft = keys::kLeft;
const uint16_t kRight = keys::kRight;
const uint16_t kDel = keys::kDel;
const uint16_t kBack = keys::kBackspace;
const uint16_t kCtrlLeft = keys::kCtrlLeft;
const uint16_t kCtrlRight = keys::kCtrlRight;

// Unless a row starts with Home, its first key acts behind the given text, or on the last position
// if the text fills the width. Typing "abcd" into width 3 puts c on position 2, where the cursor
// stays, so d overwrites it: "abd". The tab stops in the Del rows are every 8 positions counted
// from 0. In "ab      cd" the word starts at 8, so Del at 2 removes all six blanks; with the word
// at 7 it removes one. With x at 16 and the cursor at 1, Del removes eight blanks and x lands on
// 8.
INSTANTIATE_TEST_SUITE_P(
    Table, LineEditorKeys,
    ::testing::Values(
        // The mark: a first character replaces the text, another key keeps it.
        KeyCase{"marked text replaced by the first character", "100", 4, true, false, Typed("5"),
                "5   ", 1},
        KeyCase{"marked text replaced also in insert mode", "abcd", 4, true, true, Typed("xy"),
                "xy  ", 2},
        KeyCase{"first key Left only unmarks and moves", "100", 4, true, false,
                Keys{kLeft} + Typed("7"), "107 ", 3},
        KeyCase{"first key End keeps the text for appending", "10", 4, true, false,
                Keys{kEnd} + Typed("05"), "1005", 3},
        KeyCase{"first key Ins keeps the text", "10", 4, true, true, Keys{keys::kIns} + Typed("5"),
                "105 ", 3},
        KeyCase{"first key Del deletes instead of replacing", "abc", 3, true, false, Keys{kDel},
                "ab ", 2},
        // Characters.
        KeyCase{"overwrite", "abcd", 4, false, false, Keys{kHome} + Typed("xy"), "xycd", 2},
        KeyCase{"insert moves the rest right, last one lost", "abcd", 4, false, true,
                Keys{kHome} + Typed("x"), "xabc", 1},
        KeyCase{"insert into blanks keeps the text", "ab", 4, false, true,
                Keys{kHome, kRight} + Typed("x"), "axb ", 2},
        KeyCase{"typing at the last position stays on it", "", 3, false, false, Typed("abcd"),
                "abd", 2},
        KeyCase{"a key with a character and no scan code is a character", "", 3, false, false,
                Keys{0x0041, 0x0001}, "A\x01 ", 2},
        KeyCase{"space is a character", "ab", 3, false, false, Keys{kHome} + Typed(" "), " b ", 1},
        // Cursor movement.
        KeyCase{"Left stops at the first position", "ab", 3, false, false,
                Keys{kLeft, kLeft, kLeft, kLeft} + Typed("x"), "xb ", 1},
        KeyCase{"Right stops at the last position", "", 3, false, false,
                Keys{kRight, kRight, kRight, kRight} + Typed("x"), "  x", 2},
        KeyCase{"Home goes to the first position", "abc", 5, false, false, Keys{kHome}, "abc  ", 0},
        KeyCase{"End goes behind the last non-blank", "a c", 5, false, false, Keys{kHome, kEnd},
                "a c  ", 3},
        KeyCase{"End on a full text stays on the last position", "abc", 3, false, false,
                Keys{kHome, kEnd}, "abc", 2},
        KeyCase{"Ctrl-Left to the previous word starts", "ab cd  ef", 10, false, false,
                Keys{kCtrlLeft, kCtrlLeft}, "ab cd  ef ", 3},
        KeyCase{"Ctrl-Left from inside a word to its start", "ab cdef", 8, false, false,
                Keys{kLeft, kLeft, kCtrlLeft}, "ab cdef ", 3},
        KeyCase{"Ctrl-Left with no word before stays", "  ab", 6, false, false,
                Keys{kHome, kRight, kCtrlLeft}, "  ab  ", 1},
        KeyCase{"Ctrl-Right to the next word starts", "ab cd  ef", 10, false, false,
                Keys{kHome, kCtrlRight, kCtrlRight}, "ab cd  ef ", 7},
        KeyCase{"Ctrl-Right with no word after stays", "ab cd", 8, false, false,
                Keys{kHome, kCtrlRight, kCtrlRight, kCtrlRight}, "ab cd   ", 3},
        // Del.
        KeyCase{"Del removes at the cursor, a blank enters at the end", "abcd", 4, false, false,
                Keys{kHome, kDel}, "bcd ", 0},
        KeyCase{"Del on a blank pulls a word at a tab stop back to the cursor", "ab      cd", 12,
                false, false, Keys{kHome, kRight, kRight, kDel}, "abcd        ", 2},
        KeyCase{"Del on a blank removes at most back to the previous tab stop",
                "a" + std::string(15, ' ') + "x", 20, false, false, Keys{kHome, kRight, kDel},
                "a" + std::string(7, ' ') + "x" + std::string(11, ' '), 1},
        KeyCase{"Del on a blank before a word off the tab stops removes one", "ab     cd", 10,
                false, false, Keys{kHome, kRight, kRight, kDel}, "ab    cd  ", 2},
        KeyCase{"Del on a character before a word at a tab stop removes one", "abc     cd", 12,
                false, false, Keys{kHome, kRight, kRight, kDel}, "ab     cd   ", 2},
        KeyCase{"Del on trailing blanks changes nothing", "ab", 4, false, false, Keys{kDel}, "ab  ",
                2},
        // Backspace.
        KeyCase{"Backspace removes left of the cursor", "abc", 5, false, false, Keys{kBack},
                "ab   ", 2},
        KeyCase{"Backspace on a full text removes the one before the last", "abcd", 4, false, false,
                Keys{kBack}, "abd ", 2},
        KeyCase{"Backspace at the first position does nothing", "abc", 4, false, false,
                Keys{kHome, kBack}, "abc ", 0},
        KeyCase{"Backspace ignores the tab-stop rule", "ab      cd", 12, false, false,
                Keys{kHome, kRight, kRight, kRight, kBack}, "ab     cd   ", 2},
        // Ctrl-Y.
        KeyCase{"Ctrl-Y blanks the text, cursor to the start", "abcd", 4, false, false,
                Keys{keys::kCtrlY}, "    ", 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return CaseName(info.param.what); });

// A false result from Press tells the caller that the key was not used for editing, and text and
// cursor must then be as they were before.
TEST(LineEditorTest, OtherKeysEndTheEditAndChangeNothing) {
  const uint16_t ending[] = {keys::kEnter, keys::kEsc,  keys::kTab,   keys::kShiftTab,
                             keys::kUp,    keys::kDown, keys::kPgUp,  keys::kPgDn,
                             keys::kF1,    keys::kF8,   keys::kCtrlC, keys::AltKey('o')};
  // A new editor for each key, so that a change made by one key is reported for that key and
  // cannot carry over to the next.
  for (const uint16_t key : ending) {
    LineEditor editor("abc", 5, false);
    EXPECT_FALSE(editor.Press(key, false)) << std::hex << key;
    EXPECT_EQ(editor.Text(), "abc  ") << std::hex << key;
    EXPECT_EQ(editor.Cursor(), 3) << std::hex << key;
  }
  // An ending key as the first key keeps the marked text too.
  LineEditor marked("100", 4, true);
  EXPECT_FALSE(marked.Press(keys::kEnter, false));
  EXPECT_EQ(marked.Text(), "100 ");
}

// A key holds the character in its low byte and the scan code in its high byte. A character
// without a scan code counts as typed text even below 0x20, as 0x0005 shows, while editing keys
// such as Backspace and Tab must not be taken for text.
TEST(LineEditorTest, KnowsWhichKeysAreCharacters) {
  EXPECT_TRUE(LineEditor::IsCharacter(keys::kSpace));
  EXPECT_TRUE(LineEditor::IsCharacter(keys::CharKey('a')));
  EXPECT_TRUE(LineEditor::IsCharacter(keys::CharKey(0x84)));  // ä
  EXPECT_TRUE(LineEditor::IsCharacter(0x00E0));               // typed as Alt+224
  EXPECT_TRUE(LineEditor::IsCharacter(0x0005));
  EXPECT_FALSE(LineEditor::IsCharacter(keys::kCtrlY));
  EXPECT_FALSE(LineEditor::IsCharacter(keys::kEnter));
  EXPECT_FALSE(LineEditor::IsCharacter(keys::kBackspace));
  EXPECT_FALSE(LineEditor::IsCharacter(keys::kTab));
  EXPECT_FALSE(LineEditor::IsCharacter(keys::kUp));
  // The low byte is 0xE0, the same as in the accepted key 0x00E0 above; only the scan code 0x48
  // tells the two apart, so testing the low byte alone would not do.
  EXPECT_FALSE(LineEditor::IsCharacter(0x48E0));  // grey Up
  EXPECT_FALSE(LineEditor::IsCharacter(0x0000));
}

TEST(LineEditorTest, TrimsLeadingAndTrailingBlanksOnly) {
  EXPECT_EQ(LineEditor::Trim("  abc "), "abc");
  EXPECT_EQ(LineEditor::Trim("a b"), "a b");
  EXPECT_EQ(LineEditor::Trim("    "), "");
  EXPECT_EQ(LineEditor::Trim(""), "");
}

// The length counts blanks inside the text but not the padding, so "a c" in width 6 gives 3 and a
// field of blanks gives 0.
TEST(LineEditorTest, ContentLengthEndsAtTheLastNonBlank) {
  EXPECT_EQ(LineEditor("a c", 6, false).ContentLength(), 3);
  EXPECT_EQ(LineEditor("", 6, false).ContentLength(), 0);
  // On a full field the length equals the width, one more than the highest cursor position, so it
  // cannot serve as a cursor without a limit.
  EXPECT_EQ(LineEditor("abc", 3, false).ContentLength(), 3);
}

}  // namespace
}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The terminal input decoder: byte strings as terminals send them, and the
// key words, mouse events and pasted text they must give.
#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace zd::terminal {
namespace {

using Type = DecodedEvent::Type;
using Events = std::vector<DecodedEvent>;

// A key word holds the scan code in its high byte and the character code in its low byte: 0x1E61
// is scan code 0x1E with 'a' (0x61). Keys that type no character have a zero low byte, such as
// 0x3B00 for F1.
DecodedEvent K(uint16_t key) {
  return DecodedEvent::KeyOf(key);
}
// Takes the row first, while the mouse reports send the column first: ESC [ < 0 ; 10 ; 5 M must
// give Down(5, 10). Swapping the two arguments still compiles, so check new cases for it.
DecodedEvent Down(int row, int col) {
  return DecodedEvent::MouseOf(Type::MouseDown, row, col);
}
// An X10 release (button value 3) does not say which button went up. The table therefore wants
// this event after a left press, and nothing when there was no press or when the right button was
// pressed.
DecodedEvent Up(int row, int col) {
  return DecodedEvent::MouseOf(Type::MouseUp, row, col);
}
// The held flag tells a drag from plain motion: SGR button value 32 must give true, 35 must give
// false.
DecodedEvent Move(int row, int col, bool held) {
  return DecodedEvent::MouseOf(Type::MouseMove, row, col, held);
}
// The text is in code page 437, one byte per character, not the UTF-8 the terminal sent: a pasted
// "ü" arrives as C3 BC and is expected here as 81.
DecodedEvent Paste(std::string cp437) {
  return DecodedEvent::PasteOf(std::move(cp437));
}
// Expected for characters without a cp437 code and for broken UTF-8. Both constants must stay
// above kCases: the table copies them while it is initialised, and objects in one source file are
// initialised in the order of their definitions.
const DecodedEvent kRefused = DecodedEvent::Of(Type::Refused);
// Ctrl-Z (0x1A) must come out as this event and not as a key word, unlike the other Ctrl letters
// in the table.
const DecodedEvent kSuspend = DecodedEvent::Of(Type::Suspend);

// X10 mouse report: ESC [ M and button, column, row, each plus 32.
std::string X10(int button, int col, int row) {
  // A click at column 10, row 5 ends in the bytes 32, 42, 37. The largest coordinate that fits is
  // 223, as 32 + 223 = 255; a larger one would wrap round in the cast. From column 96 on the byte
  // is above 127, so it must not be read as UTF-8.
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + col) +
         static_cast<char>(32 + row);
}

// One row of the table: the bytes go into a new decoder, and the complete list of events must
// match, in order. The name also becomes part of the test's name, and googletest wants those to be
// unique within a suite.
struct Case {
  const char* name;
  // A literal ends at its first NUL when it is made into a string, so the NUL case builds its
  // string by count. Some literals are split in two because a hex escape takes every hex digit
  // that follows: "\x1b" "1" written as one would be the single escape 0x1B1.
  std::string bytes;
  bool timeout;  // the ESC wait passes after the bytes
  // An empty list is a real expectation: the input must be swallowed, or held back as incomplete,
  // without giving any event.
  Events expected;
};

// Key words written out as the BIOS of a German keyboard gives them.
const Case kCases[] = {
    // Typed characters.
    {"letter", "a", false, {K(0x1E61)}},
    {"capital", "A", false, {K(0x1E41)}},
    {"german z and y", "zy", false, {K(0x157A), K(0x2C79)}},
    {"digit and space", "1 ", false, {K(0x0231), K(0x3920)}},
    {"altgr character is plain typing", "@{", false, {K(0x1040), K(0x087B)}},
    {"umlaut a", "\xc3\xa4", false, {K(0x2884)}},
    {"umlauts o u", "\xc3\xb6\xc3\xbc", false, {K(0x2794), K(0x1A81)}},
    {"capital umlaut", "\xc3\x96", false, {K(0x2799)}},
    {"sharp s", "\xc3\x9f", false, {K(0x0CE1)}},
    {"euro has no cp437 code", "\xe2\x82\xac", false, {kRefused}},
    {"box glyph typed", "\xe2\x94\x80", false, {K(0x00C4)}},
    {"note glyph is not enter", "\xe2\x99\xaa", false, {K(0x000D)}},
    // Control bytes.
    {"enter", "\r", false, {K(0x1C0D)}},
    // tmux sends keypad Enter as a line feed unless the keypad is in
    // application mode; in raw mode that would read as Ctrl-J.
    {"line feed is keypad enter", "\n", false, {K(0x1C0D)}},
    {"esc then keypad enter", "\x1b\n", false, {K(0x011B), K(0x1C0D)}},
    {"tab", "\t", false, {K(0x0F09)}},
    {"delete byte is backspace", "\x7f", false, {K(0x0E08)}},
    {"ctrl-h is backspace", "\x08", false, {K(0x0E08)}},
    {"ctrl-y", "\x19", false, {K(0x2C19)}},
    {"ctrl-c", "\x03", false, {K(0x2E03)}},
    {"ctrl-a", "\x01", false, {K(0x1E01)}},
    {"ctrl-z suspends", "\x1a", false, {kSuspend}},
    {"nul gives nothing", std::string(1, '\0'), false, {}},
    // Esc and Alt.
    {"esc alone after the pause", "\x1b", true, {K(0x011B)}},
    {"esc alone waits", "\x1b", false, {}},
    {"esc esc", "\x1b\x1b", false, {K(0x011B)}},
    {"esc esc esc", "\x1b\x1b\x1b", true, {K(0x011B), K(0x011B)}},
    {"esc then enter", "\x1b\r", false, {K(0x011B), K(0x1C0D)}},
    {"esc then tab", "\x1b\t", false, {K(0x011B), K(0x0F09)}},
    {"alt backspace as esc del", "\x1b\x7f", false, {K(0x0E00)}},
    {"alt backspace as esc bs", "\x1b\x08", false, {K(0x0E00)}},
    {"alt backspace twice", "\x1b\x7f\x1b\x7f", false, {K(0x0E00), K(0x0E00)}},
    {"esc esc del is esc and backspace", "\x1b\x1b\x7f", false, {K(0x011B), K(0x0E08)}},
    {"alt letter", "\x1bx", false, {K(0x2D00)}},
    {"alt capital letter", "\x1bX", false, {K(0x2D00)}},
    {"alt german y", "\x1by", false, {K(0x2C00)}},
    {"alt digit",
     "\x1b"
     "1",
     false,
     {K(0x7800)}},
    {"alt nine",
     "\x1b"
     "9",
     false,
     {K(0x8000)}},
    {"alt zero",
     "\x1b"
     "0",
     false,
     {K(0x8100)}},
    {"alt sharp s", "\x1b\xc3\x9f", false, {K(0x8200)}},
    {"alt with a sign gives nothing", "\x1b.a", false, {K(0x1E61)}},
    {"alt with an umlaut gives nothing", "\x1b\xc3\xa4", false, {}},
    {"alt o alone after the pause", "\x1bO", true, {K(0x1800)}},
    {"esc bracket alone is dropped", "\x1b[", true, {}},
    {"eighth bit is never alt", "\xe4", true, {kRefused}},
    // Function keys, xterm and aliases.
    {"f1-f4 ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", false, {K(0x3B00), K(0x3C00), K(0x3D00), K(0x3E00)}},
    {"f1-f4 vt220",
     "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
     false,
     {K(0x3B00), K(0x3C00), K(0x3D00), K(0x3E00)}},
    {"f1-f4 csi letters",
     "\x1b[P\x1b[1Q\x1b[R\x1b[S",
     false,
     {K(0x3B00), K(0x3C00), K(0x3D00), K(0x3E00)}},
    {"f5", "\x1b[15~", false, {K(0x3F00)}},
    {"f6-f10",
     "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     false,
     {K(0x4000), K(0x4100), K(0x4200), K(0x4300), K(0x4400)}},
    {"linux console f1-f5",
     "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     false,
     {K(0x3B00), K(0x3C00), K(0x3D00), K(0x3E00), K(0x3F00)}},
    // F11, F12 and modified function keys have key words of their own, so
    // that the program can tell they mean nothing to it.
    {"f11 f12", "\x1b[23~\x1b[24~", false, {K(0x8500), K(0x8600)}},
    {"shifted f-keys",
     "\x1b[1;2P\x1bO2Q\x1b[15;2~\x1b[24;2~",
     false,
     {K(0x5400), K(0x5500), K(0x5800), K(0x8800)}},
    {"ctrl f-keys",
     "\x1b[1;5S\x1b[21;5~\x1b[23;5~\x1b[11^",
     false,
     {K(0x6100), K(0x6700), K(0x8900), K(0x5E00)}},
    {"alt f-keys", "\x1b[1;3P\x1b[17;3~\x1b[24;3~", false, {K(0x6800), K(0x6D00), K(0x8C00)}},
    {"alt wins over ctrl and shift", "\x1b[1;8P\x1b[15;6~", false, {K(0x6800), K(0x6200)}},
    // Cursor block.
    {"arrows csi", "\x1b[A\x1b[B\x1b[C\x1b[D", false, {K(0x4800), K(0x5000), K(0x4D00), K(0x4B00)}},
    {"arrows ss3", "\x1bOA\x1bOB\x1bOC\x1bOD", false, {K(0x4800), K(0x5000), K(0x4D00), K(0x4B00)}},
    {"home aliases",
     "\x1b[H\x1b[1~\x1b[7~\x1bOH",
     false,
     {K(0x4700), K(0x4700), K(0x4700), K(0x4700)}},
    {"end aliases",
     "\x1b[F\x1b[4~\x1b[8~\x1bOF",
     false,
     {K(0x4F00), K(0x4F00), K(0x4F00), K(0x4F00)}},
    {"ins del", "\x1b[2~\x1b[3~", false, {K(0x5200), K(0x5300)}},
    {"page up down", "\x1b[5~\x1b[6~", false, {K(0x4900), K(0x5100)}},
    {"shift-tab", "\x1b[Z", false, {K(0x0F00)}},
    {"ctrl arrows xterm", "\x1b[1;5D\x1b[1;5C", false, {K(0x7300), K(0x7400)}},
    {"ctrl arrows old xterm", "\x1b[5D\x1b[5C", false, {K(0x7300), K(0x7400)}},
    {"ctrl arrows rxvt", "\x1bOd\x1bOc", false, {K(0x7300), K(0x7400)}},
    {"shift arrows xterm", "\x1b[1;2D\x1b[1;2C", false, {K(0xB400), K(0xB500)}},
    {"other modified keys are ignored", "\x1b[1;2A\x1b[1;3D\x1b[3;5~\x1b[1;5H", false, {}},
    {"keypad enter", "\x1bOM", false, {K(0x1C0D)}},
    {"application keypad digit", "\x1bOq", false, {K(0x0231)}},
    {"alt arrow of rxvt", "\x1b\x1b[A", false, {K(0x011B), K(0x4800)}},
    // Mouse.
    {"sgr click", "\x1b[<0;10;5M\x1b[<0;10;5m", false, {Down(5, 10), Up(5, 10)}},
    {"sgr far right", "\x1b[<0;300;2M", false, {Down(2, 300)}},
    {"sgr motion", "\x1b[<35;12;7M", false, {Move(7, 12, false)}},
    {"sgr drag", "\x1b[<32;12;7M", false, {Move(7, 12, true)}},
    {"sgr with ctrl held", "\x1b[<16;4;3M", false, {Down(3, 4)}},
    {"sgr right button and wheel ignored", "\x1b[<2;3;4M\x1b[<2;3;4m\x1b[<64;3;4M", false, {}},
    {"sgr column zero ignored", "\x1b[<0;0;4M", false, {}},
    {"x10 click", X10(0, 10, 5) + X10(3, 10, 5), false, {Down(5, 10), Up(5, 10)}},
    {"x10 motion", X10(35, 1, 25), false, {Move(25, 1, false)}},
    {"x10 release without press", X10(3, 10, 5), false, {}},
    {"x10 right button", X10(2, 10, 5) + X10(3, 10, 5), false, {}},
    {"x10 takes high bytes raw", X10(0, 200, 5), false, {Down(5, 200)}},
    {"x10 bytes may be escapes",
     "\x1b[M\x1b\x1b\x1b"
     "a",
     false,
     {K(0x1E61)}},
    // Bracketed paste.
    {"paste with newline", "\x1b[200~ab\ncd\x1b[201~", false, {Paste("abcd")}},
    {"paste drops controls", "\x1b[200~a\tb\r\x7f\x1b\x1b[A\x1b[201~", false, {Paste("ab")}},
    {"paste converts umlauts",
     "\x1b[200~Gr\xc3\xbc\xc3\x9f\x1b[201~",
     false,
     {Paste("Gr\x81\xe1")}},
    {"paste drops what cp437 lacks",
     "\x1b[200~a\xe2\x82\xac"
     "b\x1b[201~",
     false,
     {Paste("ab")}},
    {"keys after paste", "\x1b[200~x\r\x1b[201~\r", false, {Paste("x"), K(0x1C0D)}},
    {"empty paste", "\x1b[200~\x1b[201~", false, {}},
    {"paste end alone", "\x1b[201~a", false, {K(0x1E61)}},
    // Terminal replies: control strings ended by ST or BEL, dropped whole.
    {"colour report ended by st", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\a", false, {K(0x1E61)}},
    {"colour report ended by bel",
     "\x1b]10;rgb:0000/0000/0000\x07"
     "a",
     false,
     {K(0x1E61)}},
    {"dcs reply", "\x1bP1$r0m\x1b\\a", false, {K(0x1E61)}},
    {"apc and pm replies",
     "\x1b_Gi=1;OK\x1b\\\x1b^note\x07"
     "a",
     false,
     {K(0x1E61)}},
    {"reply with utf-8 and controls inside", "\x1b]2;Gr\xc3\xbc\xc3\x9f\r\x1a\x1b\\", false, {}},
    {"reply broken off by a new sequence", "\x1b]11;rgb:ff\x1b[A", false, {K(0x4800)}},
    {"reply cancelled by can",
     "\x1b]11;rgb\x18"
     "a",
     false,
     {K(0x1E61)}},
    {"reply never ended times out", "\x1b]11;rgb:ffff", true, {}},
    {"alt shift p alone after the pause", "\x1bP", true, {K(0x1900)}},
    {"alt ] gives nothing", "\x1b]", true, {}},
    // Unknown and broken input never leaks as characters.
    {"unknown tilde key", "\x1b[99~x", false, {K(0x2D78)}},
    {"device attributes answer", "\x1b[?1;2c", false, {}},
    {"too many parameters", "\x1b[1;2;3;4;5;6;7;8;9;10A", false, {}},
    {"overlong sequence", "\x1b[" + std::string(200, '1') + "A" + "b", false, {K(0x3062)}},
    {"huge parameter", "\x1b[99999999999999999999~\x1b[<0;99999999999;5M", false, {Down(5, 99999)}},
    {"intermediate byte", "\x1b[1 q", false, {}},
    {"unknown ss3", "\x1bOz", false, {}},
    {"sequence broken by esc", "\x1b[1;\x1b[A", false, {K(0x4800)}},
    {"sequence broken by enter", "\x1b[1\r", false, {K(0x1C0D)}},
    {"stray continuation byte", "\x80", false, {kRefused}},
    {"invalid lead bytes", "\xff\xc0", false, {kRefused, kRefused}},
    {"utf8 broken by ascii",
     "\xc3"
     "a",
     false,
     {kRefused, K(0x1E61)}},
    {"utf8 cut off", "\xe2\x82", true, {kRefused}},
    {"overlong utf8 slash", "\xc0\xaf", false, {kRefused, kRefused}},
    {"surrogate", "\xed\xa0\x80", false, {kRefused}},
};

// Expects a decoder that has been fed nothing yet, since events or half a sequence left from
// earlier input would mix with the result.
Events Decode(InputDecoder& decoder, const Case& c, bool byteByByte) {
  if (byteByByte) {
    // The view points at the loop's own copy of the byte, which is gone after each pass, so this
    // also requires Feed to take what it needs before it returns.
    for (const char b : c.bytes) decoder.Feed(std::string_view(&b, 1));
  } else {
    // The string is passed with its length, so a NUL among the bytes is fed too and does not end
    // the input.
    decoder.Feed(c.bytes);
  }
  // The pause has to come before the events are taken, because it may release one: a lone ESC
  // gives K(0x011B) with it and nothing without it.
  if (c.timeout) decoder.Timeout();
  return decoder.TakeEvents();
}

// Makes events readable in failure messages. Keys are printed as four hex digits, so they can be
// compared directly with the key words in the table.
std::string Show(const Events& events) {
  std::string out;
  // The fixed text takes up to 22 characters, " held" included, which leaves 41 for the four
  // numbers. Should a line ever be longer, snprintf cuts it and does not overrun the buffer.
  char buffer[64];
  for (const DecodedEvent& e : events) {
    std::snprintf(buffer, sizeof buffer, "[type %d key %04X at %d,%d%s]", static_cast<int>(e.type),
                  e.key, e.row, e.col, e.button ? " held" : "");
    out += buffer;
    // Pasted text is appended to the string directly, as it can be far longer than the buffer.
    if (e.type == Type::Paste) out += "\"" + e.text + "\"";
  }
  return out;
}

class DecoderCases : public testing::TestWithParam<Case> {};

// Input may arrive split at any byte, so each row runs twice and must give the same events whether
// its bytes come at once or singly.
TEST_P(DecoderCases, WholeAndByteByByte) {
  const Case& c = GetParam();
  for (const bool byteByByte : {false, true}) {
    // A new decoder for each pass keeps state left by the first from reaching the second.
    InputDecoder decoder;
    const Events got = Decode(decoder, c, byteByByte);
    // A failure here does not end the test, so the second pass still runs and shows whether the
    // fault depends on how the input was split.
    EXPECT_EQ(got, c.expected) << (byteByByte ? "byte by byte: " : "whole: ") << Show(got)
                               << " wanted " << Show(c.expected);
  }
}

// Makes one test of each row in kCases; a new row needs no other code.
INSTANTIATE_TEST_SUITE_P(Terminals, DecoderCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // googletest accepts only letters, digits and underscores in these
                           // names, while the table's names contain spaces and other signs.
                           return CaseName(info.param.name);
                         });

// A reply that has begun waits longer for its rest than a lone ESC P, which
// may be Alt+Shift+P typed by hand.
TEST(InputDecoder, AReplyUnderWayWaitsLongerForItsRest) {
  InputDecoder decoder;
  decoder.Feed("\x1bP");
  EXPECT_EQ(decoder.PendingTimeoutMs(), InputDecoder::kEscTimeoutMs);
  // The first byte after ESC P settles that this is a reply, and the longer wait applies from here
  // on.
  decoder.Feed("1$r");
  EXPECT_EQ(decoder.PendingTimeoutMs(), InputDecoder::kStringTimeoutMs);
  // This ESC may be the first half of the terminator ESC \, so it must not bring back the short
  // wait of a lone ESC.
  decoder.Feed("0m\x1b");
  EXPECT_EQ(decoder.PendingTimeoutMs(), InputDecoder::kStringTimeoutMs);
  // The backslash completes the terminator. Nothing is pending any more, which PendingTimeoutMs
  // reports as -1.
  decoder.Feed("\\");
  EXPECT_EQ(decoder.PendingTimeoutMs(), -1);
  EXPECT_TRUE(decoder.TakeEvents().empty());
}

// Follows one decoder through several inputs and checks the wait after each step. The events pile
// up until the end, where their order is checked as well.
TEST(InputDecoder, WaitsOnlyWhileSomethingIsIncomplete) {
  InputDecoder decoder;
  EXPECT_EQ(decoder.PendingTimeoutMs(), -1);
  decoder.Feed("a");
  EXPECT_EQ(decoder.PendingTimeoutMs(), -1);
  decoder.Feed("\x1b");
  EXPECT_EQ(decoder.PendingTimeoutMs(), InputDecoder::kEscTimeoutMs);
  decoder.Feed("[");
  EXPECT_EQ(decoder.PendingTimeoutMs(), InputDecoder::kEscTimeoutMs);
  decoder.Feed("A");
  EXPECT_EQ(decoder.PendingTimeoutMs(), -1);
  // The first byte of a two-byte UTF-8 character is incomplete input too and gets the same short
  // wait as an ESC.
  decoder.Feed("\xc3");
  EXPECT_EQ(decoder.PendingTimeoutMs(), InputDecoder::kEscTimeoutMs);
  // One call finishes the character C3 A4 (ä) and opens a paste, so the wait reported is the one
  // for the paste.
  decoder.Feed("\xa4\x1b[200~x");
  EXPECT_EQ(decoder.PendingTimeoutMs(), InputDecoder::kPasteTimeoutMs);
  decoder.Feed("\x1b[201~");
  EXPECT_EQ(decoder.PendingTimeoutMs(), -1);
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // several macro arguments.
  EXPECT_EQ(decoder.TakeEvents(), (Events{K(0x1E61), K(0x4800), K(0x2884), Paste("x")}));
}

TEST(InputDecoder, PasteWithoutEndMarkerEndsAfterSilence) {
  InputDecoder decoder;
  decoder.Feed("\x1b[200~abc");
  // Text of an open paste is held back; it comes out once the paste ends.
  EXPECT_EQ(decoder.TakeEvents(), Events{});
  // The pause closes the paste. Without it the Enter that follows would count as pasted text,
  // where control bytes are dropped.
  decoder.Timeout();
  decoder.Feed("\r");
  EXPECT_EQ(decoder.TakeEvents(), (Events{Paste("abc"), K(0x1C0D)}));
}

TEST(InputDecoder, LongPasteComesInBoundedPieces) {
  InputDecoder decoder;
  // The 904 characters beyond one full chunk force a second event.
  const std::size_t total = InputDecoder::kMaxPasteChunk + 904;
  decoder.Feed("\x1b[200~" + std::string(total, 'q') + "\x1b[201~");
  const Events events = decoder.TakeEvents();
  // Must stop the test on failure, because the lines below read both elements.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].text.size(), InputDecoder::kMaxPasteChunk);
  // Joining the pieces shows that no character is lost or doubled where the paste was cut.
  EXPECT_EQ(events[0].text + events[1].text, std::string(total, 'q'));
}

// Sequences that were not taught keep their built-in meaning: ESC O q still gives the digit 1
// (0x0231) after the two additions.
TEST(InputDecoder, TerminfoSequencesWinOverBuiltIns) {
  InputDecoder decoder;
  decoder.AddSequence("\x1bOw", 0x4700);    // a terminal whose Home is ESC O w
  decoder.AddSequence("\x1b[25~", 0x4400);  // and whose F10 is ESC [ 25 ~
  decoder.Feed("\x1bOw\x1b[25~\x1bOq");
  EXPECT_EQ(decoder.TakeEvents(), (Events{K(0x4700), K(0x4400), K(0x0231)}));
}

TEST(InputDecoder, SequencesThatCannotBeMatchedAreNotTaught) {
  InputDecoder decoder;
  decoder.AddSequence("\x1b[M", 0x3B00);   // the start of an X10 mouse report
  decoder.AddSequence("\x1b[[A", 0x4400);  // complete already at the second [
  decoder.AddSequence("\x08", 0x5300);     // not an escape sequence
  // Opens a bracketed paste; taken as a key, it would let the pasted text through as typing.
  decoder.AddSequence("\x1b[200~", 0x3B00);
  // Feeds all four sequences. Each must keep its built-in meaning: a mouse press, F1 and not
  // 0x4400, Backspace and not 0x5300, and a paste.
  decoder.Feed(X10(0, 3, 4) + "\x1b[[A\x08\x1b[200~a\x1b[201~");
  EXPECT_EQ(decoder.TakeEvents(), (Events{Down(4, 3), K(0x3B00), K(0x0E08), Paste("a")}));
}

TEST(InputDecoder, Latin1TerminalSendsEightBitCharacters) {
  // The argument false selects single-byte characters in place of UTF-8.
  InputDecoder decoder(false);
  // E4 and DF are ä and ß, each complete in one byte. ESC before DF makes Alt+ß (0x8200), and 80
  // has no character to give, so it is refused.
  decoder.Feed("\xe4\xdf\x1b\xdf\x80");
  EXPECT_EQ(decoder.TakeEvents(), (Events{K(0x2884), K(0x0CE1), K(0x8200), kRefused}));
}

TEST(InputDecoder, RecoversFromAnyGarbage) {
  // A fixed pseudo-random byte stream, weighted towards the bytes that
  // steer the state machine.
  uint32_t seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic wraps at 32 bits by definition, so the stream is the same on every
    // platform and a failing round can be repeated. The upper half is returned because the low
    // bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  const char steering[] = "\x1b[O<;M~0123456789\xc3\xe2\x80\xff";
  // One decoder serves all the rounds, so each starts from whatever state the round before left
  // behind.
  InputDecoder decoder;
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    for (int i = 0; i < 500; ++i) {
      const uint32_t r = next();
      bytes.push_back(r % 3 ? steering[r % (sizeof steering - 1)] : static_cast<char>(r));
    }
    decoder.Feed(bytes);
    for (const DecodedEvent& e : decoder.TakeEvents()) {
      EXPECT_LE(e.text.size(), InputDecoder::kMaxPasteChunk);
    }
    // Whatever was left half done, two pauses end it (a sequence, then a
    // paste), and the next key is a key again.
    decoder.Timeout();
    decoder.Timeout();
    // Throws away what the pauses released, so that the check below sees the new key alone.
    decoder.TakeEvents();
    decoder.Feed("a");
    // Stops at the first failing round, since a decoder that is stuck would most likely fail the
    // later ones too.
    ASSERT_EQ(decoder.TakeEvents(), Events{K(0x1E61)}) << "round " << round;
  }
}

TEST(InputDecoder, TypedKeyKeepsControlGlyphsAsCharacters) {
  // As a typed character, code 0x0D is the note glyph and gets scan code 0; the Enter key is
  // 0x1C0D. The low byte alone therefore cannot tell them apart.
  EXPECT_EQ(InputDecoder::TypedKey(0x0D), 0x000D);
  // The same holds for 0x1B, a glyph here, against the Esc key 0x011B.
  EXPECT_EQ(InputDecoder::TypedKey(0x1B), 0x001B);
  // The argument is a cp437 code: 0x84 is ä, and the result equals what the decoder gives for its
  // UTF-8 form.
  EXPECT_EQ(InputDecoder::TypedKey(0x84), 0x2884);
  EXPECT_EQ(InputDecoder::TypedKey('-'), 0x352D);
}

}  // namespace
}  // namespace zd::terminal

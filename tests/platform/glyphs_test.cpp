// Glyphs drawn for CP437 codes, with and without a UTF-8 locale.
#include "platform/terminal/glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/cp437.h"

namespace zd::terminal {
namespace {

// Switches the locale for one test and back.
class LocaleGuard {
 public:
  explicit LocaleGuard(const char* name) : old_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~LocaleGuard() { std::setlocale(LC_ALL, old_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

TEST(Glyphs, AsciiShapesOfFramesShadesAndArrows) {
  std::string frames;
  for (const char c : Cp437("┌─┐│└┘╔═╗║╚╝├┤┬┴┼╟╢")) frames += AsciiShape(static_cast<uint8_t>(c));
  EXPECT_EQ(frames, "+-+|+++-+|+++++++++");
  std::string shapes;
  for (const char c : Cp437("░▒▓█◄►▲▼←→↑↓äÖß")) shapes += AsciiShape(static_cast<uint8_t>(c));
  EXPECT_EQ(shapes, "####<>^v<>^vaOs");
}

TEST(Glyphs, AsciiShapeIsAlwaysPrintableAscii) {
  for (int code = 0; code < 256; ++code) {
    const char shape = AsciiShape(static_cast<uint8_t>(code));
    EXPECT_GE(shape, 0x20) << "code " << code;
    EXPECT_LT(shape, 0x7F) << "code " << code;
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(shape, code);
    }
  }
}

TEST(Glyphs, Utf8LocaleDrawsThePcGlyphs) {
  LocaleGuard locale("C.UTF-8");
  if (!locale.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
  const GlyphTable glyphs;
  EXPECT_EQ(glyphs[0x01], L'\u263A');  // ☺
  EXPECT_EQ(glyphs[0x11], L'\u25C4');  // ◄
  EXPECT_EQ(glyphs[0x84], L'\u00E4');  // ä, never the C1 byte 0x84
  EXPECT_EQ(glyphs[0x9B], L'\u00A2');  // ¢, never a one-byte CSI
  EXPECT_EQ(glyphs[0xCD], L'\u2550');  // ═
  EXPECT_EQ(glyphs[0x00], L' ');
}

TEST(Glyphs, PlainLocaleFallsBackToAscii) {
  LocaleGuard locale("C");
  ASSERT_TRUE(locale.ok());
  const GlyphTable glyphs;
  for (int code = 0; code < 256; ++code) {
    EXPECT_LT(glyphs[static_cast<uint8_t>(code)], 0x7F) << "code " << code;
  }
  EXPECT_EQ(glyphs[0xC9], L'+');
  EXPECT_EQ(glyphs[0xB1], L'#');
  EXPECT_EQ(glyphs['A'], L'A');
}

}  // namespace
}  // namespace zd::terminal

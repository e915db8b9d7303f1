// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line's texts in the C locale: the German letters in their
// ASCII spelling, nothing beyond ASCII left.
#include "cli/locale_text.h"

#include <gtest/gtest.h>

namespace zd::cli {
namespace {

TEST(AsciiSpelling, SpellsTheGermanLettersAndMarksWhatItCannotSpell) {
  const struct {
    const char* utf8;
    const char* ascii;
  } cases[] = {
      {"Griffeditor für Gitarrenspieler", "Griffeditor fuer Gitarrenspieler"},
      {"Notengröße", "Notengroesse"},
      {"ÄÖÜ äöü ß", "AeOeUe aeoeue ss"},
      {"„Lied“ – 80 × 25 …", "\"Lied\" - 80 x 25 ..."},
      {"plain ASCII, stays", "plain ASCII, stays"},
      {"é€", "??"},
      // A cut sequence at the end is one unknown character, not a read past it.
      {"ab\xC3", "ab?"},
      {"\xFF", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(AsciiSpelling(c.utf8), c.ascii) << c.utf8;
}

TEST(LocaleText, FollowsTheEnvironmentsLocale) {
  ASSERT_EQ(setenv("LC_ALL", "C", 1), 0);
  EXPECT_FALSE(LocaleIsUtf8());
  EXPECT_EQ(ForLocale("für"), "fuer");
  ASSERT_EQ(setenv("LC_ALL", "C.UTF-8", 1), 0);
  EXPECT_TRUE(LocaleIsUtf8());
  EXPECT_EQ(ForLocale("für"), "für");
  unsetenv("LC_ALL");
}

}  // namespace
}  // namespace zd::cli

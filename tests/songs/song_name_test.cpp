// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the current song's stored name ends.
#include <gtest/gtest.h>

#include <string>

#include "store/song_names.h"

namespace zd {
namespace {

TEST(SongName, TheStoredNameEndsAtItsFirstBlankOrZeroByte) {
  struct Case {
    std::string field;
    std::string name;
  };
  const Case cases[] = {
      {"lied    ", "lied"},       {"lied", "lied"},
      {"ab cd   ", "ab"},         {std::string("ab\0cd   ", 8), "ab"},
      {std::string(8, '\0'), ""}, {"        ", ""},
      {" lied   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SongName::FromField(c.field).Text(), c.name) << c.name;
}

}  // namespace
}  // namespace zd

// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tuning file: what is written for each tuning and capo, read back, and
// the standard tuning for a file that is missing or damaged.
#include "store/tuning_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/errors.h"

namespace zd::tab {
namespace {

class TuningFile : public ::testing::Test {
 protected:
  TuningFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ziridavi-tuning-XXXXXX");
    home = mkdtemp(pattern.data());
  }
  ~TuningFile() override { std::filesystem::remove_all(home); }
  std::string Path() const { return home + "/stimmung.gat"; }
  std::string Bytes() const {
    std::ifstream in(Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Put(const std::string& bytes) const { std::ofstream(Path(), std::ios::binary) << bytes; }
  std::string home;
};

TEST_F(TuningFile, EveryTuningAndCapoIsWrittenAsOneRecordAndReadBack) {
  struct Case {
    TuningChoice choice;
    std::string record;
  };
  const Case cases[] = {
      {{Tuning::Standard, 0}, " 1 0 "}, {{Tuning::DropD, 2}, " 2 2 "},
      {{Tuning::Dadgad, 5}, " 3 5 "},   {{Tuning::OpenG, 7}, " 4 7 "},
      {{Tuning::OpenD, 12}, " 5 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    WriteTuningChoice(home, c.choice);
    EXPECT_EQ(Bytes(), c.record);
    EXPECT_EQ(ReadTuningChoice(home), c.choice);
  }
  WriteTuningChoice(home, {Tuning::OpenG, 13});
  EXPECT_EQ(Bytes(), " 4 0 ");
  // Nothing beside it: the new version took the old one's place.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home), {}), 1);
}

TEST_F(TuningFile, MissingOrDamagedGivesTheStandardTuningAndIsNotTouched) {
  EXPECT_EQ(ReadTuningChoice(home), TuningChoice{});
  EXPECT_FALSE(std::filesystem::exists(Path()));  // reading creates nothing
  for (const std::string& bad :
       {std::string(" 0 0 "), std::string(" 6 0 "), std::string(" 2 13"), std::string(" 2 0"),
        std::string(" 2 0  3 0 "), std::string(5, '\0'), std::string("     "), std::string("")}) {
    SCOPED_TRACE("'" + bad + "'");
    Put(bad);
    EXPECT_EQ(ReadTuningChoice(home), TuningChoice{});
    EXPECT_EQ(Bytes(), bad);
  }
  // A hand-written record without the filling blanks still counts.
  Put("3  1 ");
  EXPECT_EQ(ReadTuningChoice(home), (TuningChoice{Tuning::Dadgad, 1}));
}

// One rule for every field of the record: a whole number in its range, or
// the whole record stands for the standard tuning without capo. A sign or a
// letter makes no number of the field, and a negative capo is out of range.
TEST_F(TuningFile, ACapoOrTuningOutsideItsRangeOrNoNumberStandsForTheStandardTuning) {
  struct Case {
    std::string record;
    TuningChoice read;
  };
  const Case cases[] = {
      {" 3  2", {Tuning::Dadgad, 2}},
      {" 3 12", {Tuning::Dadgad, 12}},
      {" 3 0 ", {Tuning::Dadgad, 0}},
      {" 3 +2", {Tuning::Dadgad, 2}},
      {" 3 -2", {}},
      {" 3 -0", {Tuning::Dadgad, 0}},
      {" 3 13", {}},
      {" 3 2x", {}},
      {" 3  x", {}},
      {" 3   ", {}},
      {"-3  2", {}},
      {" 3- 2", {}},
      {"3x  2", {}},
      {" 3 99", {}},
      {std::string(" 3 2\0", 5), {Tuning::Dadgad, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.record + "'");
    Put(c.record);
    EXPECT_EQ(ReadTuningChoice(home), c.read);
    EXPECT_EQ(Bytes(), c.record);
  }
}

TEST_F(TuningFile, ALinkInItsPlaceIsRefused) {
  std::ofstream(home + "/elsewhere", std::ios::binary) << " 2 3 ";
  std::filesystem::create_symlink("elsewhere", Path());
  try {
    ReadTuningChoice(home);
    ADD_FAILURE() << "read through the link";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 75);
  }
}

}  // namespace
}  // namespace zd::tab

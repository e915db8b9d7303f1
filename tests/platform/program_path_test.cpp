// The running program finds its own folder, and so the programs beside it.
#include "platform/terminal/program_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zd::terminal {
namespace {

TEST(ProgramPath, IsTheFolderOfTheRunningExecutable) {
  const std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::path(dir).is_absolute()) << dir;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "platform_tests")) << dir;
}

}  // namespace
}  // namespace zd::terminal

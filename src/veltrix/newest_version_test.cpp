// newest_version_test.cpp - the newest numbered version of a file.

#include "veltrix/newest_version.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

TEST(FindNewestVersion, HostOverNoFilesFindsNone) {
  Console console(Console::Capture{});
  Host host(console);
  EXPECT_EQ(FindNewestVersion(host, "Kernel"), "");
}

TEST(FindNewestVersion, DecidesOneDigitAtATimeWithoutGoingBack) {
  struct Case {
    std::vector<std::string> files;
    std::string want;
  };
  const Case cases[] = {
      {{}, ""},
      {{"Kernel.Spin"}, "Kernel"},
      {{"Kernel_100.Spin", "Kernel_117.Spin"}, "Kernel_117"},
      {{"Kernel_098.Spin", "Kernel_100.Spin", "Kernel_117.Spin", "Kernel.Spin"}, "Kernel_117"},
      {{"Kernel_009.Spin", "Kernel_000.Spin"}, "Kernel_009"},
      // A first digit 9 matches but no digit follows it: the fallback, not Kernel_117.
      {{"Kernel_9ab.Spin", "Kernel_117.Spin"}, ""},
      {{"Kernel_9ab.Spin", "Kernel_117.Spin", "Kernel.Spin"}, "Kernel"},
      // The same at the last position: 19? matches, no digit fits behind it.
      {{"Kernel_19x.Spin", "Kernel_117.Spin", "Kernel.Spin"}, "Kernel"},
      // The result is built from the pattern, never the name found.
      {{"KERNEL_005.SPIN"}, "Kernel_005"},
      {{"Kernel_1234.Spin", "Kernel_12.Spin"}, ""},  // exactly three characters
      {{"Kernel_117.Lst", "Kernel_117.Spin.bak"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("files: " + testing::PrintToString(c.files));
    test::TempDir dir;
    test::WriteEmptyFiles(dir, c.files);
    Console console(Console::Capture{});
    Host host(dir.path(), console);
    EXPECT_EQ(FindNewestVersion(host, "Kernel"), c.want);
  }
}

TEST(FindNewestVersion, DirectoriesDoNotCount) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "Kernel_200.Spin");
  dir.Write("Kernel_100.Spin", "");
  Console console(Console::Capture{});
  Host host(dir.path(), console);
  EXPECT_EQ(FindNewestVersion(host, "Kernel"), "Kernel_100");
}

TEST(FindNewestVersion, WorksForAnyBase) {
  test::TempDir dir;
  test::WriteEmptyFiles(dir, {"Korvel_CogDebug_002.Spin", "Kernel_117.Spin"});
  Console console(Console::Capture{});
  Host host(dir.path(), console);
  EXPECT_EQ(FindNewestVersion(host, "Korvel_CogDebug"), "Korvel_CogDebug_002");
}

}  // namespace
}  // namespace veltrix

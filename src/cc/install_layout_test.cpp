// install_layout_test.cpp - where veltrix-cc looks for the C library and the C machine.

#include "cc/install_layout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"

namespace veltrix {
namespace {

namespace fs = std::filesystem;

// Makes a share folder with a library of two C files and the machine.
void MakeShare(const fs::path& share) {
  fs::create_directories(share / "libc" / "include");
  fs::create_directories(share / "libc" / "src");
  fs::create_directories(share / "machine");
  // The names are out of order and include a header, so the check on libc_sources needs both the
  // sort and the .c filter.
  for (const char* name : {"b.c", "a.c", "a.h"}) {
    std::ofstream(share / "libc" / "src" / name) << "\n";
  }
  std::ofstream(share / "machine" / "Kernel.Spin") << "\n";
}

TEST(FindCcLayout, TakesTheFirstCandidateThatHoldsBoth) {
  test::TempDir dir;
  const fs::path program = dir.path() / "usr" / "bin" / "veltrix-cc";
  MakeShare(dir.path() / "src");
  // The program sits in usr/bin, so the first candidate is the share/veltrix folder beside bin. It
  // does not exist yet, which leaves the src folder made above as the one that can match.
  const std::vector<fs::path> candidates = ShareCandidates(program, (dir.path() / "src").string());
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], (dir.path() / "usr" / "share" / "veltrix").lexically_normal());
  CcCommandLine line;
  CcLayout layout;
  Error err;
  ASSERT_TRUE(FindCcLayout(line, candidates, &layout, &err)) << err.text;
  EXPECT_EQ(layout.kernel, (dir.path() / "src" / "machine" / "Kernel.Spin").string());
  // Only the .c files, in the order of their names.
  EXPECT_EQ(layout.libc_sources,
            (std::vector<std::string>{(dir.path() / "src" / "libc" / "src" / "a.c").string(),
                                      (dir.path() / "src" / "libc" / "src" / "b.c").string()}));
  // An installed share folder comes first.
  MakeShare(dir.path() / "usr" / "share" / "veltrix");
  // The same candidates now give another answer because the search looks at the disk on each call:
  // candidates[0] exists and wins over src, which is still there.
  ASSERT_TRUE(FindCcLayout(line, candidates, &layout, &err));
  EXPECT_EQ(layout.libc_include,
            (dir.path() / "usr" / "share" / "veltrix" / "libc" / "include").string());
}

TEST(FindCcLayout, SaysWhereItLookedAndTakesTheFlags) {
  test::TempDir dir;
  CcCommandLine line;
  CcLayout layout;
  Error err;
  // With neither flag set and no usable candidate, the message must list the folder that was
  // tried.
  EXPECT_FALSE(FindCcLayout(line, {dir.path() / "none"}, &layout, &err));
  EXPECT_EQ(err.text, "veltrix-cc: cannot find the C library and the C machine (tried " +
                          (dir.path() / "none").string() +
                          "); name them with --libc=DIR and --kernel=FILE");
  MakeShare(dir.path() / "mine");
  // Both parts are named by flags, so the missing candidate folder no longer matters.
  line.libc_dir = (dir.path() / "mine" / "libc").string();
  line.kernel = (dir.path() / "mine" / "machine" / "Kernel.Spin").string();
  ASSERT_TRUE(FindCcLayout(line, {dir.path() / "none"}, &layout, &err)) << err.text;
  EXPECT_EQ(layout.libc_sources.size(), 2u);
  // The library flag is still good, so the error is about the kernel file alone. The empty
  // candidate list shows that a wrong flag is reported by its own path, not as a failed search.
  line.kernel = (dir.path() / "mine" / "missing.spin").string();
  EXPECT_FALSE(FindCcLayout(line, {}, &layout, &err));
  EXPECT_EQ(err.text, "veltrix-cc: cannot find the kernel template " + line.kernel);
}

}  // namespace
}  // namespace veltrix

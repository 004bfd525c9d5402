// file_name_test.cpp - splitting a file name into folder and last part.

#include "host/file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace veltrix {
namespace {

TEST(SplitFileName, KeepsTheSeparatorWithTheFolder) {
  struct Case {
    std::string name, folder, leaf;
  };
  const Case cases[] = {
      {"x.asm", "", "x.asm"},           {"lib/x.asm", "lib/", "x.asm"}, {"/x.asm", "/", "x.asm"},
      {"/a/b/c.Lst", "/a/b/", "c.Lst"}, {"dir/", "dir/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileNameParts parts = SplitFileName(c.name);
    EXPECT_EQ(parts.folder, c.folder);
    EXPECT_EQ(parts.leaf, c.leaf);
  }
}

}  // namespace
}  // namespace veltrix

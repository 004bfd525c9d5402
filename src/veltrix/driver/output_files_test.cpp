// output_files_test.cpp - the files of a run put in place all together or none of them.

#include "veltrix/driver/output_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

// A finished file for name in host's folder holding line.
std::unique_ptr<AtomicFile> Written(const Host& host, const std::string& name,
                                    const std::string& line) {
  auto file = std::make_unique<AtomicFile>(host, name);
  EXPECT_TRUE(file->ok());
  file->writer().WriteLine(line);
  return file;
}

// A file that turns out not to be replaceable when the commit makes it ready keeps every old
// file, also those added before it, and leaves no temporary file.
TEST(OutputFiles, AFailureBeforeTheFirstReplaceKeepsEveryOldFile) {
  test::ContextFixture f;
  f.dir.Write("a.Log", "old a");
  f.dir.Write("c.Spin", "old c");
  OutputFiles outputs(f.dir.path());
  outputs.Add(Written(f.host, "a.Log", "new a"));
  outputs.Add(Written(f.host, "b.d", "new b"));
  outputs.Add(Written(f.host, "c.Spin", "new c"));
  // Made a folder after it was written: found when the commit makes the files ready.
  std::filesystem::create_directory(f.dir.path() / "b.d");
  Error err;
  EXPECT_FALSE(outputs.CommitAll(&err));
  EXPECT_EQ(err.text, "Cannot write b.d");
  EXPECT_EQ(err.file, "b.d");
  EXPECT_EQ(f.dir.Read("a.Log"), "old a");
  EXPECT_EQ(f.dir.Read("c.Spin"), "old c");
  EXPECT_EQ(f.dir.Files(), (std::vector<std::string>{"a.Log", "b.d", "c.Spin"}));
}

// All files go in place when all can; dropped ones leave nothing.
TEST(OutputFiles, CommitsAllOrDropsAll) {
  test::ContextFixture f;
  f.dir.Write("a.Log", "old a");
  {
    OutputFiles dropped(f.dir.path());
    dropped.Add(Written(f.host, "a.Log", "new a"));
    dropped.Add(Written(f.host, "b.Spin", "new b"));
    dropped.DropAll();
    Error err;
    EXPECT_TRUE(dropped.CommitAll(&err));  // nothing is held any more
  }
  EXPECT_EQ(f.dir.Files(), std::vector<std::string>{"a.Log"});
  OutputFiles outputs(f.dir.path());
  outputs.Add(Written(f.host, "a.Log", "new a"));
  outputs.Add(Written(f.host, "b.Spin", "new b"));
  Error err;
  EXPECT_TRUE(outputs.CommitAll(&err)) << err.text;
  EXPECT_EQ(f.dir.Read("a.Log"), "new a\r\n");
  EXPECT_EQ(f.dir.Read("b.Spin"), "new b\r\n");
  EXPECT_EQ(f.dir.Files(), (std::vector<std::string>{"a.Log", "b.Spin"}));
}

}  // namespace
}  // namespace veltrix

// tool_support_test.cpp - the lookup of outside tools that the tests run.

#include "tool_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace veltrix::test {
namespace {

// Sets an environment variable for the life of the object and puts the old state back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
    // The pointer from getenv may go stale once the environment changes, so the old value is
    // copied into old_ before SetEnvironment runs.
    const char* old = std::getenv(name_.c_str());
    had_old_ = old != nullptr;
    if (had_old_) old_ = old;
    SetEnvironment(name_, value);
  }
  ~ScopedEnvironment() {
    if (had_old_) {
      SetEnvironment(name_, old_);
    } else {
      // A variable that was unset before is removed again, because one set to an empty value is
      // not the same as one that is absent.
      UnsetEnvironment(name_);
    }
  }
  // A copy would put the old state back a second time, when its own life ends.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  bool had_old_ = false;
  std::string old_;
};

// Writes an executable file name into dir.
void WriteProgram(const TempDir& dir, const std::string& name) {
  dir.Write(ProgramFile(name), "");
  // The add option keeps the permission bits the file already has and adds read, write and execute
  // for the owner.
  std::filesystem::permissions(dir.PathOf(ProgramFile(name)), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
}

TEST(FindTool, TheToolsFolderComesBeforePath) {
  TempDir tools;
  TempDir on_path;
  WriteProgram(tools, "veltrix-probe-tool");
  WriteProgram(on_path, "veltrix-probe-tool");
  // Only the PATH folder holds this one, so finding it shows that the search goes on after a miss
  // in the tools folder.
  WriteProgram(on_path, "veltrix-probe-other");
  // Declared after the folders, so the variables are put back before the TempDir objects are
  // destroyed.
  ScopedEnvironment tools_dir("VELTRIX_TOOLS_DIR", NameOfPath(tools.path()));
  ScopedPath path(NameOfPath(on_path.path()));
  EXPECT_EQ(FindTool("veltrix-probe-tool"),
            (tools.path() / ProgramFile("veltrix-probe-tool")).string());
  EXPECT_EQ(FindTool("veltrix-probe-other"),
            (on_path.path() / ProgramFile("veltrix-probe-other")).string());
  EXPECT_EQ(FindTool("veltrix-probe-missing"), "");
}

#ifndef _WIN32
TEST(FindTool, AFileThatCannotRunIsNoTool) {
  TempDir tools;
  tools.Write("veltrix-probe-tool", "");
  // A directory normally has execute bits too, so a check of those bits alone would take it for a
  // program.
  std::filesystem::create_directory(tools.PathOf("veltrix-probe-folder"));
  ScopedEnvironment tools_dir("VELTRIX_TOOLS_DIR", NameOfPath(tools.path()));
  ScopedPath path("");
  EXPECT_EQ(FindTool("veltrix-probe-tool"), "");
  EXPECT_EQ(FindTool("veltrix-probe-folder"), "");
}
#endif

TEST(FindTool, TheMissingLineNamesTheToolAndTheScript) {
  // Calls MissingToolLine directly, so the result does not hang on whether the tool is installed.
  const std::string line = MissingToolLine("spinsim");
  EXPECT_NE(line.find("spinsim"), std::string::npos) << line;
  EXPECT_NE(line.find("bash scripts/toolchain.sh"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

}  // namespace
}  // namespace veltrix::test

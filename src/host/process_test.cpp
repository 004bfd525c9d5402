// process_test.cpp - starting outside programs with an argument vector in the run's directory.

#include "host/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

using test::TempDir;

void WriteScript(const TempDir& dir, const std::string& name, const std::string& body) {
  dir.Write(name, "#!/bin/sh\n" + body);
  std::filesystem::permissions(dir.path() / name, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
}

// Sets PATH for the life of the object and puts the old value back.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    const char* old = std::getenv("PATH");
    had_old_ = old != nullptr;
    if (had_old_) old_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() {
    if (had_old_) {
      setenv("PATH", old_.c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

 private:
  bool had_old_ = false;
  std::string old_;
};

TEST(RunAndWait, PassesEachArgumentUnchangedAndRunsInTheHostDirectory) {
  TempDir dir;
  Console console{Console::Capture{}};
  Host host(dir.path(), console);
  // The last line comes after a pause: it is only there if the call waited for the end.
  WriteScript(dir, "record",
              "pwd -P > argv.txt\n"
              "for a in \"$0\" \"$@\"; do printf '[%s]\\n' \"$a\" >> argv.txt; done\n"
              "sleep 0.2\n"
              "echo end >> argv.txt\n");
  const std::vector<std::string> args = {"a b", "$HOME", "'q'", "\"d\"", "",
                                         "*",   "x;y",   "-f",  "p.$sy"};
  ASSERT_TRUE(RunAndWait(host, "./record", args));
  EXPECT_EQ(dir.Read("argv.txt"), std::filesystem::canonical(dir.path()).string() +
                                      "\n[./record]\n[a b]\n[$HOME]\n['q']\n[\"d\"]\n[]\n[*]\n"
                                      "[x;y]\n[-f]\n[p.$sy]\nend\n");
}

TEST(RunAndWait, TellsWhetherTheProgramStarted) {
  TempDir dir;
  Console console{Console::Capture{}};
  Host host(dir.path(), console);
  WriteScript(dir, "fails", "exit 3\n");
  dir.Write("plain", "#!/bin/sh\ntouch ran\n");  // not executable
  // Executable but no program: it must not be handed to a shell instead.
  dir.Write("noheader", "touch ran\n");
  std::filesystem::permissions(dir.path() / "noheader", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  std::filesystem::create_directory(dir.path() / "sub");
  struct Case {
    std::string program;
    bool started;
  };
  const Case cases[] = {
      {"./fails", true},  // started; how it ended is not the question
      {"./missing", false}, {"./plain", false}, {"./noheader", false},
      {"./sub", false},     {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("program '" + c.program + "'");
    EXPECT_EQ(RunAndWait(host, c.program, {}), c.started);
  }
  EXPECT_FALSE(dir.Exists("ran"));
}

TEST(RunAndWait, LooksUpABareNameOnPathOnly) {
  TempDir dir;
  TempDir bin;
  TempDir empty;
  Console console{Console::Capture{}};
  Host host(dir.path(), console);
  WriteScript(bin, "tool", "echo \"$@\" > ran.txt\n");
  // Only builtins of the shell run below, so PATH can do without the system directories.
  {
    ScopedPath path(empty.path().string() + ":" + bin.path().string());
    ASSERT_TRUE(RunAndWait(host, "tool", {"one", "two"}));
  }
  EXPECT_EQ(dir.Read("ran.txt"), "one two\n");

  // A bare name is not taken from the host directory.
  WriteScript(dir, "local", "echo ran > local.txt\n");
  {
    ScopedPath path(empty.path().string());
    EXPECT_FALSE(RunAndWait(host, "local", {}));
  }
  EXPECT_FALSE(dir.Exists("local.txt"));
}

}  // namespace
}  // namespace veltrix

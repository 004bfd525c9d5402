// process_test.cpp - starting outside programs with an argument vector in the run's directory.

#include "host/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

using test::InstallStandIn;
using test::kPathSeparator;
using test::ScopedPath;
using test::TempDir;

// What the stand-in records for argv, one "[arg]" line each.
std::string Recorded(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& arg : argv) text += "[" + arg + "]\n";
  return text;
}

TEST(RunAndWait, PassesEachArgumentUnchangedAndRunsInTheHostDirectory) {
  TempDir dir;
  Console console{Console::Capture{}};
  Host host(dir.path(), console);
  // The last line comes after a pause: it is only there if the call waited for the end.
  InstallStandIn(dir, "record", "cwd\nsleep 200\nend\n");
  // Blanks, quotes, backslashes before a quote and at the end, characters a shell or a
  // runtime would expand, and a name outside ASCII.
  const std::vector<std::string> args = {"a b",    "$HOME", "'q'",     "\"d\"",        "",
                                         "*",      "x;y",   "-f",      "p.$sy",        "a\\\"b",
                                         "tail\\", "s p\\", "\\\\x\\", "h\xC3\xA9llo", "%PATH%"};
  ASSERT_TRUE(RunAndWait(host, "./record", args));
  std::vector<std::string> want = {"./record"};
  want.insert(want.end(), args.begin(), args.end());
  EXPECT_EQ(dir.Read("argv.txt"), Recorded(want) + "end\n");
  EXPECT_TRUE(std::filesystem::equivalent(dir.PathOf(dir.Read("cwd.txt")), dir.path()));
}

TEST(RunAndWait, TellsWhetherTheProgramStarted) {
  TempDir dir;
  Console console{Console::Capture{}};
  Host host(dir.path(), console);
  InstallStandIn(dir, "fails", "exit 3\n");
  dir.Write("plain", "#!/bin/sh\ntouch ran\n");  // no program, and not executable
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

using test::ProgramFile;

TEST(RunAndWait, LooksUpABareNameOnPathOnly) {
  TempDir dir;
  TempDir bin;
  TempDir empty;
  Console console{Console::Capture{}};
  Host host(dir.path(), console);
  InstallStandIn(bin, ProgramFile("tool"));
  {
    ScopedPath path(empty.path().string() + kPathSeparator + bin.path().string());
    ASSERT_TRUE(RunAndWait(host, "tool", {"one", "two"}));
  }
  EXPECT_EQ(dir.Read("argv.txt"), "[tool]\n[one]\n[two]\n");

  // A bare name is not taken from the host directory, nor from the folder of the running
  // program (on Windows the system's own search would try both).
  InstallStandIn(dir, ProgramFile("local"));
  std::string own_name = std::filesystem::path(VELTRIX_RECORD_ARGS).stem().string();
  {
    ScopedPath path(empty.path().string());
    EXPECT_FALSE(RunAndWait(host, "local", {}));
    EXPECT_FALSE(RunAndWait(host, own_name, {}));
  }
  EXPECT_EQ(dir.Read("argv.txt"), "[tool]\n[one]\n[two]\n");
}

#ifdef _WIN32
// On Windows a bare name is tried with the endings of PATHEXT that name programs, in its
// order (".COM;.EXE" without it); a name that ends in ".exe" or ".com" is taken as it is. A
// batch file would need a shell and is never started.
TEST(RunAndWait, TriesTheProgramEndingsOfPathext) {
  TempDir dir;
  TempDir bin;
  Console console{Console::Capture{}};
  Host host(dir.path(), console);
  InstallStandIn(bin, "tool.com");
  bin.Write("tool.bat", "echo never > never\r\n");
  ScopedPath path(bin.path().string());
  test::SetEnvironment("PATHEXT", ".BAT;.EXE;.COM");
  EXPECT_TRUE(RunAndWait(host, "tool", {"x"}));
  EXPECT_TRUE(RunAndWait(host, "tool.com", {"y"}));
  EXPECT_FALSE(RunAndWait(host, "tool.bat", {}));
  test::UnsetEnvironment("PATHEXT");
  EXPECT_TRUE(RunAndWait(host, "tool", {"z"}));
  EXPECT_EQ(dir.Read("argv.txt"), "[tool]\n[x]\n[tool.com]\n[y]\n[tool]\n[z]\n");
  EXPECT_FALSE(dir.Exists("never"));
}
#endif

TEST(RunAndWait, RedirectsTheChildsChannelsToFiles) {
  TempDir dir;
  Console console{Console::Capture{}};
  Host host(dir.path(), console);
  InstallStandIn(dir, "record", "say out line\nwarn err line\ncopy-input\n");
  dir.Write("in.txt", "from the input\n");
  ASSERT_TRUE(RunAndWait(host, "./record", {}, nullptr, {}, {"in.txt", "out.txt", "err.txt"}));
  EXPECT_EQ(dir.Read("out.txt"), "out line\nfrom the input\n");
  EXPECT_EQ(dir.Read("err.txt"), "err line\n");
  // Both channels can share one file. Which line comes first depends on the stand-in's
  // buffering, which differs between the systems.
  ASSERT_TRUE(RunAndWait(host, "./record", {}, nullptr, {}, {"in.txt", "all.txt", "all.txt"}));
  const std::string all = dir.Read("all.txt");
  EXPECT_TRUE(all == "err line\nout line\nfrom the input\n" ||
              all == "out line\nerr line\nfrom the input\n")
      << all;
  // An input that is not there starts nothing.
  EXPECT_FALSE(RunAndWait(host, "./record", {}, nullptr, {}, {"missing.txt", "", ""}));
  EXPECT_EQ(console.out(), "");
}

TEST(WindowsCommandLine, QuotesSoThatTheRuntimeSplitsEachArgumentOffUnchanged) {
  struct Case {
    std::vector<std::string> argv;
    std::string want;
  };
  const Case cases[] = {
      {{"prog", "plain", "-f", "p.$sy"}, "prog plain -f p.$sy"},
      {{"prog", "", "a b", "tab\there"}, "prog \"\" \"a b\" \"tab\there\""},
      {{"prog", "say \"hi\""}, "prog \"say \\\"hi\\\"\""},
      // Backslashes count only before a quote: doubled there and before the closing quote.
      {{"prog", "a\\b", "a\\\"b", "dir\\ x\\", "x\\\\"},
       "prog a\\b \"a\\\\\\\"b\" \"dir\\ x\\\\\" x\\\\"},
      {{"./my prog", "x"}, "\"./my prog\" x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.argv));
    EXPECT_EQ(WindowsCommandLine(c.argv), c.want);
  }
}

}  // namespace
}  // namespace veltrix

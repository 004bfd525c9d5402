// prerequisites_test.cpp - the check of the build tools that scripts/example.sh,
// scripts/test.sh and .ci/run share (scripts/prerequisites.sh), run with a PATH that hides
// cmake or puts a stand-in first. Nothing is installed: the check runs in its check-only mode,
// with a stand-in installer, or with a stand-in apt-get that only records that it was asked.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {
namespace fs = std::filesystem;
using test::RunProgram;
using test::RunResult;
using test::TempDir;

// The directories of this process's PATH, in order.
std::vector<fs::path> PathDirs() {
  std::vector<fs::path> dirs;
  const char* path = std::getenv("PATH");
  std::string_view rest = path == nullptr ? "" : path;
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    if (!dir.empty()) dirs.emplace_back(std::string(dir));
    rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
  }
  return dirs;
}

// The program name as PATH finds it; empty when it does not.
fs::path FindInPath(std::string_view name) {
  for (const fs::path& dir : PathDirs()) {
    std::error_code ec;
    fs::path candidate = dir / std::string(name);
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

// A directory of links to every program of PATH except the hidden ones: a PATH on which
// they are missing and everything else is as before.
class PathWithout {
 public:
  explicit PathWithout(const std::set<std::string>& hidden) {
    for (const fs::path& dir : PathDirs()) {
      std::error_code ec;
      for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (hidden.count(name) != 0) continue;
        std::error_code link_ec;  // the first of two programs of one name stays, as on PATH
        fs::create_symlink(it->path(), bin_.path() / name, link_ec);
      }
    }
  }
  const fs::path& dir() const { return bin_.path(); }

 private:
  TempDir bin_;
};

const std::string kSourceDir = VELTRIX_SOURCE_DIR;

// True when this process runs as root.
bool IsRoot() {
#ifdef _WIN32
  return false;
#else
  return geteuid() == 0;
#endif
}

// Runs script with bash in the source tree, with PATH and the variables given.
RunResult RunBash(const fs::path& path, const std::vector<std::string>& variables,
                  const std::string& script) {
  std::vector<std::string> args = {"PATH=" + path.string()};
  args.insert(args.end(), variables.begin(), variables.end());
  args.insert(args.end(), {"bash", "-c", "set -euo pipefail; " + script});
  return RunProgram(kSourceDir, FindInPath("env").string(), args);
}

const std::string kCheck = "source scripts/prerequisites.sh && veltrix_prerequisites build";

class Prerequisites : public testing::Test {
 protected:
  void SetUp() override {
    if (FindInPath("bash").empty() || FindInPath("env").empty() || FindInPath("cmake").empty()) {
      GTEST_SKIP() << "needs bash, env and cmake on PATH";
    }
  }
};

// In check-only mode, without cmake or without a C++ compiler: status 1, and standard error
// names what is missing and the one command that installs just that.
TEST_F(Prerequisites, MissingToolsAreNamedWithTheirCommand) {
  struct Case {
    std::set<std::string> hidden;
    std::string packages;
  };
  const Case cases[] = {
      {{"cmake"}, "cmake"},
      {{"c++", "g++"}, "g++"},
      {{"cmake", "c++", "g++"}, "cmake g++"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packages);
    PathWithout path(c.hidden);
    RunResult run = RunBash(path.dir(), {"VELTRIX_PREREQUISITES=check", "CXX="}, kCheck);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("VELTRIX needs " + c.packages + ", which this machine lacks;"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("apt-get update && apt-get install -y " + c.packages + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// With an installer: it is asked for the missing package alone, and once that is there the
// check passes. An installer that fails leaves the run at status 1 with the command named.
TEST_F(Prerequisites, MissingCmakeIsInstalled) {
  PathWithout path({"cmake"});
  TempDir work;
  const fs::path log = work.path() / "asked";
  const std::string cmake = FindInPath("cmake").string();
  work.Write("install.sh", "echo \"$@\" >>'" + log.string() + "'\nln -s '" + cmake + "' '" +
                               (path.dir() / "cmake").string() + "'\n");
  RunResult run =
      RunBash(path.dir(), {"VELTRIX_INSTALL=bash " + (work.path() / "install.sh").string()},
              kCheck + " && echo passed");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(work.Read("asked"), "cmake\n");
  EXPECT_EQ(run.out, "== installing cmake (needed to build VELTRIX)\npassed\n");

  PathWithout still_without({"cmake"});
  RunResult failed = RunBash(still_without.dir(), {"VELTRIX_INSTALL=false"}, kCheck);
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("apt-get install -y cmake\n"), std::string::npos) << failed.err;
}

// With everything there the check passes and installs nothing.
TEST_F(Prerequisites, NothingMissingInstallsNothing) {
  TempDir work;
  const fs::path log = work.path() / "asked";
  work.Write("install.sh", "echo \"$@\" >>'" + log.string() + "'\n");
  RunResult run = RunBash(std::getenv("PATH"),
                          {"VELTRIX_INSTALL=bash " + (work.path() / "install.sh").string()},
                          "source scripts/prerequisites.sh && veltrix_prerequisites tests");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(work.Exists("asked"));
}

// Both scripts stop at once on the missing tool, before they build anything.
TEST_F(Prerequisites, BothScriptsStopAtTheMissingTool) {
  PathWithout path({"cmake"});
  for (const char* script : {"scripts/example.sh", "scripts/test.sh"}) {
    SCOPED_TRACE(script);
    RunResult run =
        RunBash(path.dir(), {"VELTRIX_PREREQUISITES=check"}, std::string("bash ") + script);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("apt-get install -y cmake\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// A directory of stand-in programs, each a shell script, for the front of PATH.
class StandIns {
 public:
  void Add(const std::string& name, const std::string& script) const {
    bin_.Write(name, "#!/bin/sh\n" + script);
    fs::permissions(bin_.PathOf(name),
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
  }
  const fs::path& dir() const { return bin_.path(); }

 private:
  TempDir bin_;
};

// A cmake older than 3.25 first on the PATH: scripts/example.sh stops before it builds, with one
// line that names both versions, and installs nothing, as root and as an ordinary user (one
// that the script is told it is, and where this test runs as root, the user nobody).
TEST_F(Prerequisites, TooOldCmakeIsOneLineWithBothVersions) {
  StandIns old;
  old.Add("cmake", "echo 'cmake version 3.18.4'\necho\necho 'CMake suite'\n");
  TempDir work;
  const fs::path asked = work.path() / "asked";
  old.Add("apt-get", "echo \"$@\" >>'" + asked.string() + "'\nexit 1\n");
  const std::string path = old.dir().string() + ":" + std::getenv("PATH");
  const std::string expected =
      "error: VELTRIX needs cmake 3.25 or later, but the cmake first on "
      "the PATH, " +
      (old.dir() / "cmake").string() + ", is 3.18.4";
  struct Case {
    std::string user;
    std::vector<std::string> variables;
  };
  std::vector<Case> cases = {{"this user", {}}, {"an ordinary user", {"VELTRIX_UID=1000"}}};
  if (IsRoot()) cases.push_back({"root", {"VELTRIX_UID=0"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    RunResult run = RunBash(path, c.variables, "bash scripts/example.sh");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = test::SplitLines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_EQ(lines[0].substr(0, expected.size()), expected);
    EXPECT_FALSE(work.Exists("asked")) << work.Read("asked");
  }

  // The same as the user nobody, where root can become it and nobody can read the scripts.
  const fs::path setpriv = FindInPath("setpriv");
  if (!IsRoot() || setpriv.empty()) GTEST_SKIP() << "running as nobody needs root and setpriv";
  const std::vector<std::string> as_nobody = {"--reuid=nobody", "--regid=nogroup",
                                              "--clear-groups", FindInPath("env").string(),
                                              "PATH=" + path,   "bash"};
  std::vector<std::string> probe = as_nobody;
  probe.insert(probe.end(), {"-c", "test -r scripts/example.sh"});
  if (RunProgram(kSourceDir, setpriv.string(), probe).status != 0) {
    GTEST_SKIP() << "nobody cannot read the source tree";
  }
  std::vector<std::string> args = as_nobody;
  args.push_back("scripts/example.sh");
  RunResult run = RunProgram(kSourceDir, setpriv.string(), args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> lines = test::SplitLines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0].substr(0, expected.size()), expected);
}

// A compiler that does not compile C++20 is named with the version it gives.
TEST_F(Prerequisites, CompilerWithoutCxx20IsNamedWithItsVersion) {
  StandIns tools;
  tools.Add("old-c++", "[ \"$1\" = --version ] && echo 'old-c++ (Old) 8.3.0' && exit 0\nexit 1\n");
  RunResult run =
      RunBash(std::getenv("PATH"), {"CXX=" + (tools.dir() / "old-c++").string()}, kCheck);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "error: VELTRIX needs a C++20 compiler (such as g++ 12 or clang++ 14), but " +
                         (tools.dir() / "old-c++").string() +
                         " (old-c++ (Old) 8.3.0) does not compile C++20\n");
}

// An ordinary user who cannot install is told so without "installing", and the command to run
// is whole and alone on its line: with sudo where there is sudo; where there is none, a line of
// its own says it needs root.
TEST_F(Prerequisites, OrdinaryUserGetsTheWholeCommand) {
  TempDir work;
  const fs::path asked = work.path() / "asked";
  StandIns tools;
  tools.Add("apt-get", "echo \"apt-get $@\" >>'" + asked.string() + "'\nexit 1\n");
  PathWithout without({"cmake", "sudo", "apt-get"});
  const std::string no_sudo = tools.dir().string() + ":" + without.dir().string();
  StandIns with_sudo_tools;
  with_sudo_tools.Add("sudo", "echo \"sudo $@\" >>'" + asked.string() + "'\nexit 1\n");
  const std::string with_sudo = with_sudo_tools.dir().string() + ":" + no_sudo;
  struct Case {
    std::string path;
    std::string command;
  };
  const Case cases[] = {
      {no_sudo,
       "  apt-get update && apt-get install -y cmake\n  (as root: this machine has no sudo)\n"},
      {with_sudo, "  sudo apt-get update && sudo apt-get install -y cmake\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    RunResult run = RunBash(c.path, {"VELTRIX_UID=1000"}, kCheck);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "error: VELTRIX needs cmake, which this machine lacks; install with:\n" + c.command);
  }
  // sudo was asked only whether it works without a password; apt-get never.
  EXPECT_EQ(work.Read("asked"), "sudo -n true\n");
}

}  // namespace
}  // namespace veltrix

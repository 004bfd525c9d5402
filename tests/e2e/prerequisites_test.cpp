// prerequisites_test.cpp - the check of the build tools that scripts/example.sh,
// scripts/test.sh and .ci/run share (scripts/prerequisites.sh), run with a PATH that hides
// cmake. Nothing is installed: the check runs in its check-only mode or with a stand-in
// installer.

#include <gtest/gtest.h>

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
    EXPECT_NE(run.err.find("VELTRIX needs " + c.packages + ";"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("apt-get install -y " + c.packages + "\n"), std::string::npos)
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

}  // namespace
}  // namespace veltrix

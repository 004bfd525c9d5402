// run_files_test.cpp - whole runs that write more than the program: a file of the run is
// refused under every spelling, the files are put in place all together or not at all, also
// on another file system, and --if-changed writes nothing for unchanged files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace veltrix {
namespace {
namespace fs = std::filesystem;
using test::ReadSourceFile;
using test::RunResult;
using test::RunVeltrix;
using test::TempDir;

void WriteFile(const fs::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Every entry below dir, by its path relative to dir, with its content; a link as
// "-> target", a folder as "(folder)".
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = NameOfPath(fs::relative(entry.path(), dir));
    if (entry.is_symlink()) {
      files[name] = "-> " + NameOfPath(fs::read_symlink(entry.path()));
    } else if (entry.is_regular_file()) {
      files[name] = test::ReadWhole(entry.path());
    } else {
      files[name] = "(folder)";
    }
  }
  return files;
}

// The example in run/ of a fresh folder, built once with the log, a dependency file and a
// line map as /TEST, so that every file of a run exists and a /SPIN build changes them all;
// beside run/ the folder another/ for hard links.
struct BuiltExample {
  BuiltExample() {
    fs::create_directory(run);
    fs::create_directory(root.path() / "another");
    WriteFile(run / "hello.Lst", ReadSourceFile("examples/hello/hello.Lst"));
    WriteFile(run / "Kernel.Spin", ReadSourceFile("examples/hello/Kernel.Spin"));
    WriteFile(run / "hello.c", ReadSourceFile("examples/hello/hello.c"));
    const RunResult first = RunVeltrix(
        run, {"--quiet", "--depfile=hello.d", "--line-map=hello.map", "hello", "/TEST/LOG"});
    EXPECT_EQ(first.status, 0) << first.out;
  }
  TempDir root;
  const fs::path run = root.path() / "run";
};

// A dependency file or line map that leads to a file the run reads or writes is refused
// whatever the spelling of its name, and nothing is touched: each kind of file of the run, by
// each spelling of a path to it.
TEST(RunFiles, RefuseEverySpellingOfAFileOfTheRun) {
  const std::vector<std::string> kinds = {"hello.Lst", "Kernel.Spin", "hello.c",  "hello.Spin",
                                          "hello.Log", "hello.d",     "hello.map"};
  struct Spelling {
    std::string what;
    bool needs_links;
  };
  const std::vector<Spelling> spellings = {{"./", false},        {"../run/", false},
                                           {"absolute", false},  {"linked folder", true},
                                           {"hard link", false}, {"symbolic link", true}};
  for (const std::string& kind : kinds) {
    for (const Spelling& spelling : spellings) {
#ifdef _WIN32
      if (spelling.needs_links) continue;  // see test::kNoLinksOnWindows
#endif
      for (const std::string flag : {"--depfile=", "--line-map="}) {
        // The flag's own file, by its plain name, is the file it writes anyway.
        if ((kind == "hello.d" && flag == "--depfile=") ||
            (kind == "hello.map" && flag == "--line-map=")) {
          continue;
        }
        SCOPED_TRACE(flag + kind + " by " + spelling.what);
        BuiltExample example;
        std::string name;
        if (spelling.what == "./") name = "./" + kind;
        if (spelling.what == "../run/") name = "../run/" + kind;
        if (spelling.what == "absolute") name = NameOfPath(example.run / kind);
        if (spelling.what == "linked folder") {
          fs::create_directory_symlink("run", example.root.path() / "link");
          name = "../link/" + kind;
        }
        if (spelling.what == "hard link") {
          fs::create_hard_link(example.run / kind, example.root.path() / "another" / "alias");
          name = "../another/alias";
        }
        if (spelling.what == "symbolic link") {
          fs::create_symlink(example.run / kind, example.root.path() / "another" / "alias");
          name = "../another/alias";
        }
        const auto before = Snapshot(example.root.path());
        // The other file of the two keeps the name of the first build.
        std::vector<std::string> args = {flag + name};
        args.push_back(flag == "--depfile=" ? "--line-map=hello.map" : "--depfile=hello.d");
        args.insert(args.end(), {"hello", "/SPIN/LOG"});
        const RunResult run = RunVeltrix(example.run, args);
        EXPECT_EQ(run.status, 1);
        // Of a dependency file and a map that are one file, the map is the one refused.
        const std::string refused = kind == "hello.map" ? "hello.map" : name;
        EXPECT_NE(run.out.find("Cannot write " + refused + "\r\n"), std::string::npos) << run.out;
        EXPECT_EQ(Snapshot(example.root.path()), before);
      }
    }
  }
}

// Two new names for one new file: the map is refused, and neither file is made.
TEST(RunFiles, RefuseTwoSpellingsOfOneNewFile) {
  BuiltExample example;
  const auto before = Snapshot(example.root.path());
  const RunResult run =
      RunVeltrix(example.run, {"--quiet", "--depfile=./x", "--line-map=X", "hello", "/SPIN"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, test::CrLf({"Cannot write X"}));
  EXPECT_EQ(Snapshot(example.root.path()), before);
}

// A dependency file or line map that cannot be put in place keeps every old file: the
// program and the log too, and no temporary file is left anywhere.
TEST(RunFiles, FailureOfAnyFileKeepsEveryOldFile) {
  struct Case {
    std::string what;
    std::string flag;  // the file that cannot be written
    bool needs_permissions = false;
  };
  const std::vector<Case> cases = {
      {"a name too long for a folder", "--depfile=" + std::string(300, 'd')},
      {"a folder that does not exist", "--depfile=nodir/x.d"},
      {"a folder of the map's name", "--line-map=folder"},
#ifndef _WIN32
      {"the null device", "--depfile=/dev/null"},
      {"the full device", "--line-map=/dev/full"},
      {"a folder that may not be written", "--depfile=locked/x.d", true},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    if (c.needs_permissions && !test::PermissionsApply(&why)) {
      std::cout << "skipped: " << c.what << ": " << why << "\n";
      continue;
    }
    BuiltExample example;
    fs::create_directory(example.run / "folder");
    fs::create_directory(example.run / "locked");
    test::Launch launch;
    if (c.needs_permissions) {
      // Only the locked folder is closed to the run, which runs as another user.
      fs::permissions(example.root.path(), fs::perms::all);
      fs::permissions(example.run, fs::perms::all);
      for (const fs::directory_entry& entry : fs::directory_iterator(example.run)) {
        fs::permissions(entry.path(), fs::perms::all);
      }
      // Closed to its owner too, so that the case holds when the tests run as that owner.
      fs::permissions(example.run / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
      launch.as_nobody = true;
    }
    const auto before = Snapshot(example.root.path());
    const RunResult run =
        RunVeltrix(example.run, {"--quiet", c.flag, "hello", "/SPIN/LOG"}, launch);
    EXPECT_EQ(run.status, 1);
    const std::string name = c.flag.substr(c.flag.find('=') + 1);
    EXPECT_EQ(run.out, test::CrLf({"Cannot write " + name}));
    EXPECT_EQ(Snapshot(example.root.path()), before);
  }
}

// Runs at the same time in one folder take turns to put their files in place: the folder
// ends with the program, log and map of one run, never a mix of two.
TEST(RunFiles, RunsAtTheSameTimeLeaveTheFilesOfOneRun) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no lock on a folder that runs could take in turn";
#endif
  BuiltExample example;
  const std::vector<std::string> kinds = {"/SPIN/LOG", "/TEST/LOG"};
  auto args = [](const std::string& options) {
    return std::vector<std::string>{"--quiet", "--line-map=hello.map", "hello", options};
  };
  // The three files of a run alone, for each kind of run.
  std::vector<std::vector<std::string>> wants;
  for (const std::string& options : kinds) {
    EXPECT_EQ(RunVeltrix(example.run, args(options)).status, 0);
    wants.push_back({test::ReadWhole(example.run / "hello.Spin"),
                     test::ReadWhole(example.run / "hello.Log"),
                     test::ReadWhole(example.run / "hello.map")});
  }
  ASSERT_NE(wants[0], wants[1]);
  for (int round = 0; round < 60; ++round) {
    std::vector<std::thread> runs;
    for (int i = 0; i < 6; ++i) {
      runs.emplace_back([&, i] { RunVeltrix(example.run, args(kinds[i % 2])); });
    }
    for (std::thread& run : runs) run.join();
    const std::vector<std::string> got = {test::ReadWhole(example.run / "hello.Spin"),
                                          test::ReadWhole(example.run / "hello.Log"),
                                          test::ReadWhole(example.run / "hello.map")};
    ASSERT_TRUE(got == wants[0] || got == wants[1]) << "round " << round;
  }
}

#ifndef _WIN32
// In a sticky folder a log that another user owns cannot be replaced: found before the first
// replace, so the program stays as well.
TEST(RunFiles, ALogOfAnotherUserInAStickyFolderKeepsTheProgram) {
  std::string why;
  if (!test::PermissionsApply(&why) || geteuid() != 0) {
    GTEST_SKIP() << "needs root to give the log to another user: " << why;
  }
  BuiltExample example;
  fs::permissions(example.root.path(), fs::perms::all);
  fs::permissions(example.run, fs::perms::all | fs::perms::sticky_bit);
  for (const fs::directory_entry& entry : fs::directory_iterator(example.run)) {
    fs::permissions(entry.path(), fs::perms::all);
  }
  // The program and the map are the run's own user's; the log stays root's.
  constexpr uid_t kNobody = 65534;
  for (const std::string name : {"hello.Spin", "hello.map", "hello.d"}) {
    ASSERT_EQ(chown((example.run / name).c_str(), kNobody, kNobody), 0);
  }
  const auto before = Snapshot(example.root.path());
  test::Launch launch;
  launch.as_nobody = true;
  const RunResult run =
      RunVeltrix(example.run, {"--quiet", "--line-map=hello.map", "hello", "/SPIN/LOG"}, launch);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, test::CrLf({"Cannot write hello.Log"}));
  EXPECT_EQ(Snapshot(example.root.path()), before);
}

// A dependency file and line map on another file system than the run's folder (a tmpfs) are
// written as those beside the program are, their temporary files made beside them.
TEST(RunFiles, WritesFilesOnAnotherFileSystem) {
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm on this machine";
  BuiltExample example;
  struct stat run_folder {};
  struct stat shm {};
  ASSERT_EQ(stat(example.run.c_str(), &run_folder), 0);
  ASSERT_EQ(stat("/dev/shm", &shm), 0);
  if (run_folder.st_dev == shm.st_dev) GTEST_SKIP() << "/dev/shm is on the run folder's device";
  const fs::path shared = "/dev/shm/veltrix-run-files-" + std::to_string(getpid());
  fs::create_directory(shared);
  const RunResult run = RunVeltrix(
      example.run, {"--depfile=" + NameOfPath(shared / "hello.d"),
                    "--line-map=" + NameOfPath(shared / "hello.map"), "hello", "/SPIN/LOG"});
  EXPECT_EQ(run.status, 0) << run.out;
  // The same run with the files beside the program gives the same files.
  const RunResult here =
      RunVeltrix(example.run, {"--depfile=hello.d", "--line-map=hello.map", "hello", "/SPIN/LOG"});
  EXPECT_EQ(here.status, 0) << here.out;
  EXPECT_EQ(test::ReadWhole(shared / "hello.d"), test::ReadWhole(example.run / "hello.d"));
  EXPECT_EQ(test::ReadWhole(shared / "hello.map"), test::ReadWhole(example.run / "hello.map"));
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(shared)) {
    left.push_back(NameOfPath(entry.path().filename()));
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"hello.d", "hello.map"}));
  fs::remove_all(shared);
}

// With --if-changed a run whose files are all unchanged writes nothing, so it succeeds where
// no byte may be written (here a file-size limit of one byte, as a full disk would refuse
// them); a changed file still needs room, and without it every old file stays.
TEST(RunFiles, IfChangedWritesNothingForUnchangedFiles) {
  BuiltExample example;
  const std::vector<std::string> flags = {"--quiet", "--if-changed", "--depfile=hello.d",
                                          "--line-map=hello.map", "hello"};
  test::Launch no_room;
  no_room.file_size_limit = 1;
  const auto before = Snapshot(example.root.path());
  std::vector<std::string> same = flags;
  same.push_back("/TEST/LOG");
  RunResult run = RunVeltrix(example.run, same, no_room);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(Snapshot(example.root.path()), before);
  std::vector<std::string> changed = flags;
  changed.push_back("/SPIN/LOG");
  run = RunVeltrix(example.run, changed, no_room);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Snapshot(example.root.path()), before);
}
#endif

}  // namespace
}  // namespace veltrix

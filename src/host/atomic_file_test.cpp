// atomic_file_test.cpp - the atomic output file: temporary files beside the target, what it
// refuses to replace, what it checks before any replace, and unchanged targets.

#include "host/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "host/interrupt_cleanup.h"
#include "test_support.h"

namespace veltrix {
namespace {

using Dir = test::HostDir;

TEST(AtomicFile, HostOverNoFilesMakesNone) {
  Console console(Console::Capture{});
  Host host(console);
  AtomicFile atomic(host, "prog.Spin");
  EXPECT_FALSE(atomic.ok());
}

TEST(AtomicFile, CommitReplacesTheTargetUnderItsOwnName) {
  Dir d({});
  d.dir.Write("PROG.SPIN", "old");
  {
    AtomicFile file(d.host, "prog.Spin");
    ASSERT_TRUE(file.ok());
    Error err;
    EXPECT_EQ(file.name(), "PROG.SPIN");
    file.writer().WriteLine("new");
    EXPECT_EQ(d.dir.Read("PROG.SPIN"), "old");  // nothing shows before the commit
    EXPECT_TRUE(file.Commit(&err));
    EXPECT_FALSE(file.Commit(&err));
  }
  EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"PROG.SPIN"});
  EXPECT_EQ(d.dir.Read("PROG.SPIN"), "new\r\n");
}

TEST(AtomicFile, DroppedWithoutCommitLeavesNoTrace) {
  Dir d({});
  d.dir.Write("prog.Spin", "old");
  {
    AtomicFile file(d.host, "prog.Spin");
    ASSERT_TRUE(file.ok());
    file.writer().WriteLine("half");
  }
  {
    AtomicFile file(d.host, "fresh.Spin");
    ASSERT_TRUE(file.ok());
    file.writer().WriteLine("half");
  }
  EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"prog.Spin"});
  EXPECT_EQ(d.dir.Read("prog.Spin"), "old");
}

TEST(AtomicFile, CommitWritesANewFile) {
  Dir d({});
  AtomicFile file(d.host, "new.Spin");
  ASSERT_TRUE(file.ok());
  Error err;
  file.writer().WriteLine("first");
  EXPECT_TRUE(file.Commit(&err));
  EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"new.Spin"});
  EXPECT_EQ(d.dir.Read("new.Spin"), "first\r\n");
}

// A directory of the target's name is refused before anything is written and stays where it
// is, with its content; a link is replaced itself, its file left alone.
TEST(AtomicFile, ReplacesNeitherADirectoryNorThroughALink) {
  Dir d({});
  std::filesystem::create_directories(d.dir.path() / "prog.Spin" / "sub");
  d.dir.Write("prog.Spin/sub/keep", "kept");
  Error err;
  {
    AtomicFile file(d.host, "prog.Spin");
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.Commit(&err));
    EXPECT_EQ(err.text, "Cannot write prog.Spin");
    EXPECT_EQ(err.file, "prog.Spin");
  }
  EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"prog.Spin"});
  EXPECT_EQ(d.dir.Read("prog.Spin/sub/keep"), "kept");

  d.dir.Write("target.txt", "target");
#ifdef _WIN32
  GTEST_SKIP() << test::kNoLinksOnWindows;
#endif
  std::filesystem::create_symlink("target.txt", d.dir.path() / "link.Spin");
  {
    AtomicFile file(d.host, "link.Spin");
    ASSERT_TRUE(file.ok());
    file.writer().WriteLine("new");
    EXPECT_TRUE(file.Commit(&err));
  }
  EXPECT_FALSE(std::filesystem::is_symlink(d.dir.path() / "link.Spin"));
  EXPECT_EQ(d.dir.Read("link.Spin"), "new\r\n");
  EXPECT_EQ(d.dir.Read("target.txt"), "target");
}

TEST(AtomicFile, NotOkWhenTheDirectoryIsMissing) {
  test::TempDir dir;
  Console console(Console::Capture{});
  Host host(dir.path() / "gone", console);
  AtomicFile file(host, "prog.Spin");
  EXPECT_FALSE(file.ok());
  Error err;
  EXPECT_FALSE(file.Commit(&err));
}

// Either kind of temporary file stays out of sight of the target until Commit; a named one
// shows as a hidden file beside it. The new file takes over the permission bits of the file
// it replaces.
TEST(AtomicFile, NamedAndUnnamedTemporaryFilesReplaceAlike) {
#ifndef _WIN32
  const mode_t mask = umask(0);
  umask(mask);
#endif
  for (AtomicFile::TempFile kind :
       {AtomicFile::TempFile::kUnnamedWherePossible, AtomicFile::TempFile::kNamed}) {
    SCOPED_TRACE(kind == AtomicFile::TempFile::kNamed ? "named" : "unnamed where possible");
    Dir d({});
    d.dir.Write("prog.Spin", "old");
    // A mode of its own, which the new file takes over.
    std::filesystem::permissions(d.dir.path() / "prog.Spin", std::filesystem::perms::owner_all);
    {
      AtomicFile dropped(d.host, "prog.Spin", kind);
      ASSERT_TRUE(dropped.ok());
      dropped.writer().WriteLine("half");
    }
    EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"prog.Spin"});
    AtomicFile file(d.host, "prog.Spin", kind);
    ASSERT_TRUE(file.ok());
    Error err;
    file.writer().WriteLine("new");
    std::vector<std::string> files = d.dir.Files();
    if (file.unnamed()) {
      EXPECT_EQ(files, std::vector<std::string>{"prog.Spin"});
    } else {
      ASSERT_EQ(files.size(), 2u);
      EXPECT_EQ(files[0].rfind(".prog.Spin." + std::to_string(getpid()) + ".", 0), 0u);
      EXPECT_EQ(files[0].substr(files[0].size() - 4), ".tmp");
    }
    EXPECT_EQ(d.dir.Read("prog.Spin"), "old");
    EXPECT_TRUE(file.Commit(&err));
    EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"prog.Spin"});
    EXPECT_EQ(d.dir.Read("prog.Spin"), "new\r\n");
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(stat((d.dir.path() / "prog.Spin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A new file gets the mode that a file created by name gets.
    AtomicFile fresh(d.host, "fresh.Spin", kind);
    ASSERT_TRUE(fresh.ok());
    EXPECT_TRUE(fresh.Commit(&err));
    ASSERT_EQ(stat((d.dir.path() / "fresh.Spin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
#endif
  }
}

#ifndef _WIN32
// Only a missing file, a regular file or a link to either is replaced: a device or a pipe of
// the target's name is refused before anything is written, and stays what it was.
TEST(AtomicFile, RefusesTargetsThatAreNoRegularFile) {
  Dir d({});
  ASSERT_EQ(mkfifo((d.dir.path() / "pipe.d").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/null", d.dir.path() / "null.d");
  for (const std::string name : {"/dev/null", "/dev/full", "pipe.d", "null.d"}) {
    SCOPED_TRACE(name);
    AtomicFile file(d.host, name);
    EXPECT_FALSE(file.ok());
  }
  EXPECT_EQ(std::filesystem::status(d.dir.path() / "pipe.d").type(),
            std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_symlink(d.dir.path() / "null.d"));
}

// Everything that can be found before a replace is found by the time Prepare returns, and
// the target stays: a name too long for its folder (refused at once), a target made a
// directory since the file was opened.
TEST(AtomicFile, PrepareFindsWhatWouldStopTheReplace) {
  Dir d({});
  d.dir.Write("prog.Spin", "old");
  for (const std::string& name : {std::string(300, 'd'), std::string("late.Spin")}) {
    SCOPED_TRACE(name.size() > 20 ? "a name of 300 bytes" : name);
    AtomicFile file(d.host, name);
    bool prepared = file.ok();
    if (prepared) {
      file.writer().WriteLine("new");
      std::filesystem::create_directory(d.dir.path() / name);
      Error err;
      InterruptsHeld held;
      prepared = file.Prepare(&err);
      EXPECT_EQ(err.text, "Cannot write " + name);
      file.Drop();
    }
    EXPECT_FALSE(prepared);
  }
  EXPECT_EQ(d.dir.Read("prog.Spin"), "old");
  EXPECT_EQ(d.dir.Files(), (std::vector<std::string>{"late.Spin", "prog.Spin"}));
}

// The temporary file is made in the target's own folder, so a target on another file system
// than the run's directory (a tmpfs) is replaced as one in the directory is.
TEST(AtomicFile, WritesIntoAFolderOnAnotherFileSystem) {
  if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm here";
  test::TempDir dir;
  struct stat run_dir {};
  struct stat shm {};
  ASSERT_EQ(stat(dir.path().c_str(), &run_dir), 0);
  ASSERT_EQ(stat("/dev/shm", &shm), 0);
  if (run_dir.st_dev == shm.st_dev) GTEST_SKIP() << "/dev/shm is on the temporary folder's device";
  Console console(Console::Capture{});
  Host host(dir.path(), console);
  const std::filesystem::path target =
      "/dev/shm/veltrix_atomic_test_" + std::to_string(getpid()) + ".d";
  for (AtomicFile::TempFile kind :
       {AtomicFile::TempFile::kUnnamedWherePossible, AtomicFile::TempFile::kNamed}) {
    AtomicFile file(host, target.native(), kind);
    ASSERT_TRUE(file.ok());
    file.writer().WriteLine("rule");
    Error err;
    EXPECT_TRUE(file.Commit(&err)) << err.text;
    EXPECT_EQ(test::ReadWhole(target), "rule\r\n");
  }
  std::filesystem::remove(target);
  EXPECT_TRUE(dir.Files().empty());
}
#endif

// With KeepUnchanged an equal target stays the same file, and the temporary file is given
// nothing while the bytes agree (so a full disk does not stop it); a difference anywhere, also
// a longer or a shorter text, replaces the target with the whole new text.
TEST(AtomicFile, KeepUnchangedWritesNothingForAnEqualFile) {
  Dir d({});
  d.host.KeepUnchanged(true);
  const std::string old_text = "line one\r\nline two\r\n";
  struct Case {
    std::vector<std::string> lines;
    bool same;
  };
  const Case cases[] = {
      {{"line one", "line two"}, true},
      {{"line one", "line twO"}, false},
      {{"line one"}, false},
      {{"line one", "line two", ""}, false},
      {{"Line one", "line two"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines));
    d.dir.Write("prog.Spin", old_text);
    // An hour back: a file left as it is keeps that time.
    const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(d.dir.path() / "prog.Spin", old_time);
    const auto kept_time = std::filesystem::last_write_time(d.dir.path() / "prog.Spin");
    AtomicFile file(d.host, "prog.Spin");
    ASSERT_TRUE(file.ok());
    std::string want;
    for (const std::string& line : c.lines) {
      file.writer().WriteLine(line);
      want += line + "\r\n";
    }
    Error err;
    ASSERT_TRUE(file.Commit(&err)) << err.text;
    EXPECT_EQ(d.dir.Read("prog.Spin"), want);
    EXPECT_EQ(std::filesystem::last_write_time(d.dir.path() / "prog.Spin") == kept_time, c.same);
    EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"prog.Spin"});
  }
}

}  // namespace
}  // namespace veltrix

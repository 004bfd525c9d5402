// files_test.cpp - file lookup without regard to case, the newest-version search, names for
// writing, opening, links and the atomic output file.

#include "host/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

// A directory with the named empty files and a host over it.
struct Dir {
  explicit Dir(const std::vector<std::string>& names) {
    for (const std::string& name : names) dir.Write(name, "");
  }
  test::TempDir dir;
  Console console{Console::Capture{}};
  Host host{dir.path(), console};
};

bool HasNamesDifferingInCaseOnly(const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) {
      if (NameMatches(names[i], names[j])) return true;
    }
  }
  return false;
}

constexpr char kNeedsCaseDistinctNames[] =
    "needs two names that differ only in letter case, which this file system takes for one";

TEST(FindFile, MatchesWithoutCaseAndPrefersExactCaseThenByteOrder) {
  struct Case {
    std::vector<std::string> files;
    std::string pattern;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {{"Prog.LST"}, "prog.lst", "Prog.LST"},
      {{"prog.lst", "PROG.LST", "Prog.Lst"}, "Prog.Lst", "Prog.Lst"},
      {{"prog.lst", "PROG.LST", "Prog.Lst"}, "pROG.lst", "PROG.LST"},  // 'R' sorts before 'r'
      {{"Kernel_117.Spin"}, "KERNEL_1??.SPIN", "Kernel_117.Spin"},
      {{"Kernel_117.Spin"}, "Kernel_1?.Spin", std::nullopt},  // "?" is exactly one character
      {{"Kernel_1.7.Spin"}, "Kernel_1?7.Spin", "Kernel_1.7.Spin"},
      // Several names match in exact case: the first in byte order, whatever the reading order.
      {{"Kernel_117.Spin", "Kernel_100.Spin", "kernel_105.spin", "Kernel_109.Spin"},
       "Kernel_1??.Spin",
       "Kernel_100.Spin"},
      {{"kernel_105.spin", "KERNEL_109.SPIN"}, "Kernel_1??.Spin", "KERNEL_109.SPIN"},
      {{"\xC9T\xC9.Lst"}, "\xE9t\xE9.Lst", std::nullopt},  // only ASCII letters fold
      {{"a_b.Lst"}, "a.b.Lst", std::nullopt},
      {{"prog.Lst"}, "prog.Lst ", std::nullopt},
  };
  test::TempDir probe;
  const bool case_sensitive = test::CaseSensitiveNames(probe);
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.pattern + "' in " + testing::PrintToString(c.files));
    // Names that differ only in case are one name where the file system ignores case.
    if (!case_sensitive && HasNamesDifferingInCaseOnly(c.files)) continue;
    Dir d(c.files);
    EXPECT_EQ(d.host.FindFile(c.pattern), c.want);
  }
}

TEST(IsDeviceName, TheNamesWindowsKeepsForDevicesWithAnyExtension) {
  for (const char* name : {"CON", "con", "Con.Lst", "PRN.Spin", "aux", "NUL.x.y", "COM1",
                           "com9.Log", "LPT1", "lpt9.Spin", "CON .Lst"}) {
    EXPECT_TRUE(IsDeviceName(name)) << name;
  }
  for (const char* name : {"", "CONS", "xCON", "COM0", "COM10", "LPT", "COMA.Lst", "N.UL",
                           "prog.CON", "Kernel.Spin"}) {
    EXPECT_FALSE(IsDeviceName(name)) << name;
  }
}

TEST(FindFile, DirectoriesNeverMatch) {
  Dir d({"PROG.LST"});
  if (!test::CaseSensitiveNames(d.dir)) GTEST_SKIP() << kNeedsCaseDistinctNames;
  std::filesystem::create_directory(d.dir.path() / "prog.Lst");
  std::filesystem::create_directory(d.dir.path() / "Other.Lst");
  EXPECT_EQ(d.host.FindFile("prog.Lst"), "PROG.LST");
  EXPECT_EQ(d.host.FindFile("Other.Lst"), std::nullopt);
  EXPECT_EQ(d.host.NameForWriting("Other.Lst"), "Other.Lst");
}

// A link counts as what it leads to: a link to a directory never matches, one to a file does,
// and so does a link that leads nowhere, which then cannot be opened.
TEST(FindFile, LinksCountAsWhatTheyLeadTo) {
#ifdef _WIN32
  GTEST_SKIP() << test::kNoLinksOnWindows;
#endif
  Dir d({"prog.Lst"});
  std::filesystem::create_directory(d.dir.path() / "sub");
  std::filesystem::create_directory_symlink("sub", d.dir.path() / "dir.Lst");
  std::filesystem::create_symlink("prog.Lst", d.dir.path() / "file.Lst");
  std::filesystem::create_symlink("absent", d.dir.path() / "broken.Lst");
  EXPECT_EQ(d.host.FindFile("dir.Lst"), std::nullopt);
  EXPECT_EQ(d.host.FindFile("FILE.LST"), "file.Lst");
  EXPECT_EQ(d.host.FindFile("broken.Lst"), "broken.Lst");
}

TEST(FindFile, MissingDirectoryFindsNothing) {
  test::TempDir dir;
  Console console(Console::Capture{});
  Host host(dir.path() / "gone", console);
  EXPECT_EQ(host.FindFile("x"), std::nullopt);
}

// The host over no files, run in a directory that has files: it sees none of them and
// creates nothing there.
TEST(HostOverNoFiles, FindsNothingAndWritesNothing) {
  test::TempDir dir;
  dir.Write("Kernel.Spin", "x");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  Console console(Console::Capture{});
  Host host(console);
  EXPECT_FALSE(host.has_files());
  EXPECT_EQ(host.FindFile("Kernel.Spin"), std::nullopt);
  EXPECT_TRUE(host.FileNames().empty());
  FileHandle file;
  EXPECT_EQ(host.OpenForReading("Kernel.Spin", &file), Host::OpenResult::kNotFound);
  EXPECT_EQ(host.OpenForWriting("out.Spin"), nullptr);
  host.RemoveFile("Kernel.Spin");
  {
    AtomicFile atomic(host, "prog.Spin");
    EXPECT_FALSE(atomic.ok());
  }
  EXPECT_EQ(FindNewestVersion(host, "Kernel"), "");
  std::filesystem::current_path(before);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"Kernel.Spin"});
}

TEST(NameForWriting, KeepsTheNameOfAFileThatMatchesWithoutCase) {
  Dir d({"PROG.SPIN", "pxog.Log"});
  EXPECT_EQ(d.host.NameForWriting("prog.Spin"), "PROG.SPIN");
  EXPECT_EQ(d.host.NameForWriting("new.Spin"), "new.Spin");
  EXPECT_EQ(d.host.NameForWriting("p?og.Log"), "p?og.Log");  // no wildcards when writing
}

TEST(NameForWriting, PrefersExactCase) {
  Dir d({"PROG.SPIN"});
  if (!test::CaseSensitiveNames(d.dir)) GTEST_SKIP() << kNeedsCaseDistinctNames;
  d.dir.Write("prog.Spin", "");
  EXPECT_EQ(d.host.NameForWriting("prog.Spin"), "prog.Spin");
  EXPECT_EQ(d.host.NameForWriting("Prog.spin"), "PROG.SPIN");
}

TEST(OpenForWriting, ReplacesTheFileThatMatchesWithoutCase) {
  Dir d({});
  d.dir.Write("PROG.LOG", "old content");
  FileHandle file = d.host.OpenForWriting("prog.Log");
  ASSERT_TRUE(file);
  std::fputs("new", file.get());
  file.reset();
  EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"PROG.LOG"});
  EXPECT_EQ(d.dir.Read("PROG.LOG"), "new");
}

TEST(OpenForReading, TellsMissingFromUnreadable) {
  Dir d({});
  d.dir.Write("Prog.Lst", "text");
  test::UnopenableFile broken(d.dir, "broken.Lst");
  FileHandle file;
  EXPECT_EQ(d.host.OpenForReading("prog.lst", &file), Host::OpenResult::kOpened);
  ASSERT_TRUE(file);
  char buffer[8] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file.get()), 4u);
  EXPECT_EQ(d.host.OpenForReading("other.Lst", &file), Host::OpenResult::kNotFound);
  EXPECT_EQ(d.host.OpenForReading("broken.Lst", &file), Host::OpenResult::kCannotOpen);
}

TEST(RemoveFile, RemovesTheFileThatMatches) {
  Dir d({"Prog.$SY", "keep.$sy"});
  d.host.RemoveFile("prog.$sy");
  d.host.RemoveFile("absent.$sy");
  EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"keep.$sy"});
}

TEST(SameFile, TrueOnlyForOneExistingFile) {
  Dir d({"Kernel.Spin", "Other.Spin"});
  EXPECT_TRUE(d.host.SameFile("kernel.spin", "KERNEL.Spin"));
  EXPECT_FALSE(d.host.SameFile("Other.Spin", "Kernel.Spin"));
  EXPECT_FALSE(d.host.SameFile("absent.Spin", "absent.Spin"));
#ifdef _WIN32
  GTEST_SKIP() << test::kNoLinksOnWindows;
#endif
  std::filesystem::create_symlink("Kernel.Spin", d.dir.path() / "link.Spin");
  EXPECT_TRUE(d.host.SameFile("link.Spin", "Kernel.Spin"));
}

TEST(AtomicFile, CommitReplacesTheTargetUnderItsOwnName) {
  Dir d({});
  d.dir.Write("PROG.SPIN", "old");
  {
    AtomicFile file(d.host, "prog.Spin");
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.name(), "PROG.SPIN");
    file.writer().WriteLine("new");
    EXPECT_EQ(d.dir.Read("PROG.SPIN"), "old");  // nothing shows before the commit
    EXPECT_TRUE(file.Commit());
    EXPECT_FALSE(file.Commit());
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
  file.writer().WriteLine("first");
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"new.Spin"});
  EXPECT_EQ(d.dir.Read("new.Spin"), "first\r\n");
}

// A directory of the target's name is refused before anything is written and stays where it
// is, with its content; a link is replaced itself, its file left alone.
TEST(AtomicFile, ReplacesNeitherADirectoryNorThroughALink) {
  Dir d({});
  std::filesystem::create_directories(d.dir.path() / "prog.Spin" / "sub");
  d.dir.Write("prog.Spin/sub/keep", "kept");
  {
    AtomicFile file(d.host, "prog.Spin");
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.Commit());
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
    EXPECT_TRUE(file.Commit());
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
  EXPECT_FALSE(file.Commit());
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
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"prog.Spin"});
    EXPECT_EQ(d.dir.Read("prog.Spin"), "new\r\n");
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(stat((d.dir.path() / "prog.Spin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A new file gets the mode that a file created by name gets.
    AtomicFile fresh(d.host, "fresh.Spin", kind);
    ASSERT_TRUE(fresh.ok());
    EXPECT_TRUE(fresh.Commit());
    ASSERT_EQ(stat((d.dir.path() / "fresh.Spin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
#endif
  }
}

TEST(FindNewestVersion, DecidesOneDigitAtATimeWithoutGoingBack) {
  struct Case {
    std::vector<std::string> files;
    std::string want;
  };
  const Case cases[] = {
      {{}, ""},
      {{"Kernel.Spin"}, "Kernel"},
      {{"Kernel_100.Spin", "Kernel_117.Spin"}, "Kernel_117"},
      {{"Kernel_098.Spin", "Kernel_100.Spin", "Kernel_117.Spin", "Kernel.Spin"}, "Kernel_117"},
      {{"Kernel_009.Spin", "Kernel_000.Spin"}, "Kernel_009"},
      // A first digit 9 matches but no digit follows it: the fallback, not Kernel_117.
      {{"Kernel_9ab.Spin", "Kernel_117.Spin"}, ""},
      {{"Kernel_9ab.Spin", "Kernel_117.Spin", "Kernel.Spin"}, "Kernel"},
      // The same at the last position: 19? matches, no digit fits behind it.
      {{"Kernel_19x.Spin", "Kernel_117.Spin", "Kernel.Spin"}, "Kernel"},
      // The result is built from the pattern, never the name found.
      {{"KERNEL_005.SPIN"}, "Kernel_005"},
      {{"Kernel_1234.Spin", "Kernel_12.Spin"}, ""},  // exactly three characters
      {{"Kernel_117.Lst", "Kernel_117.Spin.bak"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("files: " + testing::PrintToString(c.files));
    test::TempDir dir;
    test::WriteEmptyFiles(dir, c.files);
    Console console(Console::Capture{});
    Host host(dir.path(), console);
    EXPECT_EQ(FindNewestVersion(host, "Kernel"), c.want);
  }
}

TEST(FindNewestVersion, DirectoriesDoNotCount) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "Kernel_200.Spin");
  dir.Write("Kernel_100.Spin", "");
  Console console(Console::Capture{});
  Host host(dir.path(), console);
  EXPECT_EQ(FindNewestVersion(host, "Kernel"), "Kernel_100");
}

TEST(FindNewestVersion, WorksForAnyBase) {
  test::TempDir dir;
  test::WriteEmptyFiles(dir, {"Korvel_CogDebug_002.Spin", "Kernel_117.Spin"});
  Console console(Console::Capture{});
  Host host(dir.path(), console);
  EXPECT_EQ(FindNewestVersion(host, "Korvel_CogDebug"), "Korvel_CogDebug_002");
}

}  // namespace
}  // namespace veltrix

// files_test.cpp - file lookup without regard to case, names for writing, opening, links and
// the same-file test.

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

using Dir = test::HostDir;

// Compares each pair once through NameMatches, so {"prog.lst", "PROG.LST"} gives true and
// {"Kernel_117.Spin", "kernel_105.spin"} gives false, as their digits differ. The first name of a
// pair acts as the pattern: a "?" in it would match any character, so the file lists below must
// hold none.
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
    // Skips just this case, so the others still run where the file system ignores case.
    SCOPED_TRACE("'" + c.pattern + "' in " + testing::PrintToString(c.files));
    // Names that differ only in case are one name where the file system ignores case.
    if (!case_sensitive && HasNamesDifferingInCaseOnly(c.files)) continue;
    Dir d(c.files);
    EXPECT_EQ(d.host.FindFile(c.pattern), c.want);
  }
}

// Calls IsDeviceName itself, not IsDeviceNameHere, so the rule is tested on every system.
// "NUL.x.y" is cut at its first "." to "NUL", and "CON .Lst" becomes "CON " and then loses its
// trailing space.
TEST(IsDeviceName, TheNamesWindowsKeepsForDevicesWithAnyExtension) {
  for (const char* name : {"CON", "con", "Con.Lst", "PRN.Spin", "aux", "NUL.x.y", "COM1",
                           "com9.Log", "LPT1", "lpt9.Spin", "CON .Lst"}) {
    EXPECT_TRUE(IsDeviceName(name)) << name;
  }
  // Near misses: "COM0" is outside 1 to 9, "COM10" has five characters, and "N.UL" and "prog.CON"
  // are judged by "N" and "prog", the parts before the first ".".
  for (const char* name : {"", "CONS", "xCON", "COM0", "COM10", "LPT", "COMA.Lst", "N.UL",
                           "prog.CON", "Kernel.Spin"}) {
    EXPECT_FALSE(IsDeviceName(name)) << name;
  }
}

TEST(FindFile, DirectoriesNeverMatch) {
  Dir d({"PROG.LST"});
  if (!test::CaseSensitiveNames(d.dir)) GTEST_SKIP() << kNeedsCaseDistinctNames;
  // This directory has the exact-case name and would beat PROG.LST if it counted. Find must drop
  // it without recording it as the best match, whichever entry is read first.
  std::filesystem::create_directory(d.dir.path() / "prog.Lst");
  std::filesystem::create_directory(d.dir.path() / "Other.Lst");
  EXPECT_EQ(d.host.FindFile("prog.Lst"), "PROG.LST");
  EXPECT_EQ(d.host.FindFile("Other.Lst"), std::nullopt);
  // With no file found, the name comes back unchanged, which does not mean that it can be opened
  // for writing.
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
  // A relative link target is resolved from the folder that holds the link, so "sub" means the
  // directory made above, whatever the current directory is.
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
  // Find ignores the failed reading, so a missing directory gives the same answer as an empty one;
  // DirectoryReadable is what tells them apart.
  EXPECT_EQ(host.FindFile("x"), std::nullopt);
}

// The host over no files, run in a directory that has files: it sees none of them and
// creates nothing there.
TEST(HostOverNoFiles, FindsNothingAndWritesNothing) {
  test::TempDir dir;
  dir.Write("Kernel.Spin", "x");
  const std::filesystem::path before = std::filesystem::current_path();
  // A host over no files has an empty dir(), which elsewhere stands for the current directory.
  // Only its has_files() check keeps it from seeing Kernel.Spin here.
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
  // The current directory belongs to the whole process, so it is put back for later tests. The
  // checks above are EXPECT, not ASSERT, so a failing one cannot skip this line.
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
  // Neither file has this exact case, so byte order picks PROG.SPIN.
  EXPECT_EQ(d.host.NameForWriting("Prog.spin"), "PROG.SPIN");
}

TEST(OpenForWriting, ReplacesTheFileThatMatchesWithoutCase) {
  Dir d({});
  d.dir.Write("PROG.LOG", "old content");
  FileHandle file = d.host.OpenForWriting("prog.Log");
  ASSERT_TRUE(file);
  std::fputs("new", file.get());
  // Closes the file, so that the buffered text is on disk before it is read back.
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
  // A missing file returns before the handle is touched, so file still holds Prog.Lst here;
  // callers must go by the result, not by the handle.
  EXPECT_EQ(d.host.OpenForReading("other.Lst", &file), Host::OpenResult::kNotFound);
  EXPECT_EQ(d.host.OpenForReading("broken.Lst", &file), Host::OpenResult::kCannotOpen);
}

TEST(RemoveFile, RemovesTheFileThatMatches) {
  Dir d({"Prog.$SY", "keep.$sy"});
  d.host.RemoveFile("prog.$sy");
  d.host.RemoveFile("absent.$sy");
  EXPECT_EQ(d.dir.Files(), std::vector<std::string>{"keep.$sy"});
}

TEST(SameFile, OneFileOnDiskWhateverTheSpelling) {
  Dir d({"Kernel.Spin", "Other.Spin"});
  // Both spellings become "Kernel.Spin" in NameForWriting before the paths are compared.
  EXPECT_TRUE(d.host.SameFile("kernel.spin", "KERNEL.Spin"));
  EXPECT_FALSE(d.host.SameFile("Other.Spin", "Kernel.Spin"));
  // A file still to be made is the same under every spelling of its place.
  EXPECT_TRUE(d.host.SameFile("absent.Spin", "./ABSENT.Spin"));
  EXPECT_FALSE(d.host.SameFile("absent.Spin", "absent.Log"));
  EXPECT_TRUE(d.host.SameFile("./Kernel.Spin", NameOfPath(d.dir.path() / "Kernel.Spin")));
  const std::string folder = NameOfPath(d.dir.path().filename());
  EXPECT_TRUE(d.host.SameFile("../" + folder + "/Kernel.Spin", "Kernel.Spin"));
  // Two directory entries now lead to one file, so comparing names or paths alone would not be
  // enough.
  std::filesystem::create_hard_link(d.dir.path() / "Kernel.Spin", d.dir.path() / "hard.Spin");
  EXPECT_TRUE(d.host.SameFile("hard.Spin", "Kernel.Spin"));
#ifdef _WIN32
  // Stands after the checks that need no symbolic link, so those still run on Windows.
  GTEST_SKIP() << test::kNoLinksOnWindows;
#endif
  std::filesystem::create_symlink("Kernel.Spin", d.dir.path() / "link.Spin");
  EXPECT_TRUE(d.host.SameFile("link.Spin", "Kernel.Spin"));
}

}  // namespace
}  // namespace veltrix

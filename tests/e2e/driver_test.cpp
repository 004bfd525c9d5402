// driver_test.cpp - runs of the built program: the help screen, the version line, every error
// that ends a run before the build, and the choice of the kernel template.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

using test::CrLf;
using test::KernelTemplate;
using test::RunResult;
using test::RunVeltrix;
using test::TempDir;

// Runs the built program in a fresh temporary folder for each case and compares what it printed
// and its exit status, and mostly also the files it left. Tables of rows drive the help, failure,
// kernel choice and ignored option tests, and single runs cover a file that cannot be opened, a
// linked output and a log that cannot be written. The checks of left files also pin down the order
// of the program's steps: listing, then log, then kernel template, then output. The banner stands
// apart from the help lines because a QUIET help screen keeps nothing else, and it must be defined
// before them since they copy it.
const std::string kBanner = "Korvel Industries LCC Virtual Machine Generator for the Propeller";

// The help screen from the banner on, without QUIET.
const std::vector<std::string> kHelpLines = {
    kBanner,
    "",
    "Usage : VELTRIX filename {/options}       Assumes .gen extension",
    "",
    "        /SPIN           Create a .spin file as a self-contained program",
    "        /OBJECT         Create a .spin file as a callable object",
    "        /TEST           Create a .spin file as a testable program",
    "        /DEBUG          Create a .spin file as a kernel debugger",
    "        /KERNEL:name    Name or version of kernel to use",
    "        /XTALn          Set Crystal Type ( eg, /XTAL1, /RCFAST, /XINPUT )",
    "        /nMHZ           Set Clock or System Speed ( eg, /5MHz, /10MHz, /80MHz )",
    "        /PLLnX          Set PLL ( eg, /PLL8x, /PLL16x )",
    "        /NOOPT          Do not optimise kernel",
};

// Works on its own copy of the lines, so the shared help list stays as it is for the rows that
// expect no opening empty line.
std::vector<std::string> WithEmptyFirstLine(std::vector<std::string> lines) {
  lines.insert(lines.begin(), "");
  return lines;
}

// What --help shows: the help screen, then the flags and where the manual is.
std::vector<std::string> WithFlagLines(std::vector<std::string> lines) {
  // Neighbouring literals without a comma between them join into one expected line, so a comma
  // added or lost here changes the number of lines the test demands.
  lines.insert(lines.end(),
               {"", "Flags, before the filename ( -- ends them; a value follows = ):",
                "        --help                     Show this screen and end (also -h)",
                "        --directory=DIR            Run in the folder DIR, as if started there "
                "(also -C DIR)",
                "        --version                  Show the version and end",
                "        --message-format=gnu|msvc  Messages on standard error with file and line",
                "        --werror                   Warnings are errors: no .Spin, exit status 1",
                "        --quiet                    Print no notes, only warnings and errors",
                "        --depfile=FILE             Also write FILE: what the run read, for make",
                "        --if-changed               Leave a file that would not change alone",
                "        --line-map=FILE            Also write FILE: where each line came from",
                "        --map-messages=FILE        Map positions on standard input by FILE", "",
                "NAME is the listing NAME.Lst in the current folder (or in DIR with -C DIR).",
                "The manual: man veltrix when installed; in a clone, man -l BUILD/veltrix.1 in "
                "the build",
                "folder (build/example after scripts/example.sh), from the source "
                "doc/veltrix.1.in."});
  return lines;
}

// Help has to win over everything else on the command line and must leave the folder as it was.
// The flag spellings show the longer screen with the flag list, while /? shows only the option
// list.
TEST(DriverRun, HelpScreen) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> want;
  };
  // Two things vary between rows. /BATCH, --quiet and --message-format take away the opening empty
  // line, while the option /QUIET cuts the screen down to the banner. The two add up: "/?/quiet"
  // typed as separate options leaves an empty line and the banner, and "/?/batch/quiet" leaves the
  // banner alone.
  const Case cases[] = {
      {{"prog", "/?"}, WithEmptyFirstLine(kHelpLines)},
      {{"/?"}, WithEmptyFirstLine(kHelpLines)},
      {{"--help"}, WithFlagLines(WithEmptyFirstLine(kHelpLines))},
      {{"-h"}, WithFlagLines(WithEmptyFirstLine(kHelpLines))},
      // Among flags, and whatever follows them.
      {{"--werror", "--help", "prog", "/batch"}, WithFlagLines(WithEmptyFirstLine(kHelpLines))},
      {{"--version", "--help"}, WithFlagLines(WithEmptyFirstLine(kHelpLines))},
      // Neither notes nor plain messages: the opening empty line goes.
      {{"--quiet", "--help"}, WithFlagLines(kHelpLines)},
      {{"--message-format=gnu", "prog", "/?"}, kHelpLines},
      {{"prog", "/?/batch"}, kHelpLines},
      {{"prog", "/?", "/quiet"}, {"", kBanner}},
      {{"prog", "/?/batch/quiet"}, {kBanner}},
      // Found a listing and asked for a log, yet nothing is opened or written.
      {{"prog", "/log", "/?"}, WithEmptyFirstLine(kHelpLines)},
  };
  for (const Case& c : cases) {
    // The whole argument list goes into the trace, because several rows share the same expected
    // screen and could not be told apart by it.
    SCOPED_TRACE("args: " + testing::PrintToString(c.args));
    TempDir dir;
    // The listing is there but no kernel template is, so a run that went on past the help screen
    // would end with an error and status 1 instead of passing unnoticed.
    dir.Write("prog.Lst", test::EndOnlyListing());
    RunResult run = RunVeltrix(dir.path(), c.args);
    EXPECT_EQ(run.out, CrLf(c.want));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    // Comparing the complete list of files catches a stray log or output under whatever name,
    // which a check for prog.Log alone would miss.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"prog.Lst"});
  }
}

TEST(DriverRun, VersionLine) {
  TempDir dir;
  RunResult run = RunVeltrix(dir.path(), {"--version"});
  // The version macro has to expand to a string literal, since it is joined to the text before it
  // at compile time.
  EXPECT_EQ(run.out, CrLf({"veltrix " VELTRIX_VERSION}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Files(), std::vector<std::string>{});
}

// Rows fill these fields by position, so a new or moved field means changing every row of the
// table below.
struct FailureCase {
  std::string what;
  std::vector<std::string> args;
  std::vector<std::string> files;  // created empty before the run
  std::string message;             // the one console line after the opening empty line
  // Must be written in byte order, with capitals before small letters, because it is compared
  // element by element with the folder's list: MyKern.Spin comes before mykern.Lst, and prog.Log
  // before prog.Lst. A log listed here shows that the run had already created it when the error
  // came.
  std::vector<std::string> files_after;
};

// The rows with /log show when the log comes into being. A missing listing ends the run before it,
// so no log appears, whereas a kernel that is missing or wrongly named is noticed later and leaves
// an empty prog.Log behind.
TEST(DriverRun, ErrorsEndTheRunWithStatusOne) {
  const FailureCase cases[] = {
      {"listing missing, no log",
       {"missing", "/log"},
       {"Kernel.Spin"},
       "Cannot find missing.Lst",
       {"Kernel.Spin"}},
      {"listing of another name",
       {"prog"},
       {"prog.Lst.bak", "Kernel.Spin"},
       "Cannot find prog.Lst",
       {"Kernel.Spin", "prog.Lst.bak"}},
      {"explicit kernel name empty",
       {"prog", "/kernel:"},
       {"prog.Lst", "Kernel.Spin"},
       "No /KERNEL: filename specified",
       {"Kernel.Spin", "prog.Lst"}},
      {"explicit kernel name empty, log",
       {"prog", "/kernel:/log"},
       {"prog.Lst", "Kernel.Spin"},
       "No /KERNEL: filename specified",
       {"Kernel.Spin", "prog.Log", "prog.Lst"}},
      {"wildcard in kernel name",
       {"prog", "/kernel:1?7"},
       {"prog.Lst", "Kernel_117.Spin"},
       "Wildcards not allowed in /KERNEL: filename",
       {"Kernel_117.Spin", "prog.Lst"}},
      {"named kernel missing",
       {"prog", "/kernel:555", "/log"},
       {"prog.Lst", "Kernel.Spin"},
       "Cannot find kernel '555'",
       {"Kernel.Spin", "prog.Log", "prog.Lst"}},
      {"extension always added",
       {"prog", "/kernel:my.spin"},
       {"prog.Lst", "my.spin"},
       "Cannot find kernel 'MY.SPIN'",
       {"my.spin", "prog.Lst"}},
      {"kernel option without colon",
       {"prog", "/kernel"},
       {"prog.Lst", "Kernel.Spin"},
       "Incorrect use of /KERNEL - Needs filename or version",
       {"Kernel.Spin", "prog.Lst"}},
      {"kernal option with '='",
       {"prog", "/kernal=117"},
       {"prog.Lst", "Kernel_117.Spin"},
       "Incorrect use of /KERNEL - Needs filename or version",
       {"Kernel_117.Spin", "prog.Lst"}},
      {"no kernel template",
       {"prog", "/log"},
       {"prog.Lst"},
       "Cannot find Kernel.Spin",
       {"prog.Log", "prog.Lst"}},
      {"name begins with kernel",
       {"kernel_test", "/log"},
       {"kernel_test.Lst", "Kernel.Spin"},
       "Cannot compile kernel_test.Spin",
       {"Kernel.Spin", "kernel_test.Log", "kernel_test.Lst"}},
      {"name begins with KERNEL",
       {"KERNELS"},
       {"KERNELS.Lst", "Kernel_001.Spin"},
       "Cannot compile KERNELS.Spin",
       {"KERNELS.Lst", "Kernel_001.Spin"}},
      // On a file system that ignores case the output would overwrite MyKern.Spin.
      {"output is the kernel file",
       {"mykern", "/kernel:mykern"},
       {"mykern.Lst", "MyKern.Spin"},
       "Cannot compile mykern.Spin",
       {"MyKern.Spin", "mykern.Lst"}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Empty files are enough, as these errors depend on names and options and not on what the
    // files hold.
    for (const std::string& name : c.files) dir.Write(name, "");
    RunResult run = RunVeltrix(dir.path(), c.args);
    // Errors are expected on standard output, after the opening empty line, and standard error has
    // to stay empty.
    EXPECT_EQ(run.out, CrLf({"", c.message}));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(dir.Files(), c.files_after);
    // Since every input began empty, this proves that no input was written over and that a log
    // left behind holds no text.
    for (const std::string& name : c.files_after) EXPECT_EQ(dir.Read(name), "") << name;
  }
}

// The listing exists so that the kernel lookup is the step that fails. /batch drops the opening
// empty line but not the error itself.
TEST(DriverRun, BatchModeErrorIsTheOnlyLine) {
  TempDir dir;
  dir.Write("prog.Lst", test::EndOnlyListing());
  RunResult run = RunVeltrix(dir.path(), {"prog", "/batch"});
  EXPECT_EQ(run.out, CrLf({"Cannot find Kernel.Spin"}));
  EXPECT_EQ(run.status, 1);
}

// A file found by the lookup that cannot be opened.
TEST(DriverRun, FoundButUnreadableInput) {
  {
    // Destructors run in reverse order, so the unopenable file is released before its folder. Keep
    // the folder declared first, here and in the block below.
    TempDir dir;
    test::UnopenableFile listing(dir, "prog.Lst");
    dir.Write("Kernel.Spin", "");
    RunResult run = RunVeltrix(dir.path(), {"prog", "/log"});
    EXPECT_EQ(run.out, CrLf({"", "Cannot open prog.Lst"}));
    EXPECT_EQ(run.status, 1);
    // Although /log was given, the listing is opened before the log is created, so a failure there
    // leaves no log.
    EXPECT_FALSE(dir.Exists("prog.Log"));
  }
  {
    TempDir dir;
    dir.Write("prog.Lst", test::EndOnlyListing());
    test::UnopenableFile kernel(dir, "Kernel_200.Spin");
    RunResult run = RunVeltrix(dir.path(), {"prog"});
    EXPECT_EQ(run.out, CrLf({"", "Cannot open Kernel_200.Spin"}));
    EXPECT_EQ(run.status, 1);
    // The failure must not leave a partial or empty program that a later build step could take for
    // a result.
    EXPECT_FALSE(dir.Exists("prog.Spin"));
  }
}

// The names prog.Spin and Kernel.Spin differ, so comparing names cannot find this clash; the
// program has to notice that both lead to the same file.
TEST(DriverRun, RefusesToWriteOverTheKernelThroughALink) {
#ifdef _WIN32
  GTEST_SKIP() << test::kNoLinksOnWindows;
#endif
  TempDir dir;
  dir.Write("prog.Lst", test::EndOnlyListing());
  dir.Write("Kernel.Spin", KernelTemplate({"PUB MainDefault"}));
  // The first argument is the link's target. Being relative, it is resolved from the folder that
  // holds the link, not from the test's current directory.
  std::filesystem::create_symlink("Kernel.Spin", dir.path() / "prog.Spin");
  RunResult run = RunVeltrix(dir.path(), {"prog"});
  EXPECT_EQ(run.out, CrLf({"", "Cannot compile prog.Spin"}));
  EXPECT_EQ(run.status, 1);
  // The message alone would not show that the template survived, so its content is compared as
  // well.
  EXPECT_EQ(dir.Read("Kernel.Spin"), KernelTemplate({"PUB MainDefault"}));
}

// Listing and template are both usable here, which leaves the log as the only possible cause of
// the error. The missing prog.Spin shows that a requested log that cannot be written stops the
// build.
TEST(DriverRun, UnwritableLogEndsTheRun) {
  TempDir dir;
  dir.Write("prog.Lst", test::EndOnlyListing());
  dir.Write("Kernel.Spin", KernelTemplate({"PUB MainDefault"}));
#ifdef _WIN32
  // A read-only log, which on Windows no user may write.
  dir.Write("prog.Log", "");
  std::filesystem::permissions(dir.PathOf("prog.Log"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
#else
  // A directory, which no file replaces.
  std::filesystem::create_directory(dir.path() / "prog.Log");
#endif
  RunResult run = RunVeltrix(dir.path(), {"prog", "/log"});
  EXPECT_EQ(run.out, CrLf({"", "Cannot write prog.Log"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(dir.Exists("prog.Spin"));
#ifdef _WIN32
  // Write permission is given back because Windows does not delete a read-only file, which would
  // get in the way of removing the folder.
  std::filesystem::permissions(dir.PathOf("prog.Log"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
#endif
}

// Which kernel was chosen shows in the output program: each kernel keeps its own Spin line.
// One row per way through the program (no kernel option, a kernel option as typed, one that
// the driver drops before the choice); the choice itself is the unit tests' table.
TEST(DriverRun, BuildsWithTheChosenKernel) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::vector<std::string> kernels;  // each file's Spin line is "PUB Main" + its name
    std::string want;                  // the kernel file whose line the output holds
  };
  // Version 117 beats both 100 and the template without a number. In the last row /kernel.spin is
  // dropped and the usual choice applies, so Kernel_100.Spin wins; had the option counted as a
  // name, Kernel.Spin would have been the one used.
  const Case cases[] = {
      {"newest version",
       {"prog"},
       {"Kernel.Spin", "Kernel_100.Spin", "Kernel_117.Spin"},
       "Kernel_117.Spin"},
      {"name in other case",
       {"prog", "/kernel:mykern"},
       {"MyKern.Spin", "Kernel.Spin"},
       "MyKern.Spin"},
      {"KERNEL.SPIN removed",
       {"prog", "/kernel.spin"},
       {"Kernel.Spin", "Kernel_100.Spin"},
       "Kernel_100.Spin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("prog.Lst", test::EndOnlyListing());
    for (const std::string& kernel : c.kernels)
      dir.Write(kernel, KernelTemplate({"PUB Main" + kernel}));
    RunResult run = RunVeltrix(dir.path(), c.args);
    EXPECT_EQ(run.out, "\r\n");
    EXPECT_EQ(run.status, 0);
    std::string program = dir.Read("prog.Spin");
    for (const std::string& kernel : c.kernels) {
      // The search text includes the line end, so the kernel's marker has to close its line, for
      // example "PUB MainKernel_117.Spin" followed directly by CR and LF.
      bool found = program.find("PUB Main" + kernel + "\r\n") != std::string::npos;
      // Every template is checked, not just the wanted one, so an output that mixed lines of two
      // kernels would fail too.
      EXPECT_EQ(found, kernel == c.want) << kernel << " in:\n" << program;
    }
  }
}

// NORAM, ALIGN and KERNEL.SPIN are accepted and ignored: the template's directives do not see
// them, however they are written, while an option beside them still counts.
TEST(DriverRun, IgnoredOptionsDoNotReachTheDirectives) {
  // Each ignored option guards a line of its own that must stay out of the output. The IFN block
  // tests the opposite direction: its line has to appear because NORAM is not seen, and the OR
  // SPIN under it does not cancel that. The last block shows that SPIN still reaches the
  // directives.
  const std::string kernel = CrLf({
      "' <<KERNEL FOR LCC>>",
      "PUB Main",
      "' <<IF NORAM>>",
      "  noram",
      "' <<END>>",
      "' <<IF ALIGN>>",
      "  align",
      "' <<END>>",
      "' <<IF KERNEL.SPIN>>",
      "  kernel_spin",
      "' <<END>>",
      "' <<IFN NORAM>>",
      "' <<OR SPIN>>",
      "  kept",
      "' <<END>>",
      "' <<IF SPIN>>",
      "  spin",
      "' <<END>>",
  });
  // The same options are given joined in one argument, as separate arguments in small letters and
  // another order, and with blanks inside the words, where "/ NO RAM" still has to be taken as
  // NORAM.
  const std::vector<std::vector<std::string>> arg_sets = {
      {"prog", "/NORAM/ALIGN/KERNEL.SPIN/SPIN"},
      {"prog", "/spin", "/align", "/noram", "/kernel.spin"},
      {"prog", "/ NO RAM / AL IGN /SPIN"},
  };
  for (const std::vector<std::string>& args : arg_sets) {
    // Every set needs at least one argument after the name, because the second element is read
    // here without a check.
    SCOPED_TRACE(args[1]);
    TempDir dir;
    dir.Write("prog.Lst", test::EndOnlyListing());
    dir.Write("Kernel.Spin", kernel);
    RunResult run = RunVeltrix(dir.path(), args);
    EXPECT_EQ(run.status, 0);
    // The lone empty line also means that the ignored options bring no message that an option was
    // not used.
    EXPECT_EQ(run.out, "\r\n");
    EXPECT_EQ(dir.Read("prog.Spin"), CrLf({"", "PUB Main", "  kept", "  spin", ""}));
  }
}

}  // namespace
}  // namespace veltrix

// assembler_run_test.cpp - the built veltrix-as: its exit statuses, messages and files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

using test::RunProgram;
using test::TempDir;

// Runs the built veltrix-as on small inputs in LCC's bytecode assembly and checks its status, its
// messages and the listing it writes. The three sources here are shared between the tests: the
// first calls twice without defining it, the second defines it, and the third defines a symbol
// that the others do not use. Combining them shows what is linked, what is left out and what is
// reported as undefined. Status 1 stands for inputs or outputs that fail, 2 for a wrong command
// line.
const char kMain[] =
    "export main\ncode\nproc main 0 4\nCNSTI4 5\nARGI4\nADDRGP4 twice\nCALLI4\nRETI4\n"
    "LABELV $1\nendproc main 0 4\nimport twice\n";
// Loads its parameter and shifts it left by one, so the 5 that main passes would come back as 10.
const char kTwice[] =
    "export twice\ncode\nproc twice 0 0\nADDRFP4 0\nINDIRI4\nCNSTI4 1\nLSHI4\nRETI4\n"
    "LABELV $1\nendproc twice 0 0\n";
const char kUnused[] =
    "export unused\ncode\nproc unused 0 0\nCNSTI4 0\nRETI4\nLABELV $1\nendproc unused 0 0\n";

TEST(AssemblerRun, LinksFilesAndWhatTheLibrariesGive) {
  TempDir dir;
  dir.Write("main.asm", kMain);
  dir.Write("twice.asm", kTwice);
  dir.Write("unused.asm", kUnused);
  // Gives one library with -l and its name apart and one with them joined, so both spellings are
  // covered. Only the library that defines a wanted symbol may reach the listing.
  const test::RunResult r =
      RunProgram(dir.path(), VELTRIX_AS_BINARY,
                 {"-o", "prog.Lst", "main.asm", "-l", "unused.asm", "-ltwice.asm"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string listing = dir.Read("prog.Lst");
  EXPECT_NE(listing.find("twice:  proc    0 0\r\n"), std::string::npos);
  EXPECT_EQ(listing.find("unused"), std::string::npos);
  // Without -o the listing takes the first input's name, in the current directory.
  dir.Write("twice.asm", std::string(kTwice) + "export main\nproc main 0 0\nendproc main 0 0\n");
  const test::RunResult d = RunProgram(dir.path(), VELTRIX_AS_BINARY, {"twice.asm"});
  EXPECT_EQ(d.status, 0) << d.err;
  EXPECT_TRUE(dir.Exists("twice.Lst"));
}

TEST(AssemblerRun, AnErrorLeavesTheListingAsItWas) {
  TempDir dir;
  dir.Write("main.asm", kMain);
  dir.Write("prog.Lst", "old listing\r\n");
  const test::RunResult r =
      RunProgram(dir.path(), VELTRIX_AS_BINARY, {"-o", "prog.Lst", "main.asm"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "main.asm:6: error: undefined symbol 'twice'\r\n");
  EXPECT_EQ(dir.Read("prog.Lst"), "old listing\r\n");
  // The exact list of files also shows that no temporary file stays behind.
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"main.asm", "prog.Lst"}));
  // A file that is not there.
  const test::RunResult m = RunProgram(dir.path(), VELTRIX_AS_BINARY, {"none.asm"});
  EXPECT_EQ(m.status, 1);
  EXPECT_EQ(m.err, "none.asm: error: no such file\r\n");
  // A listing that cannot be written.
  dir.Write("twice.asm", kTwice);
  // With twice.asm added the symbols resolve, so the missing folder is the only thing left to
  // fail.
  const test::RunResult w = RunProgram(dir.path(), VELTRIX_AS_BINARY,
                                       {"-o", "missing/prog.Lst", "main.asm", "twice.asm"});
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(w.err, "missing/prog.Lst: error: cannot write the listing\r\n");
}

TEST(AssemblerRun, WithDebugShowsTheCLinesAboveTheirCode) {
  TempDir dir;
  // LCC could not open src/m.c from where it ran: veltrix-as reads the line itself.
  dir.Write("m.c", "/* m */\nint main(void) { return 7; }\n");
  dir.Write("m.asm",
            "export main\ncode\nproc main 0 0\nfile \"m.c\"\n;couldn't open m.c\nline 2\n"
            "CNSTI4 7\nRETI4\nLABELV $1\nendproc main 0 0\n");
  const test::RunResult r = RunProgram(dir.path(), VELTRIX_AS_BINARY, {"-g", "m.asm"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string listing = dir.Read("m.Lst");
  EXPECT_NE(listing.find("                        ; 2: int main(void) { return 7; }\r\n"
                         "0007    07                      CNSTI4  7\r\n"),
            std::string::npos)
      << listing;
  // Without -g no C line.
  ASSERT_EQ(RunProgram(dir.path(), VELTRIX_AS_BINARY, {"m.asm"}).status, 0);
  // Both runs write m.Lst. The status is asserted first because a failed second run would leave
  // the listing made with -g to be searched here.
  EXPECT_EQ(dir.Read("m.Lst").find("int main"), std::string::npos);
}

TEST(AssemblerRun, UsageErrorsGiveStatusTwo) {
  TempDir dir;
  // In order: no input at all, an unknown flag, -o without a name, -l without a file, and -o given
  // twice.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"-x", "a.asm"}, {"-o"}, {"a.asm", "-l"}, {"-o", "a", "-o", "b", "c.asm"}};
  for (const auto& args : cases) {
    // The first case has no arguments, so args[0] must not be read for it.
    SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
    const test::RunResult r = RunProgram(dir.path(), VELTRIX_AS_BINARY, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: veltrix-as"), std::string::npos) << r.err;
  }
  // Help that was asked for goes to standard output with status 0, while the cases above put the
  // usage on standard error.
  const test::RunResult help = RunProgram(dir.path(), VELTRIX_AS_BINARY, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: veltrix-as [-o NAME.Lst] [-g] [-l LIBFILE]... FILE..."),
            std::string::npos);
}

}  // namespace
}  // namespace veltrix

// method_wrappers_test.cpp - INSERT METHODS with a stand-in compiler in the run's directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "veltrix/generate/generators.h"

namespace veltrix {
namespace {

using test::ContextFixture;
using test::CrLf;
using test::TempDir;

// The stand-in compiler (see test::InstallStandIn): records how it was called in argv.txt
// (one "[arg]" line each, its own name first) and copies symbols.in to the file named after
// "-f".
using test::CurrentPath;
using test::InstallStandIn;
using test::kPathSeparator;
using test::ScopedPath;

using test::ProgramFile;

std::string Padded(std::string head) {
  head.resize(48, ' ');
  return head;
}

// Makes fx a run of "prog" with OBJECT, where Lcc.Exe and Q3Cpp.Exe are found.
void PrepareObjectRun(ContextFixture& fx) {
  fx.ctx.SourceName = "prog";
  fx.ctx.Options = "/OBJECT";
  fx.dir.Write("Lcc.Exe", "");
  fx.dir.Write("Q3Cpp.Exe", "");
}

class MethodWrappers : public ::testing::Test {
 protected:
  MethodWrappers() { PrepareObjectRun(fx_); }
  // The compiler with its symbolic file.
  void InstallCompiler(const std::string& symbols, const std::string& name = "Q3Rcc.Exe") {
    fx_.dir.Write("symbols.in", symbols);
    InstallStandIn(fx_.dir, name);
  }
  // Runs the generator once into out (an empty line is already written, as the emitter
  // does before a block) and returns what it wrote.
  std::string Run() {
    size_t before = out_.text().size();
    WriteMethodWrappers(fx_.ctx, out_);
    return out_.text().substr(before);
  }

  ContextFixture fx_;
  ProgramWriter out_;
};

TEST_F(MethodWrappers, TurnsFunctionLinesIntoMethodHeads) {
  struct Case {
    std::string line;
    std::vector<std::string> want;  // empty: the line is passed over
  };
  const std::string long_name(36, 'n');    // "PUB " + name + "( arg1 )" is 48 characters
  const std::string longer_name(50, 'v');  // "PUB " + name is 54 characters
  const Case cases[] = {
      {"function sum type=int function(int,char) sclass=auto scope=GLOBAL ref=0.000000 ncalls=0",
       {Padded("PUB sum( arg1, arg2 )") + "' int(int,char)", ""}},
      {"function main q=int (void)", {Padded("PUB main") + "' int(void)", ""}},
      {"function one q=int (int)", {Padded("PUB one( arg1 )") + "' int(int)", ""}},
      {"function three q=long (int,int,int)",
       {Padded("PUB three( arg1, arg2, arg3 )") + "' long(int,int,int)", ""}},
      {"function none q=int ()", {Padded("PUB none( arg1 )") + "' int()", ""}},
      {"function spaced q=int (void )", {Padded("PUB spaced( arg1 )") + "' int(void )", ""}},
      {"function proc q=void (int)", {Padded("PUB proc( arg1 )") + "' void(int)", ""}},
      {"function trim q=   char (int)", {Padded("PUB trim( arg1 )") + "' char(int)", ""}},
      // A function-pointer parameter is one argument, its parentheses part of the list.
      {"function apply type=int function(int,pointer to int function(int,int)) sclass=auto",
       {Padded("PUB apply( arg1, arg2 )") + "' int(int,pointer to int function(int,int))", ""}},
      {"function deep q=void (pointer to void function(pointer to int function(char),int),long)",
       {Padded("PUB deep( arg1, arg2 )") +
            "' void(pointer to void function(pointer to int function(char),int),long)",
        ""}},
      // The "=" is looked for in the name too.
      {"function a=b q=int (int)", {Padded("PUB a=b( arg1 )") + "' b(int)", ""}},
      {"function " + long_name + " q=int (int)", {"PUB " + long_name + "( arg1 ) ' int(int)", ""}},
      {"function " + longer_name + " q=int (void)", {"PUB " + longer_name + " ' int(void)", ""}},
      {"Function f q=int (int)", {}},
      {" function f q=int (int)", {}},
      {"functionf q=int (int)", {}},
      {"function main", {}},
      {"function f q int (int)", {}},
      {"function f q=int", {}},
      {"function f q=int(int)", {}},  // the type text holds no space
      {"function f q=int x", {}},
      {"function f q=int (int", {}},
      {"function f q=int (int,(char)", {}},  // the first "(" is never closed
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("symbolic line '" + c.line + "'");
    InstallCompiler(c.line + "\r\n");
    EXPECT_EQ(Run(), c.want.empty() ? "" : CrLf(c.want));
  }
  EXPECT_EQ(fx_.console.out(), "");
}

TEST_F(MethodWrappers, ReadsTheSymbolicFileAsATextFile) {
  InstallCompiler(test::ReadSourceFile("tests/fixtures/wrappers/line_ends.$sy"));
  EXPECT_EQ(Run(), CrLf({Padded("PUB first( arg1 )") + "' int(int)", "",
                         Padded("PUB second") + "' void(void)", "",
                         Padded("PUB third( arg1, arg2 )") + "' char(int,int)", "",
                         Padded("PUB first( arg1 )") + "' int(int)", ""}));
  EXPECT_TRUE(out_.BlankPending());
}

TEST_F(MethodWrappers, RunsTheCompilerFoundInTheDirectoryWithFiveArguments) {
  struct Case {
    std::string file;  // the compiler as it lies in the directory
    std::string source_name;
    std::string want_argv;
  };
  const Case cases[] = {
      {"Q3Rcc.Exe", "prog",
       "[./Q3Rcc.Exe]\n[-target=symbolic]\n[-g]\n[prog.c]\n[-f]\n[prog.$sy]\n"},
      {"q3rcc.exe", "prog",
       "[./q3rcc.exe]\n[-target=symbolic]\n[-g]\n[prog.c]\n[-f]\n[prog.$sy]\n"},
      {"Q3RCC", "prog", "[./Q3RCC]\n[-target=symbolic]\n[-g]\n[prog.c]\n[-f]\n[prog.$sy]\n"},
      {"Q3Rcc.Exe", "my $prog 'x'",
       "[./Q3Rcc.Exe]\n[-target=symbolic]\n[-g]\n[my $prog 'x'.c]\n[-f]\n[my $prog 'x'.$sy]\n"},
      // A name that begins with "-" must not look like an option of the compiler.
      {"Q3Rcc.Exe", "-prog",
       "[./Q3Rcc.Exe]\n[-target=symbolic]\n[-g]\n[./-prog.c]\n[-f]\n[./-prog.$sy]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("compiler " + c.file + ", source name '" + c.source_name + "'");
    ContextFixture fx;
    fx.ctx.SourceName = c.source_name;
    fx.ctx.Options = "/SPIN/OBJECT";
    fx.dir.Write("lcc.exe", "");
    fx.dir.Write("Q3CPP", "");
    fx.dir.Write("symbols.in", "function f q=int (int)\r\n");
    InstallStandIn(fx.dir, c.file);
    ProgramWriter out;
    WriteMethodWrappers(fx.ctx, out);
    EXPECT_EQ(fx.console.out(), "");
    EXPECT_EQ(fx.dir.Read("argv.txt"), c.want_argv);
    EXPECT_EQ(out.text(), CrLf({Padded("PUB f( arg1 )") + "' int(int)", ""}));
    // Only the inputs and the compiler's record are left: the symbolic file is gone.
    std::vector<std::string> want_files = {"Q3CPP", "argv.txt", "lcc.exe", "symbols.in", c.file};
    std::sort(want_files.begin(), want_files.end());
    EXPECT_EQ(fx.dir.Files(), want_files);
  }
}

TEST_F(MethodWrappers, FindsTheSymbolicFileInAnyCase) {
  fx_.dir.Write("symbols.in", "function f q=int (int)\n");
  InstallStandIn(fx_.dir, "Q3Rcc.Exe", "write PROG.$SY\n");
  EXPECT_EQ(Run(), CrLf({Padded("PUB f( arg1 )") + "' int(int)", ""}));
  EXPECT_FALSE(fx_.dir.Exists("PROG.$SY"));
}

TEST_F(MethodWrappers, RunsTheCompilerAgainOnEveryCall) {
  InstallCompiler("function f q=int (void)\n");
  std::string wrapper = CrLf({Padded("PUB f") + "' int(void)", ""});
  EXPECT_EQ(Run(), wrapper);
  EXPECT_EQ(Run(), wrapper);
  EXPECT_EQ(fx_.dir.Read("argv.txt"),
            "[./Q3Rcc.Exe]\n[-target=symbolic]\n[-g]\n[prog.c]\n[-f]\n[prog.$sy]\n"
            "[./Q3Rcc.Exe]\n[-target=symbolic]\n[-g]\n[prog.c]\n[-f]\n[prog.$sy]\n");
}

TEST(MethodWrappersWithoutObject, ReportsMissingProgramsAndRunsNothing) {
  // Q3RCC is also looked for on PATH, where a machine with the toolchain has one.
  TempDir no_tools;
  ScopedPath path(no_tools.path().string());
  struct Case {
    std::vector<std::string> present;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {{}, {"Cannot find Lcc.Exe", "Cannot find Q3Cpp.Exe", "Cannot find Q3Rcc.Exe"}},
      {{"LCC.EXE", "q3cpp", "Q3Rcc.Exe"}, {}},
      {{"Q3Cpp.Exe"}, {"Cannot find Lcc.Exe", "Cannot find Q3Rcc.Exe"}},
      // Only the name with or without ".Exe" counts.
      {{"Lcc.Exe.bak", "Lcc.Ex", "xLcc", "Q3Rcc.exe"},
       {"Cannot find Lcc.Exe", "Cannot find Q3Cpp.Exe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("present: " + testing::PrintToString(c.present));
    ContextFixture fx;
    fx.ctx.SourceName = "prog";
    fx.ctx.Options = "/SPIN/OBJ";
    for (const std::string& name : c.present) InstallStandIn(fx.dir, name);
    fx.dir.Write("prog.$sy", "function f q=int (int)\n");
    ProgramWriter out;
    WriteMethodWrappers(fx.ctx, out);
    EXPECT_EQ(fx.console.out(), CrLf(c.want));
    EXPECT_EQ(out.text(), "");
    EXPECT_FALSE(fx.dir.Exists("argv.txt"));  // no program ran
    EXPECT_TRUE(fx.dir.Exists("prog.$sy"));   // nothing deleted
  }
}

TEST_F(MethodWrappers, ReportsACompilerThatWritesNoSymbolicFile) {
  InstallStandIn(fx_.dir, "Q3Rcc.Exe");
  out_.WriteLine("PUB Start", kFromBlock);
  EXPECT_EQ(Run(), "");
  EXPECT_FALSE(out_.BlankPending());
  EXPECT_EQ(fx_.console.out(), CrLf({"Q3RCC wrote no prog.$sy"}));
  EXPECT_TRUE(fx_.dir.Exists("argv.txt"));
}

TEST_F(MethodWrappers, SymbolicFileWithoutFunctionsWritesNothing) {
  for (const std::string symbols : {"", "variable x type=int\r\n\r\nFunction f q=int (int)\r\n"}) {
    SCOPED_TRACE("symbolic file '" + symbols + "'");
    for (bool blank : {false, true}) {
      out_.SetBlankPending(blank);
      InstallCompiler(symbols);
      EXPECT_EQ(Run(), "");
      EXPECT_EQ(out_.BlankPending(), blank);
      EXPECT_FALSE(fx_.dir.Exists("prog.$sy"));
    }
  }
  EXPECT_EQ(fx_.console.out(), "");
}

TEST_F(MethodWrappers, TakesQ3rccFromPathWhenTheDirectoryHasNone) {
  TempDir bin;
  fx_.dir.Write("symbols.in", "function f q=int (int,int)\n");
  InstallStandIn(bin, ProgramFile("q3rcc"));
  ScopedPath path(bin.path().string() + kPathSeparator + CurrentPath());
  EXPECT_EQ(Run(), CrLf({Padded("PUB f( arg1, arg2 )") + "' int(int,int)", ""}));
  // A compiler on PATH is a compiler found: nothing is missing.
  EXPECT_EQ(fx_.console.out(), "");
  EXPECT_EQ(fx_.dir.Read("argv.txt"),
            "[q3rcc]\n[-target=symbolic]\n[-g]\n[prog.c]\n[-f]\n[prog.$sy]\n");
}

// The compiler in the directory is the one used: one that cannot be started is reported,
// and neither the one on PATH nor a symbolic file left from an earlier run takes its place.
TEST_F(MethodWrappers, CompilerInTheDirectoryThatCannotStartIsReported) {
  struct Case {
    std::string what;
    bool on_path;
  };
  const Case cases[] = {{"with a compiler on PATH", true}, {"with none on PATH", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextFixture fx;
    PrepareObjectRun(fx);
    fx.dir.Write("Q3Rcc.Exe", "MZ not a program here");
    fx.dir.Write("symbols.in", "function f q=int (void)\n");
    fx.dir.Write("prog.$sy", "function stale q=int (int)\n");
    TempDir bin;
    if (c.on_path) InstallStandIn(bin, ProgramFile("q3rcc"));
    ScopedPath path(bin.path().string());
    ProgramWriter out;
    WriteMethodWrappers(fx.ctx, out);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(fx.console.out(), CrLf({"Cannot start Q3Rcc.Exe"}));
    EXPECT_FALSE(fx.dir.Exists("prog.$sy"));
    EXPECT_FALSE(fx.dir.Exists("argv.txt"));
    EXPECT_FALSE(bin.Exists("argv.txt"));
  }
}

TEST_F(MethodWrappers, NoCompilerAnywhereIsMissing) {
  TempDir empty;
  fx_.dir.Write("prog.$sy", "function stale q=int (int)\n");
  ScopedPath path(empty.path().string());
  EXPECT_EQ(Run(), "");
  // One cause, one warning.
  EXPECT_EQ(fx_.console.out(), CrLf({"Cannot find Q3Rcc.Exe"}));
  EXPECT_FALSE(fx_.dir.Exists("prog.$sy"));
}

// How the compiler ended is reported before the "wrote no" line; the method heads come from
// whatever symbolic file it left.
TEST_F(MethodWrappers, ReportsACompilerThatFailed) {
  struct Case {
    std::string what;
    std::string commands;
    std::string symbols;  // empty: the compiler writes no symbolic file
    std::vector<std::string> console;
    std::string wrappers;
  };
  const std::string heads = CrLf({Padded("PUB f") + "' int(void)", ""});
  const Case cases[] = {
      {"status 3 after one line",
       "exit 3\n",
       "function f q=int (void)\n",
       {"Q3RCC failed with exit status 3"},
       heads},
      {"status 1 and no file",
       "exit 1\n",
       "",
       {"Q3RCC failed with exit status 1", "Q3RCC wrote no prog.$sy"},
       ""},
      {"status 0", "exit 0\n", "function f q=int (void)\n", {}, heads},
#ifndef _WIN32
      {"killed by signal 9",
       "signal 9\n",
       "",
       {"Q3RCC ended by signal 9", "Q3RCC wrote no prog.$sy"},
       ""},
      {"signal 15 after the file",
       "write prog.$sy\nsignal 15\n",
       "function f q=int (void)\n",
       {"Q3RCC ended by signal 15"},
       heads},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextFixture fx;
    PrepareObjectRun(fx);
    if (!c.symbols.empty()) fx.dir.Write("symbols.in", c.symbols);
    InstallStandIn(fx.dir, "Q3Rcc.Exe", c.commands);
    ProgramWriter out;
    WriteMethodWrappers(fx.ctx, out);
    EXPECT_EQ(out.text(), c.wrappers);
    EXPECT_EQ(fx.console.out(), CrLf(c.console));
    EXPECT_FALSE(fx.dir.Exists("prog.$sy"));
  }
}

}  // namespace
}  // namespace veltrix

// messages_test.cpp - whole runs with the flags before the name: the flag grammar, every
// message in the gnu and msvc forms with its severity, file and line, --werror and --quiet.

#include <gtest/gtest.h>

// GCC's optimiser warns about uninitialised members inside its own std::regex.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"
#include "veltrix/message_codes.h"

namespace veltrix {
namespace {

using test::CrLf;
using test::ReadSourceFile;
using test::RunResult;
using test::RunVeltrix;
using test::SplitLines;
using test::TempDir;

// The problem matchers that editors ship: VS Code's $gcc for gnu warnings and errors, and
// $msCompile for every msvc line.
const std::regex kGccMatcher(R"(^(.*?):(\d+):(\d*):?\s+(?:fatal\s+)?(warning|error):\s+(.*)$)");
// $msCompile as VS Code ships it: a code after the severity is required.
const std::regex kMsCompileMatcher(
    R"(^(?:\s+\d+>)?(\S.*)\((\d+|\d+,\d+|\d+,\d+,\d+,\d+)\)\s*:\s+(error|warning|info)\s+(\w+\d+)\s*:\s*(.*)$)");

struct Message {
  std::string severity;  // "error", "warning" or "note"
  std::string file;      // "" for none
  int line = 0;          // 0 for none
  std::string text;
};

std::string Gnu(const Message& m) {
  std::string place = m.file.empty() ? "veltrix" : m.file;
  if (m.line > 0) place += ":" + std::to_string(m.line);
  return place + ": " + m.severity + ": " + m.text;
}

std::string Msvc(const Message& m) {
  std::string place = m.file.empty() ? "veltrix" : m.file;
  if (m.line > 0) place += "(" + std::to_string(m.line) + ")";
  return place + " : " + (m.severity == "note" ? "info" : m.severity) + " " +
         std::string(MessageCode(m.text)) + " : " + m.text;
}

// Checks every line of a message format's standard error against the editors' matchers, and
// that the matchers read the file, line, severity and text back out of it.
void ExpectMatchersRead(bool gnu, const std::vector<Message>& messages) {
  for (const Message& m : messages) {
    std::smatch match;
    if (gnu) {
      const std::string line = Gnu(m);
      // $gcc wants a line number and knows only warnings and errors.
      if (m.line == 0 || m.severity == "note") continue;
      ASSERT_TRUE(std::regex_match(line, match, kGccMatcher)) << line;
      EXPECT_EQ(match[1], m.file) << line;
      EXPECT_EQ(match[2], std::to_string(m.line)) << line;
      EXPECT_EQ(match[4], m.severity) << line;
      EXPECT_EQ(match[5], m.text) << line;
    } else {
      const std::string line = Msvc(m);
      // Every message has a code of the table; $msCompile takes every line with a place.
      EXPECT_NE(MessageCode(m.text), kUnlistedCode) << line;
      if (m.line == 0 || m.file.empty()) continue;
      ASSERT_TRUE(std::regex_match(line, match, kMsCompileMatcher)) << line;
      EXPECT_EQ(match[1], m.file) << line;
      EXPECT_EQ(match[2], std::to_string(m.line)) << line;
      EXPECT_EQ(match[3], m.severity == "note" ? "info" : m.severity) << line;
      EXPECT_EQ(match[4], std::string(MessageCode(m.text))) << line;
      EXPECT_EQ(match[5], m.text) << line;
    }
  }
}

// Runs args with --message-format=gnu and =msvc in front and checks that standard error
// holds exactly messages in each form, standard output nothing, and that the matchers read
// every line.
void ExpectMessages(const TempDir& dir, const std::vector<std::string>& args,
                    const std::vector<Message>& messages, int status = 0) {
  for (bool gnu : {true, false}) {
    SCOPED_TRACE(gnu ? "gnu" : "msvc");
    std::vector<std::string> with_flag = args;
    with_flag.insert(with_flag.begin(), gnu ? "--message-format=gnu" : "--message-format=msvc");
    const RunResult run = RunVeltrix(dir.path(), with_flag);
    std::vector<std::string> want;
    for (const Message& m : messages) want.push_back(gnu ? Gnu(m) : Msvc(m));
    EXPECT_EQ(SplitLines(run.err), want);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, status);
    ExpectMatchersRead(gnu, messages);
  }
}

// The flag grammar: flags are the "--" arguments before the name, "--" ends them, a value
// follows "=" in the same argument, and a wrong flag ends the run before anything is read.
TEST(Flags, Grammar) {
  const std::string kUnknown = " (see veltrix --help)";
  const std::string kFormat = "veltrix: --message-format takes gnu or msvc";
  struct Case {
    std::vector<std::string> args;
    std::string out;  // standard output
    std::string err;  // standard error
    int status;
  };
  const Case cases[] = {
      {{"--version"}, CrLf({"veltrix " VELTRIX_VERSION}), "", 0},
      {{"--quiet", "--werror", "--version", "prog", "/log"},
       CrLf({"veltrix " VELTRIX_VERSION}),
       "",
       0},
      {{"--message-format=msvc", "--version"}, CrLf({"veltrix " VELTRIX_VERSION}), "", 0},
      {{"--x"}, "", CrLf({"veltrix: unknown flag --x" + kUnknown}), 2},
      {{"--werror", "--x=gnu", "prog"}, "", CrLf({"veltrix: unknown flag --x" + kUnknown}), 2},
      {{"--Werror", "prog"}, "", CrLf({"veltrix: unknown flag --Werror" + kUnknown}), 2},
      // An error in the flags counts before --help and --version.
      {{"--help", "--bogus"}, "", CrLf({"veltrix: unknown flag --bogus" + kUnknown}), 2},
      {{"--message-format", "prog"}, "", CrLf({kFormat}), 2},
      {{"--message-format=", "prog"}, "", CrLf({kFormat}), 2},
      {{"--message-format=GNU", "prog"}, "", CrLf({kFormat}), 2},
      // One argument is one flag, spaces and all.
      {{"--message-format=gnu msvc", "prog"}, "", CrLf({kFormat}), 2},
      {{"--werror=yes", "prog"}, "", CrLf({"veltrix: --werror takes no value"}), 2},
      {{"--quiet=", "prog"}, "", CrLf({"veltrix: --quiet takes no value"}), 2},
      {{"--version=1"}, "", CrLf({"veltrix: --version takes no value"}), 2},
      // "--" ends the flags, so a name may begin with "--".
      {{"--", "--help"}, CrLf({"", "Cannot find --help.Lst"}), "", 1},
      {{"--quiet", "--", "--", "x"}, CrLf({"Cannot find -- x.Lst"}), "", 1},
      // Flags after the name are part of the command line, as before.
      {{"prog", "--help"},
       CrLf({"", "Cannot find prog --help.Lst",
             "Flags go before the name, else they are part of it; type: veltrix --help prog"}),
       "",
       1},
      {{"prog", "--werror", "/batch"},
       CrLf({"Cannot find prog --werror.Lst",
             "Flags go before the name, else they are part of it; type: veltrix --werror prog "
             "/batch"}),
       "",
       1},
      {{"-x"}, CrLf({"", "Cannot find -x.Lst"}), "", 1},
      {{" --version"}, CrLf({"", "Cannot find --version.Lst"}), "", 1},
      {{"--message-format=gnu", "prog"}, "", CrLf({"prog.Lst: error: Cannot find prog.Lst"}), 1},
      // The last of a flag given twice counts.
      {{"--message-format=gnu", "--message-format=msvc", "prog"},
       "",
       CrLf({"prog.Lst : error VX0001 : Cannot find prog.Lst"}),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("args: " + testing::PrintToString(c.args));
    TempDir dir;
    dir.Write("Kernel.Spin", test::KernelTemplate({}));
    const RunResult run = RunVeltrix(dir.path(), c.args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"Kernel.Spin"});
  }

  // A wrong flag reads and writes nothing, even where a build would have run.
  TempDir dir;
  dir.Write("Kernel.Spin", test::KernelTemplate({}));
  dir.Write("prog.Lst", test::EndOnlyListing());
  const RunResult run = RunVeltrix(dir.path(), {"--quiet", "--wError", "prog", "/log"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"Kernel.Spin", "prog.Lst"}));
}

// The example's files, as lines.
std::vector<std::string> ExampleLines(const std::string& name) {
  return SplitLines(ReadSourceFile("examples/hello/" + name));
}

// The example's kernel with faults put in, each at the file line the comment names (the
// marker stays at line 23): a stray END, a CASE ELSE, "jmp x", an unknown INSERT and, at the
// end, an IF that no END closes.
std::vector<std::string> FaultyKernel() {
  std::vector<std::string> k = ExampleLines("Kernel.Spin");
  EXPECT_EQ(k[22], "' <<KERNEL FOR LCC>>");
  k.insert(k.begin() + 30, "' <<END>>");                             // line 31
  k.insert(k.begin() + 43, {"' <<SELECT>>", "' <<CASE ELSE>>"});     // lines 44, 45
  k.insert(k.begin() + 207, "                jmp     x");            // line 208
  k.insert(k.begin() + 244, {"' <<INSERT NOTHING>>", "' <<END>>"});  // lines 245, 246
  k.push_back("' <<IF NOTHING>>");                                   // line 518
  EXPECT_EQ(k[206],
            "                mov     pc,base                 ' the image begins with its "
            "start-up code");
  EXPECT_EQ(k[243], "' <<END>>");
  EXPECT_EQ(k.size(), 518u);
  return k;
}

// The example's listing with faults: opcode $C0 unnamed (line 10), $D5 used at line 36, an
// address that goes back at line 50, a byte field that is no hex number at line 56 and no END
// line (line 89).
std::vector<std::string> FaultyListing() {
  std::vector<std::string> l = ExampleLines("hello.Lst");
  EXPECT_NE(l[9].find("OPC     CNSTI4"), std::string::npos);
  l[9] = test::Lst("", "; $C0 left out");
  EXPECT_EQ(l[35].substr(0, 10), "0009    C6");
  l[35][8] = 'D';
  l[35][9] = '5';
  EXPECT_EQ(l[49].substr(0, 4), "0022");
  l[49][2] = '2';
  l[49][3] = '0';
  EXPECT_EQ(l[55].substr(0, 13), "002B    C3 04");
  l[55][12] = 'G';
  EXPECT_NE(l[88].find("END"), std::string::npos);
  l[88] = "";
  return l;
}

TEST(Messages, EveryTemplateAndListingMessageNamesItsFileAndLine) {
  TempDir dir;
  dir.Write("Kernel.Spin", CrLf(FaultyKernel()));
  const std::vector<std::string> listing = FaultyListing();
  dir.Write("hello.Lst", CrLf(listing));
  const std::string mismatch = "Mismatch pc 22 " + listing[49];
  const std::string bad_byte = "Bad byte field " + listing[55];
  const std::vector<Message> messages = {
      {"warning", "hello.Lst", 0, "Missing END in hello.Lst"},
      {"warning", "Kernel.Spin", 31, "Nesting Error in line 31"},
      {"warning", "Kernel.Spin", 45, "Case Else not supported"},
      {"warning", "Kernel.Spin", 208, "JMP via register without # in Entry"},
      {"warning", "Kernel.Spin", 518, "Nesting Error: no END for line 518"},
      {"note", "", 0, "Defaulting to XTAL1"},
      {"note", "", 0, "Defaulting to PLL16X"},
      {"note", "", 0, "Defaulting to 5MHz(80MHz)"},
      {"warning", "Kernel.Spin", 245, "Does not handle INSERT NOTHING"},
      {"warning", "hello.Lst", 50, mismatch},
      {"warning", "hello.Lst", 56, bad_byte},
      {"note", "hello.Lst", 0, "Missing Opcode $C0"},
      {"note", "hello.Lst", 19, "Unused  Opcode $C9 SUBI4"},
      {"warning", "hello.Lst", 36, "Missing Opcode $D5"},
  };
  ExpectMessages(dir, {"hello"}, messages);

  // The plain form keeps its texts and channels, the lines counted from the marker.
  const RunResult plain = RunVeltrix(dir.path(), {"hello"});
  EXPECT_EQ(plain.out, CrLf({"", "Missing END in hello.Lst", "Nesting Error in line 8",
                             "Case Else not supported", "JMP via register without # in Entry",
                             "Nesting Error: no END for line 495", "Defaulting to XTAL1",
                             "Defaulting to PLL16X", "Defaulting to 5MHz(80MHz)",
                             "Does not handle INSERT NOTHING", "Missing Opcode $C0",
                             "Unused  Opcode $C9 SUBI4", "Missing Opcode $D5"}));
  EXPECT_EQ(plain.err, CrLf({mismatch, bad_byte}));
}

TEST(Messages, Utf16LeTemplateGivesTheSameLines) {
  std::vector<std::string> kernel = FaultyKernel();
  kernel.resize(60);  // the faults up to line 45, and a CASE at line 58 left open
  const std::vector<Message> messages = {
      {"warning", "Kernel.Spin", 31, "Nesting Error in line 31"},
      {"warning", "Kernel.Spin", 45, "Case Else not supported"},
      {"warning", "Kernel.Spin", 58, "Nesting Error: no END for line 58"},
      {"note", "", 0, "Defaulting to XTAL1"},
      {"note", "", 0, "Defaulting to PLL16X"},
      {"note", "", 0, "Defaulting to 5MHz(80MHz)"},
  };
  const std::string utf8 = CrLf(kernel);
  for (const std::string& content : {utf8, test::ToUtf16Le(utf8)}) {
    TempDir dir;
    dir.Write("Kernel.Spin", content);
    dir.Write("prog.Lst", test::EndOnlyListing());
    const RunResult run = RunVeltrix(dir.path(), {"--message-format=gnu", "prog"});
    std::vector<std::string> want;
    for (const Message& m : messages) want.push_back(Gnu(m));
    EXPECT_EQ(SplitLines(run.err), want);
  }
}

// A kernel found under another spelling is named as it is on disk; the errors that end a run
// name the file they are about, or none.
TEST(Messages, ErrorsNameTheFileAsFound) {
  {
    TempDir dir;
    dir.Write("hello.Lst", ReadSourceFile("examples/hello/hello.Lst"));
    dir.Write("Kernel_117.Spin", "' no marker\r\n");
    ExpectMessages(dir, {"hello", "/kernel:kernel_117"},
                   {{"error", "Kernel_117.Spin", 0, "File KERNEL_117.Spin is not a Kernel file"}},
                   1);
  }
  {
    TempDir dir;
    ExpectMessages(dir, {"missing"}, {{"error", "missing.Lst", 0, "Cannot find missing.Lst"}}, 1);
    dir.Write("prog.Lst", test::EndOnlyListing());
    ExpectMessages(dir, {"prog", "/kernel:"}, {{"error", "", 0, "No /KERNEL: filename specified"}},
                   1);
    ExpectMessages(dir, {"prog"}, {{"error", "Kernel.Spin", 0, "Cannot find Kernel.Spin"}}, 1);
    dir.Write("kernel_x.Lst", test::EndOnlyListing());
    dir.Write("Kernel.Spin", test::KernelTemplate({}));
    ExpectMessages(dir, {"kernel_x"},
                   {{"error", "kernel_x.Spin", 0, "Cannot compile kernel_x.Spin"}}, 1);
  }
}

// The LCC programs: notes without /OBJECT, warnings with it; the compiler's failure is about
// the C source.
TEST(Messages, CompilerMessages) {
  const test::ScopedPath no_path("");
  TempDir dir;
  dir.Write("Kernel.Spin", ReadSourceFile("tests/fixtures/wrappers/Kernel.Spin"));
  dir.Write("prog.Lst", test::EndOnlyListing());
  dir.Write("prog.c", "int f(void) { return 0; }\n");
  ExpectMessages(dir, {"prog"},
                 {{"note", "", 0, "Cannot find Lcc.Exe"},
                  {"note", "", 0, "Cannot find Q3Cpp.Exe"},
                  {"note", "", 0, "Cannot find Q3Rcc.Exe"}});
  ExpectMessages(dir, {"prog", "/object"},
                 {{"note", "", 0, "Cannot find Lcc.Exe"},
                  {"note", "", 0, "Cannot find Q3Cpp.Exe"},
                  {"warning", "", 0, "Cannot find Q3Rcc.Exe"}});
  test::InstallStandIn(dir, "Q3Rcc.Exe", "exit 3\n");
  ExpectMessages(dir, {"prog", "/object"},
                 {{"note", "", 0, "Cannot find Lcc.Exe"},
                  {"note", "", 0, "Cannot find Q3Cpp.Exe"},
                  {"warning", "prog.c", 0, "Q3RCC failed with exit status 3"},
                  {"warning", "prog.c", 0, "Q3RCC wrote no prog.$sy"}});
}

// The example with one fault, "jmp x" on line 201 of its kernel.
void WriteExampleWithWarning(const TempDir& dir) {
  std::vector<std::string> k = ExampleLines("Kernel.Spin");
  k.insert(k.begin() + 204, "                jmp     x");
  dir.Write("Kernel.Spin", CrLf(k));
  dir.Write("hello.Lst", ReadSourceFile("examples/hello/hello.Lst"));
}

TEST(Werror, WarningsKeepTheOldProgramAndEndWithStatusOne) {
  for (bool log : {false, true}) {
    SCOPED_TRACE(log ? "with log" : "without log");
    TempDir dir;
    WriteExampleWithWarning(dir);
    dir.Write("hello.Spin", "old program\r\n");
    std::vector<std::string> args = {"--werror", "hello", "/batch"};
    if (log) args.push_back("/log");
    RunResult run = RunVeltrix(dir.path(), args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> out = SplitLines(run.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), "JMP via register without # in Entry");
    EXPECT_EQ(out.back(), "hello.Spin not written: warnings are errors");
    EXPECT_EQ(dir.Read("hello.Spin"), "old program\r\n");
    std::vector<std::string> files = {"Kernel.Spin", "hello.Lst", "hello.Spin"};
    if (log) files.insert(files.begin() + 1, "hello.Log");
    EXPECT_EQ(dir.Files(), files) << "no temporary file is left";
    if (log) {
      EXPECT_FALSE(dir.Read("hello.Log").empty());
    }

    // In a message format the last line is an error without a place.
    args.insert(args.begin(), "--message-format=msvc");
    run = RunVeltrix(dir.path(), args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(SplitLines(run.err).back(),
              "veltrix : error VX0010 : hello.Spin not written: warnings are errors");
    EXPECT_EQ(dir.Read("hello.Spin"), "old program\r\n");
  }
}

TEST(Werror, NotesAloneWriteTheProgram) {
  TempDir dir;
  const std::string example = ReadSourceFile("examples/hello/Kernel.Spin");
  dir.Write("Kernel.Spin", example);
  dir.Write("hello.Lst", ReadSourceFile("examples/hello/hello.Lst"));
  const RunResult plain = RunVeltrix(dir.path(), {"hello"});
  const std::string program = dir.Read("hello.Spin");
  dir.Write("hello.Spin", "old program\r\n");
  const RunResult run = RunVeltrix(dir.path(), {"--werror", "hello", "/log"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, plain.out);
  EXPECT_EQ(dir.Read("hello.Spin"), program);
  EXPECT_TRUE(dir.Exists("hello.Log"));
}

TEST(Quiet, CleanExamplePrintsNothingAndWarningsStay) {
  TempDir dir;
  test::WriteExample(dir);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--quiet", "hello"},
        std::vector<std::string>{"--quiet", "--message-format=gnu", "hello"}}) {
    const RunResult run = RunVeltrix(dir.path(), args);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(dir.Exists("hello.Spin"));
  }

  WriteExampleWithWarning(dir);
  const RunResult run = RunVeltrix(dir.path(), {"--quiet", "hello"});
  EXPECT_EQ(run.out, CrLf({"JMP via register without # in Entry"}));
  const RunResult missing = RunVeltrix(dir.path(), {"--quiet", "missing"});
  EXPECT_EQ(missing.out, CrLf({"Cannot find missing.Lst"}));
  EXPECT_EQ(missing.status, 1);
}

}  // namespace
}  // namespace veltrix

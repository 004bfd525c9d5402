// example_run_test.cpp - the example program built in each kind that runs on its own, compiled
// with OpenSpin and run on spinsim. The program sends one line on the serial port once the
// machine has ended (examples/hello/README.md): what main returned, or that it crashed. A line
// that never comes means that the C program never ended within the emulator's limit.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"
#include "tool_support.h"

namespace veltrix::test {
namespace {

// spinsim's limit, in instructions: ten times what the slowest kind (/DEBUG, where Spin lets
// the machine take each instruction) needs for hello.c. The kinds that hold the LEDs after
// the line run until it, a tenth of a second here.
constexpr char kInstructionLimit[] = "-2000000";

// Builds the program from listing with the example's kernel and options, compiles it with
// OpenSpin and runs it on spinsim; gives what it sent on the serial port, or why not.
std::string RunOnEmulator(const std::string& openspin, const std::string& spinsim,
                          const std::string& listing, const std::vector<std::string>& options) {
  TempDir dir;
  WriteExample(dir);
  dir.Write("hello.Lst", listing);
  std::vector<std::string> args = {"hello"};
  args.insert(args.end(), options.begin(), options.end());
  const RunResult build = RunVeltrix(dir.path(), args);
  if (build.status != 0) return "veltrix failed:\n" + build.out + build.err;
  dir.Write("hello.spin", dir.Read("hello.Spin"));
  const RunResult compile =
      RunProgram(dir.path(), openspin, {"-q", "-o", "hello.binary", "hello.spin"});
  if (!compile.exited || compile.status != 0) {
    return "openspin failed:\n" + compile.out + compile.err;
  }
  const RunResult run = RunProgram(dir.path(), spinsim, {"-b", kInstructionLimit, "hello.binary"});
  if (!run.exited || run.status != 0) return "spinsim failed:\n" + run.err;
  return run.out;
}

struct Kind {
  const char* name;
  std::vector<std::string> options;
};

// How a test's name shows the kind.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

class ExampleRun : public ::testing::TestWithParam<Kind> {};

// hello.c returns 533 in every kind that runs on its own, on every clock that the serial
// port's 115200 baud can be sent with (RCSLOW's 20 kHz cannot).
TEST_P(ExampleRun, SendsWhatMainReturned) {
  VELTRIX_NEED_TOOL(openspin, "openspin");
  VELTRIX_NEED_TOOL(spinsim, "spinsim");
  EXPECT_EQ(RunOnEmulator(openspin, spinsim, ReadSourceFile("examples/hello/hello.Lst"),
                          GetParam().options),
            "returned 533\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ExampleRun,
    ::testing::Values(Kind{"Default", {}}, Kind{"Spin", {"/SPIN"}}, Kind{"Test", {"/TEST"}},
                      Kind{"Debug", {"/DEBUG"}},
                      // The listing's flag TEST makes a batch build a /TEST build.
                      Kind{"BatchTest", {"/BATCH"}}, Kind{"Hydra", {"/TEST", "/HYDRA"}},
                      Kind{"RcFast", {"/TEST", "/RCFAST"}},
                      Kind{"Crystal10MhzPll1", {"/TEST", "/XTAL1", "/PLL1X", "/10MHZ"}}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// The example's listing with the byte at image address 0008 (LIT 0, the first instruction
// after ENTER and ADDRLP4) replaced by byte, two hex digits.
std::string HelloWithByteAt8(const std::string& byte) {
  std::string listing = ReadSourceFile("examples/hello/hello.Lst");
  const std::string line = "0008    90 ";
  const size_t at = listing.find(line);
  EXPECT_NE(at, std::string::npos);
  listing.replace(at + 8, 2, byte);
  return listing;
}

// A listing whose main calls itself for ever, until the stack is full.
std::string EndlessRecursion() {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(ReadSourceFile("examples/hello/hello.Lst"))) {
    lines.push_back(line);
    if (line.find("OPC     SYS.HALT") != std::string::npos) break;
  }
  lines.insert(lines.end(),
               {Lst("0000    CC 04 00", "        CALLI4  main"),
                Lst("0003    CF", "        SYS.HALT"), Lst("0004    CD 00", "main:   ENTER   0"),
                Lst("0006    CC 04 00", "        CALLI4  main"), ListingEnd()});
  return CrLf(lines);
}

// A crash ends the machine too, and the line says so: in /TEST builds with the opcode and its
// image address from the trace.
TEST(ExampleRun, SendsTheCrash) {
  VELTRIX_NEED_TOOL(openspin, "openspin");
  VELTRIX_NEED_TOOL(spinsim, "spinsim");
  struct Case {
    const char* what;
    std::string listing;
    std::vector<std::string> options;
    std::string line;
  };
  const Case cases[] = {
      {"an opcode past the jump table",
       HelloWithByteAt8("D0"),
       {"/TEST"},
       "crashed on opcode $D0 at $0008\r\n"},
      {"an opcode below LIT",
       HelloWithByteAt8("05"),
       {"/TEST"},
       "crashed on opcode $05 at $0008\r\n"},
      {"a program build without the trace", HelloWithByteAt8("D0"), {"/SPIN"}, "crashed\r\n"},
      {"a full stack", EndlessRecursion(), {"/TEST"}, "crashed on opcode $CC at $0006\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunOnEmulator(openspin, spinsim, c.listing, c.options), c.line);
  }
}

}  // namespace
}  // namespace veltrix::test

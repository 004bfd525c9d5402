// c_machine_test.cpp - C programs on the C machine (machine/Kernel.Spin). Each program of
// tests/fixtures/machine/ is preprocessed and compiled by LCC, assembled by veltrix-as, built
// by veltrix with the machine's kernel, compiled by OpenSpin and run on spinsim. What the
// machine sends on the serial port must be what the host compiler's build of the same program
// printed (NAME.expected there, written by expected.sh), followed by main's value.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"
#include "tool_support.h"

namespace veltrix::test {
namespace {

constexpr char kFixtures[] = "tests/fixtures/machine/";

// spinsim's limit, in instructions: some ten times what the slowest program needs.
constexpr char kInstructionLimit[] = "-300000000";

// The outside tools of the chain.
struct Tools {
  std::string q3cpp, q3rcc, openspin, spinsim;
};

// The low 16 bits of v as four upper-case hexadecimal digits, as the listing writes addresses.
std::string Hex4(uint32_t v) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(v >> shift) & 15];
  return text;
}

// What the machine sent with the runner's signals read: the program's own bytes ($FF $FF
// stands for one $FF), then one line of how it ended: "exit N" for $FF $00 and four bytes of
// main's value, "crash C at AAAA" for $FF $01, the cause and two bytes of the address, or
// "no end" when the stream stops without either.
std::string DecodeSerial(std::string_view raw) {
  std::string out;
  auto byte = [&](size_t at) { return static_cast<uint8_t>(raw[at]); };
  for (size_t i = 0; i < raw.size(); ++i) {
    if (byte(i) != 0xFF) {
      out += raw[i];
      continue;
    }
    if (i + 1 < raw.size() && byte(i + 1) == 0xFF) {
      out += raw[++i];
    } else if (i + 5 < raw.size() && byte(i + 1) == 0x00) {
      const uint32_t v = byte(i + 2) | byte(i + 3) << 8 | byte(i + 4) << 16 |
                         static_cast<uint32_t>(byte(i + 5)) << 24;
      return out + "exit " + std::to_string(static_cast<int32_t>(v)) + "\n";
    } else if (i + 4 < raw.size() && byte(i + 1) == 0x01) {
      return out + "crash " + std::to_string(byte(i + 2)) + " at " +
             Hex4(byte(i + 3) | byte(i + 4) << 8) + "\n";
    } else {
      return out + "a broken signal\n";
    }
  }
  return out + "no end\n";
}

// Builds the fixture name.c in dir with veltrix's options and runs it: the decoded serial
// output, or which step of the chain failed and what it said.
std::string BuildAndRun(const Tools& tools, const TempDir& dir, const std::string& name,
                        const std::vector<std::string>& options) {
  dir.Write(name + ".c", ReadSourceFile(kFixtures + name + ".c"));
  dir.Write("print.h", ReadSourceFile(std::string(kFixtures) + "print.h"));
  dir.Write("Kernel.Spin", ReadSourceFile("machine/Kernel.Spin"));
  auto failed = [](const std::string& step, const RunResult& r) {
    return step + " failed (" + std::to_string(r.status) + "):\n" + r.out + r.err;
  };
  const RunResult cpp =
      RunProgram(dir.path(), tools.q3cpp, {"-D__LCC__", name + ".c", name + ".i"});
  if (!cpp.exited || cpp.status != 0) return failed("q3cpp", cpp);
  const RunResult rcc =
      RunProgram(dir.path(), tools.q3rcc,
                 {"-target=bytecode", "-little_endian=1", name + ".i", name + ".asm"});
  if (!rcc.exited || rcc.status != 0) return failed("q3rcc", rcc);
  const RunResult as =
      RunProgram(dir.path(), VELTRIX_AS_BINARY, {"-o", name + ".Lst", name + ".asm"});
  if (!as.exited || as.status != 0) return failed("veltrix-as", as);
  std::vector<std::string> args = {name};
  args.insert(args.end(), options.begin(), options.end());
  const RunResult build = RunVeltrix(dir.path(), args);
  if (!build.exited || build.status != 0 || !dir.Exists(name + ".Spin")) {
    return failed("veltrix", build);
  }
  const RunResult compile =
      RunProgram(dir.path(), tools.openspin, {"-q", "-o", name + ".binary", name + ".Spin"});
  if (!compile.exited || compile.status != 0) return failed("openspin", compile);
  const RunResult run =
      RunProgram(dir.path(), tools.spinsim, {"-b", kInstructionLimit, name + ".binary"});
  if (!run.exited || run.status != 0) return failed("spinsim", run);
  return DecodeSerial(run.out);
}

// The image address of a symbol in the symbol table after a listing's END; -1 for none.
int SymbolAddress(const std::string& listing, const std::string& name) {
  bool symbols = false;
  for (const std::string& line : SplitLines(listing)) {
    if (line == "Symbol table") symbols = true;
    if (!symbols || line.size() < 18 || line.compare(0, 4, "    ") != 0) continue;
    const size_t end = line.find(' ', 4);
    if (line.substr(4, end - 4) != name) continue;
    const size_t at = line.find_first_not_of(' ', end);
    return std::stoi(line.substr(at, 4), nullptr, 16);
  }
  return -1;
}

// The image address of the first code line whose operator is op; -1 for none.
int FirstCodeLineOf(const std::string& listing, const std::string& op) {
  for (const std::string& line : SplitLines(listing)) {
    if (line.size() >= 32 + op.size() && line.compare(32, op.size(), op) == 0 && line[0] != ' ') {
      return std::stoi(line.substr(0, 4), nullptr, 16);
    }
  }
  return -1;
}

// Inside a TEST: declares tools with the outside tools of the chain, or skips (or fails, when
// tools are required) with the line of the first one missing.
#define VELTRIX_NEED_CHAIN(tools)               \
  VELTRIX_NEED_TOOL(q3cpp_path, "q3cpp");       \
  VELTRIX_NEED_TOOL(q3rcc_path, "q3rcc");       \
  VELTRIX_NEED_TOOL(openspin_path, "openspin"); \
  VELTRIX_NEED_TOOL(spinsim_path, "spinsim");   \
  const Tools tools { q3cpp_path, q3rcc_path, openspin_path, spinsim_path }

class CMachine : public ::testing::TestWithParam<const char*> {};

// Each program prints what the host compiler's build of it prints, and main returns the same.
TEST_P(CMachine, PrintsWhatTheHostBuildPrints) {
  VELTRIX_NEED_CHAIN(tools);
  TempDir dir;
  const std::string name = GetParam();
  EXPECT_EQ(BuildAndRun(tools, dir, name, {"/SPIN"}),
            ReadSourceFile(kFixtures + name + ".expected"));
}

INSTANTIATE_TEST_SUITE_P(Programs, CMachine,
                         ::testing::Values("hello", "arith", "divide", "compare", "convert",
                                           "shift", "struct", "switch", "recurse", "funcptr",
                                           "pointers", "calls", "heap"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// The serial port keeps its 115200 baud on every clock that can send it: the bit time comes
// from the clock frequency of the build.
TEST(CMachine, SendsOnEveryClock) {
  VELTRIX_NEED_CHAIN(tools);
  const std::vector<std::vector<std::string>> clocks = {{},
                                                        {"/RCFAST"},
                                                        {"/HYDRA"},
                                                        {"/KORVEL"},
                                                        {"/XTAL1", "/PLL8X", "/10MHZ"},
                                                        {"/XTAL1", "/PLL2X", "/5MHZ"},
                                                        {"/PROTO", "/SPIN"}};
  for (const std::vector<std::string>& options : clocks) {
    SCOPED_TRACE(options.empty() ? "no options" : options[0]);
    TempDir dir;
    EXPECT_EQ(BuildAndRun(tools, dir, "hello", options),
              ReadSourceFile(std::string(kFixtures) + "hello.expected"));
  }
}

// A crash stops the machine after what the program sent before it, and the runner learns the
// cause and the image address of the opcode that failed.
TEST(CMachine, SendsTheCrash) {
  VELTRIX_NEED_CHAIN(tools);
  struct Case {
    const char* name;
    int cause;
    const char* symbol;  // the failing opcode is at this symbol, or is the first of op
    const char* op;
  };
  const Case cases[] = {
      {"crash_divide", 3, nullptr, "DIVI4"},  // 10 / zero
      {"crash_stack", 2, "down", nullptr},    // down's ENTER, once the stack is full
      {"crash_opcode", 1, "code", nullptr},   // the byte $FF in data, called as a function
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string got = BuildAndRun(tools, dir, c.name, {"/SPIN"});
    const std::string listing = dir.Read(std::string(c.name) + ".Lst");
    const int at = c.symbol ? SymbolAddress(listing, c.symbol) : FirstCodeLineOf(listing, c.op);
    ASSERT_GE(at, 0) << listing;
    EXPECT_EQ(got, "before\ncrash " + std::to_string(c.cause) + " at " +
                       Hex4(static_cast<uint32_t>(at)) + "\n");
  }
}

// An /OBJECT build is a Spin object whose method heads run the C functions on the machine:
// object_user.spin calls them with arguments and shows what they return through one of them;
// after a crash a call returns 0 without running, and a new Start brings the machine back.
TEST(CMachine, SpinCallsTheFunctionsOfAnObject) {
  VELTRIX_NEED_CHAIN(tools);
  TempDir dir;
  dir.Write("object.c", ReadSourceFile(std::string(kFixtures) + "object.c"));
  dir.Write("object_user.spin", ReadSourceFile(std::string(kFixtures) + "object_user.spin"));
  dir.Write("Kernel.Spin", ReadSourceFile("machine/Kernel.Spin"));
  const RunResult cpp = RunProgram(dir.path(), tools.q3cpp, {"-D__LCC__", "object.c", "object.i"});
  ASSERT_TRUE(cpp.exited && cpp.status == 0) << cpp.out << cpp.err;
  const RunResult rcc = RunProgram(
      dir.path(), tools.q3rcc, {"-target=bytecode", "-little_endian=1", "object.i", "object.asm"});
  ASSERT_TRUE(rcc.exited && rcc.status == 0) << rcc.out << rcc.err;
  const RunResult as = RunProgram(dir.path(), VELTRIX_AS_BINARY, {"object.asm"});
  ASSERT_TRUE(as.exited && as.status == 0) << as.out << as.err;
  {
    // veltrix runs q3rcc for the method heads and finds it on PATH.
    const std::string q3rcc_dir = std::filesystem::path(tools.q3rcc).parent_path().string();
    const ScopedPath path(q3rcc_dir + kPathSeparator + CurrentPath());
    const RunResult build = RunVeltrix(dir.path(), {"object", "/OBJECT"});
    ASSERT_TRUE(build.exited && build.status == 0) << build.out << build.err;
  }
  // OpenSpin looks for an object's file with the lower-case extension.
  dir.Write("object.spin", dir.Read("object.Spin"));
  const RunResult compile = RunProgram(dir.path(), tools.openspin,
                                       {"-q", "-o", "object_user.binary", "object_user.spin"});
  ASSERT_TRUE(compile.exited && compile.status == 0) << compile.out << compile.err;
  const RunResult run =
      RunProgram(dir.path(), tools.spinsim, {"-b", kInstructionLimit, "object_user.binary"});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  EXPECT_EQ(run.out, "42\n-12\n204\n42\n-1\n99\n2\n0\n42\n0\n2\n2\n");
}

}  // namespace
}  // namespace veltrix::test

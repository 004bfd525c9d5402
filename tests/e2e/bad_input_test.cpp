// bad_input_test.cpp - runs of the built program on broken, foreign and extreme inputs and in
// hostile surroundings. Each test states what must happen: a clear message or the normal
// result, never a crash, and never a lost or half-written program.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../../fuzz/fuzz_input.h"
#include "host/console.h"
#include "host/files.h"
#include "host/line_reader.h"
#include "test_support.h"
#include "veltrix/driver/command_line.h"
#include "veltrix/kernel/build.h"
#include "veltrix/listing/source_listing.h"
#include "veltrix/run_context.h"

namespace veltrix {
namespace {
using namespace std::string_literals;
using test::CrLf;
using test::KernelTemplate;
using test::Launch;
using test::Lst;
using test::PermissionsApply;
using test::ReadSourceFile;
using test::ReadWhole;
using test::RunResult;
using test::TempDir;

namespace fs = std::filesystem;

constexpr std::string_view kFixtures = "tests/fixtures/bad_input/";

RunResult RunIn(const TempDir& dir, const std::vector<std::string>& args) {
  return test::RunVeltrix(dir.path(), args);
}

// The test process's own resident memory now, in KiB: a forked child starts with it.
long OwnRssKib() {
#ifdef _WIN32
  return 0;  // not measured there; the run's peak stays 0 as well
#else
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

// The small listing and kernel template of the fixtures, in dir.
void WriteFixtures(const TempDir& dir) {
  dir.Write("prog.Lst", ReadSourceFile(std::string(kFixtures) + "prog.Lst"));
  dir.Write("Kernel.Spin", ReadSourceFile(std::string(kFixtures) + "Kernel.Spin"));
}

// Bytes from a fixed seed: the same on every platform (the engine is fully specified).
std::string RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 engine(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

// Files in dir other than the allowed ones: what a run must never leave behind (a temporary
// file, above all).
std::vector<std::string> StrayFiles(const TempDir& dir, const std::set<std::string>& allowed) {
  std::vector<std::string> stray;
  for (const std::string& name : dir.Files()) {
    if (allowed.count(name) == 0) stray.push_back(name);
  }
  return stray;
}

using fuzz::IsCrLfLines;

// Compares two texts that may be megabytes long, naming only where they first differ.
testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return testing::AssertionFailure()
         << "got " << got.size() << " bytes, want " << want.size() << "; first difference at " << at
         << ": got " << testing::PrintToString(got.substr(at, 40)) << ", want "
         << testing::PrintToString(want.substr(at, 40));
}

std::string TrimTrailing(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

const std::set<std::string> kInputsAndProgram = {"prog.Lst", "Kernel.Spin", "prog.Spin"};

// A run that ended by itself with status 0 and left a whole program of CR LF lines and
// nothing else beside the inputs.
void ExpectWholeProgram(const TempDir& dir, const RunResult& run) {
  ASSERT_TRUE(run.exited) << "signal " << run.signal;
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(IsCrLfLines(dir.Read("prog.Spin")));
  EXPECT_EQ(StrayFiles(dir, kInputsAndProgram), std::vector<std::string>{});
}

// A run refused to write the program: it ended by itself with status 1 and "Cannot write
// prog.Spin", the old program as it was and nothing else beside the inputs.
void ExpectOldProgramKept(const TempDir& dir, const RunResult& run) {
  ASSERT_TRUE(run.exited) << "signal " << run.signal;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, CrLf({"", "Cannot write prog.Spin"}));
  EXPECT_TRUE(SameBytes(dir.Read("prog.Spin"), "old program\r\n"));
  EXPECT_EQ(StrayFiles(dir, kInputsAndProgram), std::vector<std::string>{});
}

// A listing of many code lines, for an output program of about a megabyte.
std::string LargeListing(int code_lines) {
  std::vector<std::string> lines = {Lst("        C0", "        OPC     PUSH")};
  char address[16];
  for (int i = 0; i < code_lines; ++i) {
    std::snprintf(address, sizeof address, "%04X", (i * 2) & 0xFFFF);
    lines.push_back(Lst(std::string(address) + "    C0 05", "        PUSH    5"));
  }
  lines.push_back(Lst("", "        END"));
  return CrLf(lines);
}

// Random bytes as the listing are lines of no kind the listing knows, or code lines with odd
// addresses: the build finishes with status 0 and writes a whole program of CR LF lines.
TEST(BadInput, RandomBytesAsListingStillBuild) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TempDir dir;
    WriteFixtures(dir);
    dir.Write("prog.Lst", RandomBytes(256 * 1024, seed));
    ExpectWholeProgram(dir, RunIn(dir, {"prog"}));
  }
}

// Random bytes as the kernel template hold no marker: "is not a Kernel file", status 1, and
// no program. With the marker in the middle of them, the rest is read as a kernel template
// and built (without Ctrl-Z, which ends a file where a line begins, before the marker too).
TEST(BadInput, RandomBytesAsKernelTemplate) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string bytes = RandomBytes(256 * 1024, seed);
    {
      TempDir dir;
      WriteFixtures(dir);
      dir.Write("Kernel.Spin", bytes);
      RunResult run = RunIn(dir, {"prog"});
      ASSERT_TRUE(run.exited) << "signal " << run.signal;
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, CrLf({"", "File Kernel.Spin is not a Kernel file"}));
      EXPECT_FALSE(dir.Exists("prog.Spin"));
      EXPECT_EQ(StrayFiles(dir, kInputsAndProgram), std::vector<std::string>{});
    }
    std::replace(bytes.begin(), bytes.end(), '\x1A', '\x1B');
    TempDir dir;
    WriteFixtures(dir);
    dir.Write("Kernel.Spin", bytes.substr(0, bytes.size() / 2) + "\r\n' <<KERNEL FOR LCC>>\r\n" +
                                 bytes.substr(bytes.size() / 2));
    ExpectWholeProgram(dir, RunIn(dir, {"prog"}));
  }
}

// NUL is an ordinary byte: it reaches the program unchanged in a Spin line, an assembly line,
// an opcode name and a variable name.
TEST(BadInput, NulBytesPassThroughUnchanged) {
  TempDir dir;
  dir.Write("prog.Lst", CrLf({
                            Lst("        C0", "        OPC     AD\0D"s),
                            Lst("0000    00", "v\0ar:   BYTE    0"s),
                            Lst("", "        END"),
                        }));
  dir.Write(
      "Kernel.Spin",
      KernelTemplate({"PUB main", "  x := 1 ' \0 here"s, "DAT", "' <<INSERT OPCTABLE>>",
                      "' <<END>>", "' <<INSERT VARNAMES>>", "' <<END>>", "n\0l             nop"s}));
  RunResult run = RunIn(dir, {"prog"});
  ASSERT_TRUE(run.exited) << "signal " << run.signal;
  EXPECT_EQ(run.status, 0);
  std::string program = dir.Read("prog.Spin");
  EXPECT_NE(program.find("\r\n  x := 1 ' \0 here\r\n"s), std::string::npos);
  EXPECT_NE(program.find("#AD\0D"s), std::string::npos);
  EXPECT_NE(program.find("\"v\0ar\""s), std::string::npos);
  EXPECT_NE(program.find("\r\nn\0l             nop\r\n"s), std::string::npos);
}

// A line of 10 MB goes through whole: as a Spin line of the kernel template, as the source
// text of a listing line (into the image's comment), and as a listing that is one line with
// no line end at all.
TEST(BadInput, TenMegabyteLinesPassThrough) {
  const std::string long_text(10 * 1024 * 1024, 'x');
  {
    TempDir dir;
    WriteFixtures(dir);
    dir.Write("Kernel.Spin", KernelTemplate({"PUB main", "  " + long_text, "  return"}));
    RunResult run = RunIn(dir, {"prog"});
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(
        SameBytes(dir.Read("prog.Spin"), CrLf({"", "PUB main", "  " + long_text, "  return", ""})));
  }
  {
    TempDir dir;
    WriteFixtures(dir);
    dir.Write("prog.Lst", CrLf({Lst("0000    C0", "        " + long_text)}));
    dir.Write("Kernel.Spin", KernelTemplate({"DAT", "' <<INSERT LCCCODE>>", "' <<END>>"}));
    RunResult run = RunIn(dir, {"prog"});
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, 0);
    std::string image_line = "LccCode byte    $C0";
    image_line.resize(48, ' ');
    image_line += "' 0000          " + long_text;
    EXPECT_TRUE(SameBytes(dir.Read("prog.Spin"), CrLf({"", "DAT", "", image_line, ""})));
  }
  {
    TempDir dir;
    WriteFixtures(dir);
    dir.Write("prog.Lst", long_text);
    RunResult run = RunIn(dir, {"prog"});
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(IsCrLfLines(dir.Read("prog.Spin")));
  }
}

// CR LF, LF, a lone CR and a mix of them are all line ends, and a last line needs none: the
// same inputs with any of them give the same program and the same console text.
TEST(BadInput, LineEndsDoNotChangeTheOutput) {
  const std::string listing = ReadSourceFile(std::string(kFixtures) + "prog.Lst");
  const std::string kernel = ReadSourceFile(std::string(kFixtures) + "Kernel.Spin");
  auto with_ends = [](std::string text, int style) {
    std::string changed;
    int line = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        const char* ends[] = {"\r\n", "\n", "\r"};
        changed += style < 3 ? ends[style] : ends[line % 3];
        ++line;
        ++i;
      } else {
        changed += text[i];
      }
    }
    if (style == 4) changed.erase(changed.find_last_not_of("\r\n") + 1);
    return changed;
  };
  TempDir reference;
  WriteFixtures(reference);
  RunResult want = RunIn(reference, {"prog"});
  ASSERT_EQ(want.status, 0);
  const std::string want_program = reference.Read("prog.Spin");
  const char* names[] = {"CR LF", "LF", "CR", "mixed", "mixed, no final line end"};
  for (int style = 0; style <= 4; ++style) {
    SCOPED_TRACE(names[style]);
    TempDir dir;
    dir.Write("prog.Lst", with_ends(listing, style));
    dir.Write("Kernel.Spin", with_ends(kernel, style));
    RunResult run = RunIn(dir, {"prog"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, want.out);
    EXPECT_EQ(run.err, want.err);
    EXPECT_TRUE(SameBytes(dir.Read("prog.Spin"), want_program));
  }
}

// 100,000 levels of IF, each holding a Spin line: the lines of the true ones are all kept and
// those under a false one all dropped, with no message (unclosed levels are not reported).
TEST(BadInput, HundredThousandNestedLevels) {
  constexpr int kLevels = 100'000;
  std::vector<std::string> body = {"PUB main"};
  for (int i = 0; i < kLevels; ++i) {
    body.push_back("' <<IF SPIN>>");
    body.push_back("  a" + std::to_string(i));
  }
  body.push_back("' <<IF DEBUG>>");
  for (int i = 0; i < kLevels; ++i) {
    body.push_back("' <<IF SPIN>>");
    body.push_back("  b" + std::to_string(i));
  }
  TempDir dir;
  WriteFixtures(dir);
  dir.Write("Kernel.Spin", KernelTemplate(body));
  RunResult run = RunIn(dir, {"prog", "/SPIN"});
  ASSERT_TRUE(run.exited) << "signal " << run.signal;
  EXPECT_EQ(run.status, 0);
  // Every level is left open: each is reported by its line, outermost first. "PUB main" is
  // line 1, the IF DEBUG line 2 + 2 * kLevels.
  std::vector<std::string> messages = {""};
  const int debug_line = 2 + 2 * kLevels;
  for (int i = 0; i < kLevels; ++i) {
    messages.push_back("Nesting Error: no END for line " + std::to_string(2 + 2 * i));
  }
  messages.push_back("Nesting Error: no END for line " + std::to_string(debug_line));
  for (int i = 0; i < kLevels; ++i) {
    messages.push_back("Nesting Error: no END for line " + std::to_string(debug_line + 1 + 2 * i));
  }
  EXPECT_TRUE(SameBytes(run.out, CrLf(messages)));
  std::vector<std::string> want = {"", "PUB main"};
  for (int i = 0; i < kLevels; ++i) want.push_back("  a" + std::to_string(i));
  want.push_back("");
  EXPECT_TRUE(SameBytes(dir.Read("prog.Spin"), CrLf(want)));
}

// 100,000 levels opened and closed again with the processing log: every level has its lines
// in the log, but no line is longer than those of level 32, so the log grows with the
// template's size and not with its square.
TEST(BadInput, HundredThousandNestedLevelsKeepTheLogShort) {
  constexpr int kLevels = 100'000;
  std::vector<std::string> body = {"PUB main"};
  body.insert(body.end(), kLevels, "' <<IF SPIN>>");
  body.push_back("  deep");
  body.insert(body.end(), kLevels, "' <<END>>");
  TempDir dir;
  WriteFixtures(dir);
  dir.Write("Kernel.Spin", KernelTemplate(body));
  RunResult run = RunIn(dir, {"prog", "/SPIN/LOG"});
  ASSERT_TRUE(run.exited) << "signal " << run.signal;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("prog.Spin"), CrLf({"", "PUB main", "  deep", ""}));
  const std::string log = dir.Read("prog.Log");
  ASSERT_TRUE(IsCrLfLines(log));
  size_t lines = 0;
  size_t longest = 0;
  for (size_t at = 0; at < log.size(); ++lines) {
    size_t end = log.find("\r\n", at);
    longest = std::max(longest, end - at);
    at = end + 2;
  }
  EXPECT_EQ(lines, 3u * kLevels);
  // The stack line of the deepest opening: 32 entries of the 100,001 and the rest counted.
  std::string spins;
  for (int i = 0; i < 32; ++i) spins += "SPIN";
  const std::string deepest = std::string(256, ' ') + "IF SPIN\r\n" + std::string(260, ' ') +
                              spins + " ... " + std::to_string(kLevels + 1 - 32) + "\r\n";
  EXPECT_EQ(longest, 260 + spins.size() + std::string(" ... 99969").size());
  EXPECT_NE(log.find(deepest), std::string::npos);
  EXPECT_LT(log.size(), 400u * 3 * kLevels);
}

// 100,000 ENDs with no level open: each is a nesting error with its line number and closes
// nothing, so the section mode stays; the build still finishes.
TEST(BadInput, HundredThousandUnbalancedEnds) {
  constexpr int kEnds = 100'000;
  std::vector<std::string> body = {"PUB main"};
  for (int i = 0; i < kEnds; ++i) body.push_back("' <<END>>");
  body.push_back("' still a comment");
  TempDir dir;
  WriteFixtures(dir);
  dir.Write("Kernel.Spin", KernelTemplate(body));
  RunResult run = RunIn(dir, {"prog", "/LOG"});
  ASSERT_TRUE(run.exited) << "signal " << run.signal;
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> want = {""};
  // "PUB main" is line 1, the first END line 2; none of them closes the mode entry.
  for (int line = 2; line <= kEnds + 1; ++line) {
    want.push_back("Nesting Error in line " + std::to_string(line));
  }
  EXPECT_TRUE(SameBytes(run.out, CrLf(want)));
  EXPECT_EQ(dir.Read("prog.Spin"), CrLf({"", "PUB main", "' still a comment", ""}));
  std::string log = dir.Read("prog.Log");
  EXPECT_TRUE(IsCrLfLines(log));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2 * kEnds);
}

// A source name of 4,000 characters names no file the host can hold: "Cannot find" with the
// whole name, status 1.
TEST(BadInput, LongSourceNameIsReportedMissing) {
  const std::string name(4000, 'n');
  TempDir dir;
  WriteFixtures(dir);
  RunResult run = RunIn(dir, {name});
  ASSERT_TRUE(run.exited) << "signal " << run.signal;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, CrLf({"", "Cannot find " + name + ".Lst"}));
  EXPECT_EQ(StrayFiles(dir, {"prog.Lst", "Kernel.Spin"}), std::vector<std::string>{});
}

// An option text of 100,000 characters builds the same program as the run without it: one
// unknown option, many entries that are removed, many that repeat a known one.
TEST(BadInput, LongOptionTextBuildsAsWithout) {
  TempDir reference;
  WriteFixtures(reference);
  ASSERT_EQ(RunIn(reference, {"prog", "/SPIN"}).status, 0);
  const std::string want = reference.Read("prog.Spin");
#ifdef _WIN32
  constexpr size_t kLong = 30'000;  // a Windows command line holds at most 32,767 characters
#else
  constexpr size_t kLong = 100'000;
#endif
  std::string noram;
  std::string spin;
  while (noram.size() < kLong) noram += "/NORAM";
  while (spin.size() < kLong) spin += "/SPIN";
  const std::vector<std::string> option_texts = {"/SPIN/" + std::string(kLong, 'Q'),
                                                 "/SPIN" + noram, spin};
  for (const std::string& options : option_texts) {
    SCOPED_TRACE(options.substr(0, 20));
    TempDir dir;
    WriteFixtures(dir);
    RunResult run = RunIn(dir, {"prog", options});
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, 0);
    // The fixture's template tests no SPIN; each unused option is told once.
    std::vector<std::string> out = {"", "Option /SPIN was not used"};
    if (options.find('Q') != std::string::npos) {
      out.push_back("Option /" + std::string(kLong, 'Q') + " was not used");
    }
    EXPECT_EQ(run.out, CrLf(out));
    EXPECT_TRUE(SameBytes(dir.Read("prog.Spin"), want));
  }
}

// The image lives in 64 KiB. A forward gap to an address above $10000 (a corrupt address,
// 1 MiB away or $7FFFFFFF) is not filled: "Address out of range" and the listing line on
// standard error, a line of the prefix alone, and the counter goes on from that address, so
// the next line follows without a message. A gap up to $10000 itself is filled, on one line.
// Memory stays flat either way.
TEST(BadInput, AddressesBeyondTheImageAreNotFilled) {
  const std::vector<std::string> kernel = {"DAT", "' <<INSERT LCCCODE>>", "' <<END>>"};
  // The first address past 64 KiB, a 1 MiB gap, and a corrupt address of eight digits (which
  // leaves no room for bytes).
  const std::vector<std::vector<std::string>> far_lines = {
      {Lst("10000   C1", "        ADD"), Lst("10001   C1", "        ADD")},
      {Lst("100001  C1", "        ADD"), Lst("100002  C1", "        ADD")},
      {Lst("7FFFFFFF", "        ADD"), Lst("7FFFFFFF", "        ADD")},
  };
  for (const std::vector<std::string>& lines : far_lines) {
    const std::string& far_line = lines[0];
    const std::string& next = lines[1];
    SCOPED_TRACE(far_line);
    TempDir dir;
    dir.Write("prog.Lst", CrLf({Lst("0000    C0", "        PUSH"), far_line, next}));
    dir.Write("Kernel.Spin", KernelTemplate(kernel));
    long own_rss = OwnRssKib();
    RunResult run = RunIn(dir, {"prog"});
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, CrLf({"Address out of range " + TrimTrailing(far_line)}));
    std::string program = dir.Read("prog.Spin");
    EXPECT_LT(program.size(), 1000u);
    EXPECT_NE(program.find("\r\n" + std::string(8, ' ') + "\r\n"), std::string::npos);
    EXPECT_LT(run.max_rss_kib, own_rss + 64 * 1024);
  }
  TempDir dir;
  dir.Write("prog.Lst",
            CrLf({Lst("0000    C0", "        PUSH"), Lst("FFFF    C1", "        ADD")}));
  dir.Write("Kernel.Spin", KernelTemplate(kernel));
  RunResult run = RunIn(dir, {"prog"});
  ASSERT_TRUE(run.exited) << "signal " << run.signal;
  EXPECT_EQ(run.err, "");
  std::string filler = "        byte    $00";
  for (int i = 1; i < 0xFFFE; ++i) filler += ", $00";
  EXPECT_NE(dir.Read("prog.Spin").find("\r\n" + filler + "\r\n"), std::string::npos);
}

// A directory the program may not write to: "Cannot write prog.Spin", status 1, and an
// existing program keeps its content.
TEST(BadInput, UnwritableDirectory) {
  std::string why;
  if (!PermissionsApply(&why)) GTEST_SKIP() << "file permissions cannot be made to apply: " << why;
  TempDir dir;
  WriteFixtures(dir);
  dir.Write("prog.Spin", "old program\r\n");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  Launch launch;
  launch.as_nobody = true;
  RunResult run = test::RunVeltrix(dir.path(), {"prog"}, launch);
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
  ExpectOldProgramKept(dir, run);
}

// An existing program that is read-only is the user's: "Cannot write prog.Spin", status 1,
// the file unchanged and no temporary file left, even though the directory is writable. On
// Windows the file's read-only attribute holds for every user, root or not.
TEST(BadInput, ReadOnlyProgramIsNotReplaced) {
#ifndef _WIN32
  std::string why;
  if (!PermissionsApply(&why)) GTEST_SKIP() << "file permissions cannot be made to apply: " << why;
#endif
  TempDir dir;
  WriteFixtures(dir);
  dir.Write("prog.Spin", "old program\r\n");
  fs::permissions(dir.path() / "prog.Spin",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir.path(), fs::perms::all);
  Launch launch;
#ifndef _WIN32
  launch.as_nobody = true;
#endif
  RunResult run = test::RunVeltrix(dir.path(), {"prog"}, launch);
  ExpectOldProgramKept(dir, run);
  fs::permissions(dir.path() / "prog.Spin", fs::perms::owner_write, fs::perm_options::add);
}

#ifdef _WIN32
// While another program holds prog.Spin open without sharing it for deletion (an editor, a
// virus scanner looking at a new file), it cannot be replaced. The run tries again for about
// a second: a file let go within that time is replaced, one held longer is kept as it was,
// with "Cannot write prog.Spin", status 1 and no temporary file left.
TEST(BadInput, ProgramHeldOpenByAnotherProgram) {
  for (bool let_go : {false, true}) {
    SCOPED_TRACE(let_go ? "let go after 200 ms" : "held for the whole run");
    TempDir dir;
    WriteFixtures(dir);
    dir.Write("prog.Spin", "old program\r\n");
    HANDLE held = CreateFileW(dir.PathOf("prog.Spin").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread closer;
    if (let_go) {
      closer = std::thread([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        CloseHandle(held);
      });
    }
    RunResult run = RunIn(dir, {"prog"});
    if (let_go) {
      closer.join();
      ExpectWholeProgram(dir, run);
    } else {
      CloseHandle(held);
      ExpectOldProgramKept(dir, run);
    }
  }
}

// A device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any extension) names no
// file on Windows: such a listing is not found, so the run reads no console and writes to no
// device.
TEST(BadInput, DeviceNamesAreNoFiles) {
  for (std::string name : {"con", "CON", "Nul", "aux", "prn", "com1", "LPT9"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteFixtures(dir);
    RunResult run = RunIn(dir, {name});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, CrLf({"", "Cannot find " + name + ".Lst"}));
    EXPECT_EQ(StrayFiles(dir, {"prog.Lst", "Kernel.Spin"}), std::vector<std::string>{});
  }
}
#endif

// A name outside ASCII is found, read and written under that name (UTF-8 inside the program,
// UTF-16 at the Windows boundary), and the console shows it as given.
TEST(BadInput, NonAsciiNamesAreFoundAndWritten) {
  const std::string name = "h\xC3\xA9llo \xE6\x97\xA5\xE6\x9C\xAC";
  TempDir dir;
  WriteFixtures(dir);
  dir.Write(name + ".Lst", dir.Read("prog.Lst"));
  fs::remove(dir.PathOf("prog.Lst"));
  RunResult run = RunIn(dir, {name});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, CrLf({""}));
  EXPECT_TRUE(IsCrLfLines(dir.Read(name + ".Spin")));
  EXPECT_EQ(StrayFiles(dir, {name + ".Lst", "Kernel.Spin", name + ".Spin"}),
            std::vector<std::string>{});
  // Missing, the name is reported as given.
  RunResult missing = RunIn(dir, {name + "x"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, CrLf({"", "Cannot find " + name + "x.Lst"}));
}

// A write that fails part way, here at a file-size limit of 64 KiB with the signal that the
// limit raises left as a shell leaves it: "Cannot write prog.Spin", status 1, the old program
// intact and no temporary file left.
TEST(BadInput, WriteFailurePartWayKeepsTheOldProgram) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit to make a write fail part way";
#endif
  TempDir dir;
  WriteFixtures(dir);
  dir.Write("prog.Lst", LargeListing(20'000));
  dir.Write("prog.Spin", "old program\r\n");
  Launch launch;
  launch.file_size_limit = 64 * 1024;
  RunResult run = test::RunVeltrix(dir.path(), {"prog"}, launch);
  ExpectOldProgramKept(dir, run);
}

// A write to the log that fails part way, here at a file-size limit that the program stays
// under and the log of a deep nesting passes: "Cannot write prog.Log", status 1, and the run
// ends by itself. The program and the log are put in place together, so neither is.
TEST(BadInput, LogWriteFailurePartWay) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit to make a write fail part way";
#endif
  std::vector<std::string> body = {"PUB main"};
  body.insert(body.end(), 2000, "' <<IF SPIN>>");
  body.push_back("  deep");
  body.insert(body.end(), 2000, "' <<END>>");
  TempDir dir;
  WriteFixtures(dir);
  dir.Write("Kernel.Spin", KernelTemplate(body));
  Launch launch;
  launch.file_size_limit = 64 * 1024;
  RunResult run = test::RunVeltrix(dir.path(), {"prog", "/SPIN/LOG"}, launch);
  ASSERT_TRUE(run.exited) << "signal " << run.signal;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, CrLf({"", "Cannot write prog.Log"}));
  EXPECT_FALSE(dir.Exists("prog.Spin"));
  EXPECT_FALSE(dir.Exists("prog.Log"));
}

// Standard output that goes nowhere (a pipe whose reader has gone, a closed descriptor, a full
// device) changes nothing about the program written: the same bytes as a normal run, no
// temporary file, and the run ends by itself rather than by a signal. Text that could not be
// written makes it end with status 1 and say so on standard error; a closed descriptor is
// the null device, which takes everything. The listing makes the run print to both channels
// while it writes the program.
TEST(BadInput, StandardOutputClosedEarly) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a broken pipe with SIGPIPE, a closed descriptor 1 and /dev/full";
#endif
  const std::string listing =
      CrLf({Lst("        C0", "        OPC     PUSH"), Lst("        C5", "        OPC     LOST"),
            Lst("0004    C0", "        PUSH"), Lst("0002    C0", "        PUSH")}) +
      LargeListing(20'000);
  TempDir reference;
  WriteFixtures(reference);
  reference.Write("prog.Lst", listing);
  RunResult want = RunIn(reference, {"prog"});
  ASSERT_EQ(want.status, 0);
  ASSERT_NE(want.err, "");
  const std::string want_program = reference.Read("prog.Spin");
  struct Case {
    const char* name;
    Launch::Out out;
    int status;
  };
  const Case cases[] = {{"broken pipe", Launch::Out::kBrokenPipe, 1},
                        {"closed", Launch::Out::kClosed, 0},
                        {"full device", Launch::Out::kFull, 1}};
  const std::string complaint = CrLf({"veltrix: cannot write standard output"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFixtures(dir);
    dir.Write("prog.Lst", listing);
    Launch launch;
    launch.out = c.out;
    RunResult run = test::RunVeltrix(dir.path(), {"prog"}, launch);
    EXPECT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(SameBytes(dir.Read("prog.Spin"), want_program));
    EXPECT_EQ(run.err, c.status == 0 ? want.err : want.err + complaint);
    EXPECT_EQ(StrayFiles(dir, kInputsAndProgram), std::vector<std::string>{});
  }
}

// Inputs that exist but cannot be read: "Cannot open" with the file name, status 1, nothing
// written. A directory of the listing's name is no listing: "Cannot find".
TEST(BadInput, InputsThatCannotBeRead) {
  std::string why;
  if (!PermissionsApply(&why)) GTEST_SKIP() << "file permissions cannot be made to apply: " << why;
  for (std::string name : {"prog.Lst", "Kernel.Spin"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteFixtures(dir);
    fs::permissions(dir.path() / name, fs::perms::none);
    Launch launch;
    launch.as_nobody = true;
    RunResult run = test::RunVeltrix(dir.path(), {"prog"}, launch);
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, CrLf({"", "Cannot open " + name}));
    EXPECT_EQ(StrayFiles(dir, {"prog.Lst", "Kernel.Spin"}), std::vector<std::string>{});
  }
  TempDir dir;
  WriteFixtures(dir);
  fs::remove(dir.path() / "prog.Lst");
  fs::create_directory(dir.path() / "prog.Lst");
  RunResult run = RunIn(dir, {"prog"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, CrLf({"", "Cannot find prog.Lst"}));
}

#ifndef _WIN32  // a named pipe stands in for the kernel template
// The listing is read once, before the kernel template: the bytecode version and the image
// are written from what that reading kept. A listing gone by the time they are written
// (removed, or a directory in its place) changes nothing: the program is built from the
// listing as it was read. The kernel template is a named pipe, fed by a thread once the build
// opens it, after the listing's reading; the thread takes the listing away first.
TEST(BadInput, ListingGoneBeforeItsBlocksAreWritten) {
  struct Case {
    const char* what;
    const char* block;
    bool directory;
  };
  const Case cases[] = {{"image, listing removed", "LCCCODE", false},
                        {"version, listing removed", "BYTECODEVERSION", false},
                        {"image, a directory in its place", "LCCCODE", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text =
        KernelTemplate({"PUB main", "' <<INSERT " + std::string(c.block) + ">>", "' <<END>>"});
    // The program of a build whose listing stays where it is.
    test::ContextFixture quiet;
    WriteFixtures(quiet.dir);
    quiet.dir.Write("Kernel.Spin", text);
    quiet.ctx.SourceName = "prog";
    Error quiet_err;
    ASSERT_TRUE(BuildProgram(quiet.ctx, "Kernel.Spin", &quiet_err)) << quiet_err.text;
    const std::string want = quiet.dir.Read("prog.Spin");
    ASSERT_NE(want.find(std::string(c.block) == "LCCCODE" ? "LccCode byte" : "return String"),
              std::string::npos);

    test::ContextFixture f;
    const TempDir& dir = f.dir;
    WriteFixtures(dir);
    dir.Write("prog.Spin", "old program\r\n");
    const fs::path kernel = dir.path() / "Kernel.Spin";
    fs::remove(kernel);
    ASSERT_EQ(mkfifo(kernel.c_str(), 0644), 0);
    bool fed = false;
    std::thread feeder([&] {
      int fd = open(kernel.c_str(), O_WRONLY);  // until the build opens the template
      if (fd < 0) return;
      std::error_code ec;
      fs::remove(dir.path() / "prog.Lst", ec);
      if (c.directory) fs::create_directory(dir.path() / "prog.Lst", ec);
      fed = !ec && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      close(fd);
    });
    f.ctx.SourceName = "prog";
    Error err;
    const bool built = BuildProgram(f.ctx, "Kernel.Spin", &err);
    feeder.join();
    ASSERT_TRUE(fed);
    EXPECT_TRUE(built);
    EXPECT_EQ(err.text, "");
    EXPECT_EQ(f.console.out(), quiet.console.out());
    EXPECT_EQ(dir.Read("prog.Spin"), want);
  }
}
#endif

// Every input that ever made a fuzz target fail, and hand-written ones at the edges the fuzz
// targets explore, run the way that target runs it. They live in
// tests/fixtures/bad_input/fuzz/TARGET/, one file each; a folder that is missing or empty is
// a failure, so the test cannot pass by checking nothing.
std::vector<fs::path> FuzzRegressions(const std::string& target) {
  std::vector<fs::path> files;
  fs::path dir = fs::path(VELTRIX_SOURCE_DIR) / kFixtures / "fuzz" / target;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  EXPECT_FALSE(ec) << dir.string() << ": " << ec.message();
  EXPECT_FALSE(files.empty()) << "no inputs in " << dir.string();
  return files;
}

TEST(BadInput, FuzzFindingsStayMended) {
  for (const fs::path& path : FuzzRegressions("listing_reader")) {
    SCOPED_TRACE(path.string());
    std::string text = ReadWhole(path);
    Console console{Console::Capture{}};
    Host host({}, console);
    RunContext ctx(host);
    LineReader reader(text);
    ReadSourceListing(ctx, reader);
    EXPECT_GE(ctx.MaxOpcode, 0);
    EXPECT_LE(ctx.MaxOpcode, 255);
  }
  for (const fs::path& path : FuzzRegressions("command_line")) {
    SCOPED_TRACE(path.string());
    Console console{Console::Capture{}};
    Host host({}, console);
    RunContext ctx(host);
    ParseCommandLine(ctx, ReadWhole(path));
    EXPECT_FALSE(ctx.SourceName.empty());
  }
  for (const fs::path& path : FuzzRegressions("build")) {
    SCOPED_TRACE(path.string());
    fuzz::BuildInput input = fuzz::SplitBuildInput(ReadWhole(path));
    TempDir dir;
    dir.Write("prog.Lst", input.listing);
    dir.Write("Kernel.Spin", input.kernel);
    RunResult run = RunIn(dir, {"prog", input.options});
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_TRUE(run.status == 0 || run.status == 1);
    if (dir.Exists("prog.Spin")) {
      EXPECT_TRUE(IsCrLfLines(dir.Read("prog.Spin")));
    }
    EXPECT_EQ(StrayFiles(dir, {"prog.Lst", "Kernel.Spin", "prog.Spin", "prog.Log"}),
              std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace veltrix

// float_cog_test.cpp - the float cog (machine/float_cog.spin) run on spinsim against the host's
// IEEE single precision arithmetic. A small Spin program (tests/fixtures/float/float_test.spin)
// starts the cog, hands it a table of cases and rounds of pseudo-random operands through the
// mailbox and sends each result on the serial port. x86-64 computes float with SSE: exact
// IEEE 754 single precision with round to nearest, ties to even, denormals included.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"
#include "tool_support.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define VELTRIX_HOST_SSE 1
#endif

namespace veltrix::test {
namespace {

// The operations of the mailbox, as machine/float_cog.spin numbers them.
enum Op : uint32_t {
  kAdd = 1,
  kSub = 2,
  kMul = 3,
  kDiv = 4,
  kNeg = 5,
  kFromInt = 6,
  kToInt = 7,
  kSqrt = 8,
  kEq = 0x12,
  kNe = 0x1D,
  kLt = 0x11,
  kLe = 0x13,
  kGt = 0x14,
  kGe = 0x16,
};

struct Case {
  uint32_t op, a, b;
};

// Random rounds the program runs after the table; each gives the eight results below.
constexpr int kRounds = 300;
constexpr uint32_t kSeed = 2463534242u;  // the program's SEED

constexpr uint32_t kQuiet = 0x00400000u;
constexpr uint32_t kDefaultNan = 0xFFC00000u;

float F(uint32_t bits) { return std::bit_cast<float>(bits); }
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
bool IsNan(uint32_t bits) { return (bits & 0x7FFFFFFFu) > 0x7F800000u; }

#ifdef VELTRIX_HOST_SSE
// The result the host gives for op. A NaN result is the first NaN operand made quiet, else
// the default NaN (the x86 rule the cog follows); the host only says that it is a NaN.
uint32_t Expected(const Case& c) {
  const float a = F(c.a);
  const float b = F(c.b);
  float result = 0;
  bool binary = true;
  switch (c.op) {
    case kAdd:
      result = a + b;
      break;
    case kSub:
      result = a - b;
      break;
    case kMul:
      result = a * b;
      break;
    case kDiv:
      result = a / b;
      break;
    case kNeg:
      return Bits(-a);
    case kFromInt:
      return Bits(static_cast<float>(static_cast<int32_t>(c.a)));
    case kToInt:
      return static_cast<uint32_t>(_mm_cvtt_ss2si(_mm_set_ss(a)));
    case kSqrt:
      result = std::sqrt(a);
      binary = false;
      break;
    case kEq:
      return a == b;
    case kNe:
      return a != b;
    case kLt:
      return a < b;
    case kLe:
      return a <= b;
    case kGt:
      return a > b;
    case kGe:
      return a >= b;
    default:
      ADD_FAILURE() << "no operation " << c.op;
      return 0;
  }
  if (!std::isnan(result)) return Bits(result);
  if (IsNan(c.a)) return c.a | kQuiet;
  if (binary && IsNan(c.b)) return c.b | kQuiet;
  return kDefaultNan;
}
#endif

// The next number of the program's xorshift32.
uint32_t Xorshift(uint32_t* x) {
  *x ^= *x << 13;
  *x ^= *x >> 17;
  *x ^= *x << 5;
  return *x;
}

// The cases that the program's random rounds run, in its order.
std::vector<Case> RandomCases() {
  std::vector<Case> cases;
  uint32_t x = kSeed;
  for (int round = 0; round < kRounds; ++round) {
    const uint32_t a = Xorshift(&x);
    uint32_t b = Xorshift(&x);
    const bool odd = round % 2 == 1;
    if (odd) b = (b & 0x83FFFFFFu) | (a & 0x7C000000u);  // exponents close together
    for (uint32_t op : {kAdd, kSub, kMul, kDiv}) cases.push_back({op, a, b});
    cases.push_back({kSqrt, a, b});
    cases.push_back({kLt, a, b});
    cases.push_back({kToInt, odd ? (a & 0x87FFFFFFu) | 0x40000000u : a, b});
    cases.push_back(
        {kFromInt, odd ? static_cast<uint32_t>(static_cast<int32_t>(a) >> (a & 31)) : a, b});
  }
  return cases;
}

// The table: every pair of a set of values for the four arithmetic operations, compares on
// a smaller set, the unary operations, and the cases at the edges of rounding and range.
std::vector<Case> TableCases() {
  const uint32_t values[] = {
      0x00000000, 0x80000000, 0x3F800000, 0xBF800000,  // +0 -0 1 -1
      0x3FC00000, 0x40400000, 0x3DCCCCCD, 0xC0E80000,  // 1.5 3 0.1 -7.25
      0x7F7FFFFF, 0x00800000, 0x007FFFFF, 0x00000001,  // largest, smallest normal, denormals
      0x80000003, 0x7F800000, 0xFF800000, 0x7FC00000,  // -denormal, +inf, -inf, NaN
  };
  const uint32_t compared[] = {0x00000000, 0x80000000, 0x3F800000, 0xBF800000,
                               0x00000001, 0x7F800000, 0xFF800000, 0x7FC00000};
  std::vector<Case> cases;
  for (uint32_t op : {kAdd, kSub, kMul, kDiv}) {
    for (uint32_t a : values) {
      for (uint32_t b : values) cases.push_back({op, a, b});
    }
  }
  for (uint32_t op : {kEq, kNe, kLt, kLe, kGt, kGe}) {
    for (uint32_t a : compared) {
      for (uint32_t b : compared) cases.push_back({op, a, b});
    }
  }
  for (uint32_t op : {kNeg, kSqrt, kToInt}) {
    for (uint32_t a : values) cases.push_back({op, a, 0});
  }
  const Case edges[] = {
      // Ties: 1 + half an ulp stays even, the odd neighbour rounds up; the same at 2^24.
      {kAdd, 0x3F800000, 0x33800000},
      {kAdd, 0x3F800001, 0x33800000},
      {kAdd, 0x4B800000, 0x3F800000},
      {kAdd, 0x4B800001, 0x3F800000},
      {kSub, 0x3F800000, 0x33000000},  // 1 - a quarter ulp: a tie one binade down
      {kSub, 0x3F800001, 0x33800000},
      {kSub, 0x3F800000, 0x3F7FFFFF},  // cancellation down to one ulp
      {kSub, 0x4B800000, 0x4B7FFFFF},
      {kAdd, 0x3F800000, 0xBF800000},  // x + -x is +0
      {kSub, 0x80000000, 0x00000000},  // -0 - +0 is -0
      {kMul, 0x3F800001, 0x3F800001},
      {kMul, 0x3F7FFFFF, 0x3F7FFFFF},
      {kMul, 0x3FFFFFFF, 0x3FFFFFFF},
      {kDiv, 0x3F800000, 0x3F7FFFFF},
      {kDiv, 0x40000000, 0x3FFFFFFF},
      // Overflow: to infinity, and the tie just past the largest float.
      {kAdd, 0x7F7FFFFF, 0x7F7FFFFF},
      {kAdd, 0x7F7FFFFF, 0x73000000},
      {kAdd, 0x7F7FFFFF, 0x72FFFFFF},
      {kMul, 0x7F7FFFFF, 0x40000000},
      {kMul, 0x71800000, 0x71800000},
      {kDiv, 0x7F7FFFFF, 0x3F000000},
      {kDiv, 0x7F7FFFFF, 0x00000001},
      // Underflow: to denormals, ties at the smallest denormal, and to zero.
      {kMul, 0x00800000, 0x3F000000},
      {kMul, 0x00000001, 0x3F000000},
      {kMul, 0x00000003, 0x3F000000},
      {kMul, 0x80000001, 0x3F000000},
      {kMul, 0x00000001, 0x3F400000},
      {kMul, 0x1C800000, 0x1C800000},
      {kMul, 0x1A000000, 0x1A000000},
      {kMul, 0x0D800000, 0x0D800000},
      {kMul, 0x007FFFFF, 0x4B000000},
      {kMul, 0x00000001, 0x7F000000},
      {kDiv, 0x00800000, 0x40400000},
      {kDiv, 0x00000001, 0x40000000},
      {kDiv, 0x00000003, 0x40000000},
      {kDiv, 0x00000001, 0x007FFFFF},
      {kDiv, 0x007FFFFF, 0x00000001},
      {kDiv, 0x0D800000, 0x71800000},
      {kSub, 0x00800000, 0x00000001},
      {kAdd, 0x007FFFFF, 0x00000001},
      {kSub, 0x00800001, 0x00800000},
      // NaN operands: signalling ones come out quiet, a's before b's.
      {kAdd, 0x7F800001, 0x3F800000},
      {kAdd, 0x3F800000, 0xFF812345},
      {kMul, 0xFFC00001, 0x7F800001},
      {kSub, 0x40000000, 0x7FA00000},
      {kDiv, 0x7FFFFFFF, 0x00000000},
      {kSqrt, 0x7F800001, 0},
      {kNeg, 0x7FC00000, 0},
      {kLt, 0x7F800001, 0x3F800000},
      {kNe, 0x3F800000, 0xFFC00000},
      {kEq, 0x7FC00000, 0x7FC00000},
      // Square roots: exact ones, denormals, a negative number, -0.
      {kSqrt, 0x41100000, 0},
      {kSqrt, 0x40800000, 0},
      {kSqrt, 0x40000000, 0},
      {kSqrt, 0x00000001, 0},
      {kSqrt, 0x00000002, 0},
      {kSqrt, 0x7F7FFFFF, 0},
      {kSqrt, 0xBF800000, 0},
      {kSqrt, 0x3F7FFFFF, 0},
      {kSqrt, 0x3F800001, 0},
      // To integers, truncated toward zero, at the limits and past them.
      {kToInt, 0x4EFFFFFF, 0},
      {kToInt, 0x4F000000, 0},
      {kToInt, 0xCF000000, 0},
      {kToInt, 0xCF000001, 0},
      {kToInt, 0x3FBFFFFF, 0},
      {kToInt, 0xBFC00000, 0},
      {kToInt, 0x3F7FFFFF, 0},
      {kToInt, 0xBF7FFFFF, 0},
      {kToInt, 0x4B7FFFFF, 0},
      {kToInt, 0xCB000001, 0},
      {kToInt, 0x7F800000, 0},
      {kToInt, 0xFF800000, 0},
      {kToInt, 0xFFC00000, 0},
      // From integers: exact up to 2^24, then rounded, ties to even.
      {kFromInt, 0x00000000, 0},
      {kFromInt, 0x00000001, 0},
      {kFromInt, 0xFFFFFFFF, 0},
      {kFromInt, 0x00FFFFFF, 0},
      {kFromInt, 0x01000001, 0},
      {kFromInt, 0x01000003, 0},
      {kFromInt, 0x01000005, 0},
      {kFromInt, 0xFEFFFFFD, 0},
      {kFromInt, 0x7FFFFFFF, 0},
      {kFromInt, 0x7FFFFFBF, 0},
      {kFromInt, 0x7FFFFFC0, 0},
      {kFromInt, 0x80000000, 0},
      {kFromInt, 0x80000001, 0},
  };
  cases.insert(cases.end(), std::begin(edges), std::end(edges));
  return cases;
}

// The DAT block the program reads the table and the rounds from.
std::string TableBlock(const std::vector<Case>& cases) {
  std::string text = "\r\nDAT\r\nCaseCount long " + std::to_string(cases.size()) +
                     "\r\nRounds long " + std::to_string(kRounds) + "\r\nCases\r\n";
  char line[64];
  for (const Case& c : cases) {
    std::snprintf(line, sizeof line, " long $%X, $%X, $%X\r\n", c.op, c.a, c.b);
    text += line;
  }
  return text;
}

const char* OpName(uint32_t op) {
  switch (op) {
    case kAdd:
      return "ADD";
    case kSub:
      return "SUB";
    case kMul:
      return "MUL";
    case kDiv:
      return "DIV";
    case kNeg:
      return "NEG";
    case kFromInt:
      return "FROM_INT";
    case kToInt:
      return "TO_INT";
    case kSqrt:
      return "SQRT";
    default:
      return "compare";
  }
}

// Every result of the float cog is the host's, bit for bit; its size fits a cog and is the
// one machine/FLOAT.md gives. With VELTRIX_FLOAT_CYCLES=1 the cycles per operation are shown.
TEST(FloatCog, GivesTheHostsResults) {
#ifndef VELTRIX_HOST_SSE
  GTEST_SKIP() << "the host's float arithmetic is only known to be IEEE single on x86-64";
#else
  VELTRIX_NEED_TOOL(openspin, "openspin");
  VELTRIX_NEED_TOOL(spinsim, "spinsim");
  const std::vector<Case> table = TableCases();
  TempDir dir;
  dir.Write("float_cog.spin", ReadSourceFile("machine/float_cog.spin"));
  dir.Write("float_test.spin",
            ReadSourceFile("tests/fixtures/float/float_test.spin") + TableBlock(table));
  const RunResult compile =
      RunProgram(dir.path(), openspin, {"-q", "-o", "float_test.binary", "float_test.spin"});
  ASSERT_TRUE(compile.exited && compile.status == 0) << compile.out << compile.err;
  const RunResult run = RunProgram(dir.path(), spinsim, {"-b", "-400000000", "float_test.binary"});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  std::vector<Case> cases = table;
  const std::vector<Case> random = RandomCases();
  cases.insert(cases.end(), random.begin(), random.end());
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(run.out.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), cases.size() + 1) << "lines sent";

  const unsigned long longs = std::strtoul(lines[0].c_str(), nullptr, 16);
  EXPECT_LE(longs, 496u);
  EXPECT_NE(ReadSourceFile("machine/FLOAT.md").find(std::to_string(longs) + " cog longs"),
            std::string::npos)
      << "machine/FLOAT.md does not give the cog's size, " << longs << " cog longs";

  std::map<std::string, std::vector<unsigned long> > cycles;  // of each operation, as sent
  int wrong = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string& line = lines[i + 1];
    ASSERT_EQ(line.size(), 11u) << "line " << i + 1 << ": " << line;
    const uint32_t got =
        static_cast<uint32_t>(std::strtoul(line.substr(0, 8).c_str(), nullptr, 16));
    const uint32_t want = Expected(c);
    if (got != want && ++wrong <= 20) {
      ADD_FAILURE() << (i < table.size() ? "table case " : "random case ") << i << ": op $"
                    << std::hex << c.op << " a $" << c.a << " b $" << c.b << " gave $" << got
                    << ", the host $" << want;
    }
    const unsigned long took = std::strtoul(line.substr(8).c_str(), nullptr, 16);
    cycles[OpName(c.op)].push_back(took);
  }
  EXPECT_EQ(wrong, 0) << "results that differ from the host's";
  const char* show = std::getenv("VELTRIX_FLOAT_CYCLES");
  if (show != nullptr && std::string(show) == "1") {
    std::printf("float cog: %lu cog longs\n", longs);
    for (auto& [name, took] : cycles) {
      std::sort(took.begin(), took.end());
      std::printf("%-9s %5lu .. %5lu cycles, median %lu\n", name.c_str(), took.front(), took.back(),
                  took[took.size() / 2]);
    }
  }
#endif
}

}  // namespace
}  // namespace veltrix::test

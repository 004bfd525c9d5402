// c_machine_model_test.cpp - C programs compiled by LCC, assembled by veltrix-as and run on a
// model of the C machine written from the encoding of machine/README.md. Each prints, through
// __putc, what the same program prints when the host compiler builds it with 32-bit semantics,
// and returns the same value: the encoding, the assembler and the README agree.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "as_support.h"
#include "host/line_reader.h"
#include "test_support.h"
#include "tool_support.h"
#include "veltrix/listing/source_listing.h"

namespace veltrix {
namespace {

// The model's hub memory holds the image from 0x1000, then the heap, then the stack, which may
// fill 0x7000 to 0x7FFF from the top down. Addresses in the image count from its first byte, so
// kBase is added wherever one becomes a hub address. As kBase is not zero, a forgotten addition
// reads the wrong memory instead of passing by luck.
constexpr uint32_t kBase = 0x1000;      // hub address of the image
constexpr uint32_t kStackTop = 0x8000;  // the stack grows down from here
constexpr uint32_t kStackBytes = 0x1000;
// A program that never exits ends here with "<time limit>", which the host's output can't match.
constexpr int64_t kStepLimit = 100'000'000;

// The machine of machine/README.md on hub memory with the image at kBase. Returns what the
// program sent, followed by "<exit V>" with main's value, or by "<crash C at A>".
std::string RunMachine(const std::vector<uint8_t>& image) {
  std::vector<uint8_t> hub(0x10000, 0);
  std::copy(image.begin(), image.end(), hub.begin() + kBase);
  // The heap starts at the first multiple of 4 behind the image: 5 bytes end at 0x1005, so the
  // heap begins at 0x1008.
  const uint32_t heap = (kBase + static_cast<uint32_t>(image.size()) + 3) & ~3u;
  const uint32_t limit = kStackTop - kStackBytes;
  // Little-endian at any alignment: the loop starts with the highest byte, so 34 12 reads as
  // 0x1234. Addresses wrap at 64 KB.
  auto rd = [&](uint32_t a, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | hub[(a + i) & 0xFFFF];
    return v;
  };
  auto wr = [&](uint32_t a, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) hub[(a + i) & 0xFFFF] = static_cast<uint8_t>(v >> (8 * i));
  };
  uint32_t pc = kBase, sp = kStackTop, fp = kStackTop, ap = kStackTop;
  std::string out;
  // push only notes the overflow; the loop reports it before the next opcode, with that opcode's
  // address. After a call this is the callee's first opcode.
  bool overflow = false;
  auto push = [&](uint32_t v) {
    sp -= 4;
    if (sp < limit) overflow = true;
    wr(sp, v, 4);
  };
  auto pop = [&] {
    const uint32_t v = rd(sp, 4);
    sp += 4;
    return v;
  };
  auto fetch = [&](int n) {
    const uint32_t v = rd(pc, n);
    pc += n;
    return v;
  };
  // Moves the field's sign bit to bit 31 and shifts back arithmetically: 0x80 with 8 bits becomes
  // 0xFFFFFF80.
  auto sext = [](uint32_t v, int bits) {
    return static_cast<uint32_t>(static_cast<int32_t>(v << (32 - bits)) >> (32 - bits));
  };
  auto crash = [&](int cause, uint32_t at) {
    return out + "<crash " + std::to_string(cause) + " at " + std::to_string(at - kBase) + ">";
  };
  for (int64_t step = 0; step < kStepLimit; ++step) {
    if (overflow) return crash(2, pc);
    // Kept because fetch moves pc past the operands, while a crash names the opcode itself.
    const uint32_t at = pc;
    const uint32_t op = fetch(1);
    if (op < 0x40) {
      push(op);
      continue;
    }
    // The short forms hold a word's slot in the opcode: 0x42 pushes fp + 8, and 0xA1 below pops
    // into fp + 4.
    if (op < 0x80) {
      push(fp + 4 * (op - 0x40));
      continue;
    }
    if (op < 0xA0) {
      push(ap + 4 * (op - 0x80));
      continue;
    }
    if (op < 0xC0) {
      wr(fp + 4 * (op - 0xA0), pop(), 4);
      continue;
    }
    if (op >= 0xCE && op <= 0xDA) {
      // The right operand was pushed last, so it comes off first.
      const uint32_t r = pop(), l = pop();
      const auto sl = static_cast<int32_t>(l), sr = static_cast<int32_t>(r);
      // Must come before the switch, where a zero divisor would be undefined behaviour in the
      // host's own division.
      if ((op >= 0xD1 && op <= 0xD4) && r == 0) return crash(3, at);
      uint32_t v = 0;
      switch (op) {
        case 0xCE:
          v = l + r;
          break;
        case 0xCF:
          v = l - r;
          break;
        case 0xD0:
          v = l * r;
          break;
        case 0xD1:
          // INT32_MIN / -1 overflows in C++, so the wrapped quotient, which is l itself, is given
          // directly; the remainder by -1 is 0 for the same reason.
          v = sl == INT32_MIN && sr == -1 ? l : static_cast<uint32_t>(sl / sr);
          break;
        case 0xD2:
          v = l / r;
          break;
        case 0xD3:
          v = sr == -1 ? 0 : static_cast<uint32_t>(sl % sr);
          break;
        case 0xD4:
          v = l % r;
          break;
        case 0xD5:
          // Only the low five bits of a count matter: a shift by 33 shifts by 1.
          v = l << (r & 31);
          break;
        case 0xD6:
          v = static_cast<uint32_t>(sl >> (r & 31));
          break;
        case 0xD7:
          v = l >> (r & 31);
          break;
        case 0xD8:
          v = l & r;
          break;
        case 0xD9:
          v = l | r;
          break;
        case 0xDA:
          v = l ^ r;
          break;
      }
      push(v);
      continue;
    }
    if (op >= 0xDD && op <= 0xE6) {
      // Fetched even when the branch is not taken, so that pc passes the operand.
      const uint32_t target = kBase + fetch(2);
      const uint32_t r = pop(), l = pop();
      const auto sl = static_cast<int32_t>(l), sr = static_cast<int32_t>(r);
      // In opcode order: equality, four signed tests, four unsigned ones. For l = -1 and r = 1,
      // 0xDF (signed less) branches but 0xE3 (unsigned less) does not.
      const bool taken[] = {l == r, l != r, sl<sr, sl <= sr, sl> sr, sl >= sr, l<r, l <= r, l> r,
                            l >= r};
      if (taken[op - 0xDD]) pc = target;
      continue;
    }
    switch (op) {
      case 0xC0:
        push(sext(fetch(1), 8));
        break;
      case 0xC1:
        push(sext(fetch(2), 16));
        break;
      case 0xC2:
        push(fetch(4));
        break;
      case 0xC3:
        push(fp + fetch(2));
        break;
      case 0xC4:
        push(ap + fetch(2));
        break;
      case 0xC5:
        push(kBase + fetch(2));
        break;
      case 0xC6:
        // The order of the two arguments doesn't matter: fetch changes only pc, pop only sp.
        wr(fp + fetch(2), pop(), 4);
        break;
      case 0xC7:
        push(rd(pop(), 4));
        break;
      case 0xC8:
        push(rd(pop(), 2));
        break;
      case 0xC9:
        push(rd(pop(), 1));
        break;
      case 0xCA:
      case 0xCB:
      case 0xCC: {
        // The value lies on top of the address.
        const uint32_t v = pop(), a = pop();
        wr(a, v, op == 0xCA ? 4 : op == 0xCB ? 2 : 1);
        break;
      }
      case 0xCD: {
        const uint32_t n = fetch(2), src = pop(), dst = pop();
        for (uint32_t i = 0; i < n; ++i) hub[(dst + i) & 0xFFFF] = hub[(src + i) & 0xFFFF];
        break;
      }
      case 0xDB:
        push(~pop());
        break;
      case 0xDC:
        push(0u - pop());
        break;
      case 0xE7:
        pc = kBase + fetch(2);
        break;
      case 0xE8:
        pc = pop();
        break;
      case 0xE9:
      case 0xEA: {
        // The target comes first: a direct call's operand must be passed before pc is saved as the
        // return address, and an indirect target lies on top of the stack.
        const uint32_t target = op == 0xE9 ? kBase + fetch(2) : pop();
        push(pc);
        push(ap);
        // The caller's fp becomes the callee's argument base, so only the old ap needs saving; the
        // return takes fp back from ap.
        ap = fp;
        pc = target;
        break;
      }
      case 0xEB:
      case 0xEC: {
        const uint32_t n = fetch(2);
        // The result is popped before sp moves. 0xEC supplies 0 instead, so either return leaves
        // one word for the caller.
        const uint32_t v = op == 0xEB ? pop() : 0;
        // Undoes 0xED and then the call, in reverse: n must equal the size that 0xED took, or sp
        // misses the saved ap and pc. fp is restored before ap is overwritten.
        sp = fp + n;
        fp = ap;
        ap = pop();
        pc = pop();
        push(v);
        break;
      }
      case 0xED:
        sp -= fetch(2);
        fp = sp;
        // Checked at once, unlike a push, so the crash names this opcode.
        if (sp < limit) return crash(2, at);
        break;
      case 0xEE:
        pop();
        break;
      case 0xEF:
        push(sext(pop(), 8));
        break;
      case 0xF0:
        push(sext(pop(), 16));
        break;
      case 0xF1:
        push(pop() & 0xFF);
        break;
      case 0xF2:
        push(pop() & 0xFFFF);
        break;
      case 0xF3: {
        // The table is a 16-bit count, then 16-bit image offsets of words that hold image
        // addresses. Each word gets kBase added: 0x0024 becomes 0x1024.
        const uint32_t table = kBase + fetch(2);
        const uint32_t count = rd(table, 2);
        for (uint32_t i = 0; i < count; ++i) {
          const uint32_t a = kBase + rd(table + 2 + 2 * i, 2);
          wr(a, rd(a, 4) + kBase, 4);
        }
        // With the count cleared, running the opcode again relocates nothing twice.
        wr(table, 0, 2);
        break;
      }
      case 0xF4:
        return out + "<exit " + std::to_string(static_cast<int32_t>(pop())) + ">";
      case 0xF5:
        out += static_cast<char>(pop() & 0xFF);
        break;
      case 0xF6:
        push(heap);
        break;
      case 0xF7:
        push(limit);
        break;
      default:
        return crash(1, at);
    }
  }
  return out + "<time limit>";
}

class CMachineModel : public ::testing::TestWithParam<const char*> {};

TEST_P(CMachineModel, RunsAsTheHostCompilerRunsIt) {
  VELTRIX_NEED_TOOL(q3cpp, "q3cpp");
  VELTRIX_NEED_TOOL(q3rcc, "q3rcc");
  VELTRIX_NEED_TOOL(gcc, "gcc");
  const std::string name = GetParam();
  const std::string fixtures = std::string(VELTRIX_SOURCE_DIR) + "/tests/fixtures/as";
  const std::string source = fixtures + "/" + name + ".c";
  test::TempDir dir;
  // The host's build: main renamed, __putc is putchar, and the value printed as the model does.
  dir.Write(
      "shim.c",
      "#undef main\n#include <stdio.h>\nint test_main(void);\nvoid __putc(int c) { putchar(c); }\n"
      "int main(void) { int v = test_main(); printf(\"<exit %d>\", v); return 0; }\n");
  // The flags fix what C leaves to the compiler: 32-bit longs and pointers, signed plain char, and
  // overflow that wraps as the model's uint32_t does.
  const test::RunResult host_build =
      test::RunProgram(dir.path(), gcc,
                       {"-m32", "-fsigned-char", "-fwrapv", "-O0", "-w", "-Dmain=test_main", "-o",
                        "host", source, "shim.c"});
  if (host_build.status != 0) GTEST_SKIP() << "gcc -m32 does not build here: " << host_build.err;
  const test::RunResult host = test::RunProgram(dir.path(), NameOfPath(dir.PathOf("host")), {});
  ASSERT_EQ(host.status, 0);
  // LCC, then the assembler and veltrix's own reading of the listing.
  const test::RunResult cpp =
      test::RunProgram(dir.path(), q3cpp, {"-D__LCC__", source, name + ".i"});
  ASSERT_EQ(cpp.status, 0) << cpp.err;
  const test::RunResult rcc = test::RunProgram(
      dir.path(), q3rcc, {"-target=bytecode", "-little_endian=1", name + ".i", name + ".asm"});
  ASSERT_EQ(rcc.status, 0) << rcc.err;
  as::Program program;
  Error err;
  ASSERT_TRUE(test::AssembleTexts({{name + ".asm", dir.Read(name + ".asm")}}, {}, &program, &err))
      << err.file << ":" << err.line << ": " << err.text;
  // The image is taken from the listing's text as veltrix reads it back, not from the assembler's
  // own data, so an error in either the writing or the reading shows up here.
  test::ContextFixture f;
  const std::string listing = test::ListingText(program);
  LineReader reader(listing);
  ReadSourceListing(f.ctx, reader);
  EXPECT_EQ(RunMachine(test::ListingImageBytes(f.ctx.Listing)), host.out);
}

INSTANTIATE_TEST_SUITE_P(Programs, CMachineModel, ::testing::Values("arith", "calls", "data"));

}  // namespace
}  // namespace veltrix

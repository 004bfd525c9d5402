// example_machine_test.cpp - the example machine as examples/hello/README.md documents it,
// run on the bytecode of two listings: hello.Lst of the example and countdown.Lst, written from
// that documentation alone. Each must return what its C program returns, so the documentation
// and the listings agree.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace veltrix {
namespace {

// Turns the hex text of a listing into a 64 KB memory image and interprets its bytecode until the
// program ends or fails. LoadImage places the bytes at kBase and RunMachine executes them,
// returning the result as text so that a number and "crashed" can be compared alike. Code
// addresses inside the bytecode count from the start of the image, so kBase is added when they are
// used, while the stack, pc and fp hold full hub addresses.
constexpr uint32_t kBase = 0x1000;      // hub address of the image
constexpr uint32_t kStackTop = 0x9000;  // the stack grows down from here
constexpr uint32_t kStackLongs = 64;

// Accepts capitals only. The -1 for anything else also serves LoadImage as the sign that a line
// has no address or that the address has ended.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The hub memory with the image of the listing's code lines at kBase.
std::vector<uint8_t> LoadImage(std::string_view listing) {
  std::vector<uint8_t> hub(0x10000, 0);
  while (!listing.empty()) {
    // Without a final newline, end is npos: the rest becomes the last line and the listing is
    // emptied, so the loop still ends.
    size_t end = listing.find('\n');
    std::string_view line = listing.substr(0, end);
    listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
    if (line.substr(0, 32).find(" END") == 31) break;
    if (line.empty() || HexDigit(line[0]) < 0) continue;
    uint32_t address = 0;
    for (size_t i = 0; i < line.size() && HexDigit(line[i]) >= 0; ++i) {
      address = address * 16 + HexDigit(line[i]);
    }
    // Byte pairs start at column 8, three columns apart; a blank where a pair would begin ends
    // them.
    for (size_t at = 8; at + 1 < line.size() && at < 24 && line[at] != ' '; at += 3) {
      hub[kBase + address++] =
          static_cast<uint8_t>(HexDigit(line[at]) * 16 + HexDigit(line[at + 1]));
    }
  }
  return hub;
}

// Runs the machine from image address 0; main's value, or "crashed".
std::string RunMachine(std::vector<uint8_t> hub) {
  auto rd = [&](uint32_t a) {
    return static_cast<int32_t>(hub[a] | hub[a + 1] << 8 | hub[a + 2] << 16 |
                                static_cast<uint32_t>(hub[a + 3]) << 24);
  };
  auto wr = [&](uint32_t a, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) hub[a + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  uint32_t pc = kBase, sp = kStackTop, fp = kStackTop;
  // 64 longs are 256 bytes, so the lowest permitted sp is 0x8F00.
  const uint32_t limit = kStackTop - 4 * kStackLongs;
  bool crashed = false;
  auto push = [&](int32_t v) {
    sp -= 4;
    if (sp < limit) crashed = true;
    wr(sp, static_cast<uint32_t>(v), 4);
  };
  auto pop = [&] {
    int32_t v = rd(sp);
    sp += 4;
    return v;
  };
  auto byte = [&] { return static_cast<uint32_t>(hub[pc++]); };
  auto word = [&] {
    // Read in its own statement because C++ does not fix which operand of | is evaluated first,
    // and the low byte must come first.
    uint32_t low = byte();
    return low | byte() << 8;
  };
  // The step limit turns an endless loop into "crashed" instead of a hanging test.
  for (int steps = 0; steps < 100000 && !crashed; ++steps) {
    uint32_t op = byte();
    int32_t right, left;
    uint32_t w;
    if (op >= 0x90 && op < 0xC0) {
      // The value is in the opcode itself: 0x95 pushes 5.
      push(static_cast<int32_t>(op - 0x90));
      continue;
    }
    switch (op) {
      case 0xC0:
        push(static_cast<int16_t>(word()));
        break;
      case 0xC1:
        push(static_cast<int32_t>(kBase + word()));
        break;
      case 0xC2:
        push(static_cast<int32_t>(fp + byte()));
        break;
      case 0xC3:
        push(static_cast<int32_t>(fp - byte()));
        break;
      case 0xC4:
        push(rd(static_cast<uint32_t>(pop())));
        break;
      case 0xC5:
        push(static_cast<int8_t>(hub[static_cast<uint32_t>(pop())]));
        break;
      case 0xC6:
        right = pop();
        wr(static_cast<uint32_t>(pop()), static_cast<uint32_t>(right), 4);
        break;
      case 0xC7:
        right = pop();
        wr(static_cast<uint32_t>(pop()), static_cast<uint32_t>(right), 2);
        break;
      case 0xC8:
        right = pop();
        left = pop();
        push(left + right);
        break;
      case 0xC9:
        right = pop();
        left = pop();
        push(left - right);
        break;
      case 0xCA:
        w = word();
        right = pop();
        left = pop();
        if (left != right) pc = kBase + w;
        break;
      case 0xCB:
        pc = kBase + word();
        break;
      // The target is read before pc is pushed, so the saved pc is that of the next instruction.
      // Afterwards fp points at the old fp, with the return address at fp + 4 and the arguments
      // from fp + 8.
      case 0xCC:
        w = word();
        push(static_cast<int32_t>(pc));
        push(static_cast<int32_t>(fp));
        fp = sp;
        pc = kBase + w;
        break;
      case 0xCD:
        sp -= byte();
        crashed = sp < limit;
        break;
      case 0xCE: {
        uint32_t drop = byte();
        // The value is taken before sp moves back to fp, which discards the locals. With two
        // arguments, drop is 8, and the value replaces both.
        int32_t value = pop();
        sp = fp;
        fp = static_cast<uint32_t>(pop());
        pc = static_cast<uint32_t>(pop());
        sp += drop;
        push(value);
        break;
      }
      case 0xCF:
        return std::to_string(pop());
      default:
        crashed = true;
    }
  }
  return "crashed";
}

TEST(ExampleMachine, ListingsReturnWhatTheirProgramsReturn) {
  EXPECT_EQ(RunMachine(LoadImage(test::ReadSourceFile("examples/hello/hello.Lst"))), "533");
  EXPECT_EQ(
      RunMachine(LoadImage(test::ReadSourceFile("tests/golden/countdown/input/countdown.Lst"))),
      "4");
}

}  // namespace
}  // namespace veltrix

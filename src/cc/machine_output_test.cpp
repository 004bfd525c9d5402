// machine_output_test.cpp - the machine's serial stream split into the program's bytes and its
// end.

#include "cc/machine_output.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

using namespace std::string_literals;

TEST(DecodeMachineOutput, SplitsOutputFromTheEnd) {
  struct Case {
    std::string stream;
    std::string output;
    MachineEnd::Kind kind;
    int32_t status;
    int cause;
    uint32_t address;
  };
  const Case cases[] = {
      {"hi\n\xFF\x00\x2A\x00\x00\x00"s, "hi\n", MachineEnd::Kind::kExit, 42, 0, 0},
      // A negative status comes in its four bytes.
      {"\xFF\x00\xFF\xFF\xFF\xFF"s, "", MachineEnd::Kind::kExit, -1, 0, 0},
      // $FF $FF is the program's own byte $FF, also right before the end.
      {"a\xFF\xFF\xFF\xFF"
       "b\xFF\x00\x01\x02\x03\x04"s,
       "a\xFF\xFF"
       "b",
       MachineEnd::Kind::kExit, 0x04030201, 0, 0},
      {"x\xFF\x01\x03\x34\x12"s, "x", MachineEnd::Kind::kFault, 0, 3, 0x1234},
      // Bytes after the end are not the program's.
      {"\xFF\x00\x00\x00\x00\x00junk"s, "", MachineEnd::Kind::kExit, 0, 0, 0},
      {"no end"s, "no end", MachineEnd::Kind::kNone, 0, 0, 0},
      {"cut\xFF"s, "cut", MachineEnd::Kind::kBroken, 0, 0, 0},
      {"cut\xFF\x00\x01\x02"s, "cut", MachineEnd::Kind::kBroken, 0, 0, 0},
      {"cut\xFF\x01\x01"s, "cut", MachineEnd::Kind::kBroken, 0, 0, 0},
      {"odd\xFF\x07"s, "odd", MachineEnd::Kind::kBroken, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stream of " + std::to_string(c.stream.size()) + " bytes: " + c.output);
    std::string output;
    const MachineEnd end = DecodeMachineOutput(c.stream, &output);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(end.kind, c.kind);
    EXPECT_EQ(end.status, c.status);
    EXPECT_EQ(end.cause, c.cause);
    EXPECT_EQ(end.address, c.address);
  }
}

// $FF and $1D travel as $FF and the byte ^ $FF; $FF $FF ends the input.
TEST(EncodeMachineInput, EscapesTheTwoBytesAndMarksTheEnd) {
  EXPECT_EQ(EncodeMachineInput(""), "\xFF\xFF");
  EXPECT_EQ(EncodeMachineInput("ab\n"), "ab\n\xFF\xFF");
  EXPECT_EQ(EncodeMachineInput(std::string("\xFF\x1D\0\xFE", 4)),
            std::string("\xFF\x00\xFF\xE2\0\xFE\xFF\xFF", 8));
}

TEST(FaultText, NamesEachCause) {
  EXPECT_EQ(FaultText(1), "an opcode without a routine");
  EXPECT_EQ(FaultText(2), "stack overflow");
  EXPECT_EQ(FaultText(3), "division by zero");
  EXPECT_EQ(FaultText(9), "fault 9");
}

}  // namespace
}  // namespace veltrix

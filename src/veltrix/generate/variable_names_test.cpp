// variable_names_test.cpp - the variable names table.

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "veltrix/generate/generators.h"

namespace veltrix {
namespace {
using test::CrLf;
using test::Sp;
using test::TextContext;

void AddVariable(RunContext& ctx, std::string_view label, int32_t address, int32_t size) {
  CodeLine line;
  line.label = ctx.Texts.Add(label);
  line.address = address;
  line.size = size;
  ctx.CodeLines.push_back(line);
}

TEST(WriteVariableNames, WritesSizeAddressHighByteFirstAndName) {
  TextContext fixture;
  RunContext& ctx = fixture.ctx;
  AddVariable(ctx, "a", 255, 1);
  AddVariable(ctx, "count", 256, 2);
  AddVariable(ctx, "big", 65536, 4);  // only the low 16 bits appear
  AddVariable(ctx, "total", 288, 4);
  AddVariable(ctx, "total", 0x1234, 2);  // a label twice gives two entries
  AddVariable(ctx, "wrapped", -1, 1);    // FFFFFFFF in the listing
  ProgramWriter out;
  WriteVariableNames(ctx, out);
  const std::string byte = "byte" + Sp(4);
  EXPECT_EQ(out.text(), CrLf({
                            "VarNames" + Sp(8) + byte + "1, $00, $FF, \"a\", 0",
                            Sp(16) + byte + "2, $01, $00, \"count\", 0",
                            Sp(16) + byte + "4, $00, $00, \"big\", 0",
                            Sp(16) + byte + "4, $01, $20, \"total\", 0",
                            Sp(16) + byte + "2, $12, $34, \"total\", 0",
                            Sp(16) + byte + "1, $FF, $FF, \"wrapped\", 0",
                            Sp(16) + byte + "0",
                        }));
  EXPECT_FALSE(out.BlankPending());
}

TEST(WriteVariableNames, WithoutVariablesWritesTheEndLineEachCall) {
  TextContext fixture;
  ProgramWriter out;
  WriteVariableNames(fixture.ctx, out);
  WriteVariableNames(fixture.ctx, out);
  EXPECT_EQ(out.text(), CrLf({"VarNames        byte    0", "VarNames        byte    0"}));
}

}  // namespace
}  // namespace veltrix

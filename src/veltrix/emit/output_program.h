// output_program.h - writes the output program: kept lines and instructions in kernel order.

#pragma once

#include <string>

#include "base/error.h"
#include "host/line_writer.h"
#include "veltrix/program_writer.h"
#include "veltrix/run_context.h"

namespace veltrix {

// Note [blank line rule]
// An empty line is only ever written when the last line written was not empty.
// ProgramWriter::EndBlankLine asks LineWriter::BlankPending(), which tells which it was; every
// writer of the output program writes its empty lines through it.

// Writes SourceName + ".Spin" atomically, or with ctx.FinishedProgram leaves the file there,
// finished, to be put in place. False, with "Cannot write " + name in *err, when the file
// cannot be created or written; an existing file then keeps its content.
bool WriteOutputProgram(RunContext& ctx, Error* err);

// The whole program into out: the empty first line, the merge, a label still waiting at the
// end, the closing empty line.
void WriteProgramLines(RunContext& ctx, LineWriter& out);

// Writes KeptLines[index] under the blank-line rule.
void WriteKeptLine(RunContext& ctx, ProgramWriter& out, size_t index);

}  // namespace veltrix

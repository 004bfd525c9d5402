// generators.h - the generated blocks that INSERT lines of the kernel template ask for.
//
// Each generator writes whole lines at the end of the output program. The LineWriter keeps
// BlankPending: after a generator that wrote lines it tells whether the last was empty, and
// a generator that writes nothing leaves it as it was. A generator reads the run; only the
// bytecode image (which marks the opcodes it uses) and the clock block (which appends a
// board's options) change it.

#pragma once

#include <string_view>

#include "veltrix/program_writer.h"
#include "veltrix/run_context.h"

namespace veltrix {

// INSERT HEADER: a box of stars around SourceName + ".Spin".
void WriteHeaderBox(const RunContext& ctx, ProgramWriter& out);
// INSERT COGDEBUG: the object line of the newest Korvel_CogDebug file; nothing without one.
void WriteDebuggerObject(const RunContext& ctx, ProgramWriter& out);

// INSERT BYTECODEVERSION: "  return String( "..." )" with the version of the first version
// line of the source listing; nothing when there is none.
void WriteBytecodeVersion(const RunContext& ctx, ProgramWriter& out);
// INSERT SOURCEFILE: "  return String( "..." )" with SourceName + ".c".
void WriteSourceFileName(const RunContext& ctx, ProgramWriter& out);

// INSERT OPCVALUES: one "VAL_" constant per named opcode from $90 on.
void WriteOpcodeValues(const RunContext& ctx, ProgramWriter& out);
// INSERT OPCTABLE: the dispatch table, one jmp per opcode number from $C0 to MaxOpcode.
void WriteOpcodeTable(const RunContext& ctx, ProgramWriter& out);
// Starts the check for routines without a label, once the listing is read and before the
// template is: the names of the jump table, from $C0 to MaxOpcode, are what labels count for.
void StartRoutineCheck(RunContext& ctx);
// Takes in a template entry as it is made, with its operands: a label that names a routine of
// the jump table (Spin's labels are the same in any letter case), or the table's INSERT.
void NoteRoutine(RunContext& ctx, const Instruction& ins, std::string_view operands);
// Warns at the listing's opcode line of each named number of the jump table whose routine
// label the template lacks ("No routine ADDI4 for opcode $C8"), when the template inserts the
// table: the Spin compilers would only point at its INSERT line. Called once the template is
// read, before the image marks the used names.
void ReportMissingRoutines(const RunContext& ctx);
// INSERT OPCNAMES: the opcode name table from $C0 on and its end line.
void WriteOpcodeNames(const RunContext& ctx, ProgramWriter& out);

// INSERT LCCCODE: the bytecode image from the source listing. Marks every opcode that the
// image uses in OpcodeNames, so tables written later show "*" (UsedUnnamed keeps those that
// had no name), and reports missing and unused opcodes from $C0 on.
void WriteBytecodeImage(RunContext& ctx, ProgramWriter& out);

// INSERT VARNAMES: the variable names table from CodeLines.
void WriteVariableNames(const RunContext& ctx, ProgramWriter& out);

// INSERT CLKMODE: _CLKMODE and _XINFREQ from the options; a board preset appends its
// entries to Options.
void WriteClockSettings(RunContext& ctx, ProgramWriter& out);
// INSERT TVPIN: the fixed TV_PIN constant.
void WriteTvPin(const RunContext& ctx, ProgramWriter& out);

// INSERT METHODS: with OBJECT, one Spin method head per C function, from the compiler's
// symbolic file.
void WriteMethodWrappers(const RunContext& ctx, ProgramWriter& out);

}  // namespace veltrix

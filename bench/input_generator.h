// input_generator.h - large, realistic inputs for measurements: a source listing and a kernel
// template of any size, the same bytes for the same size and seed on every machine.

#pragma once

#include <cstdint>
#include <string>

namespace veltrix::bench {

// A source listing with code_lines code lines (lines with an address in column 1): heading,
// FLG, VER and OPC lines, then instruction lines of one to five bytes, label lines, labelled
// and unlabelled BYTE, WORD and LONG data, source comments in between, an END line and a
// symbol table behind it. Addresses follow on from the bytes; WORD and LONG data are aligned
// in the 64 KiB address space, which leaves gaps for the filler. Lines end with CR LF.
std::string GenerateListing(int64_t code_lines, uint64_t seed = 1);

// A kernel template of exactly lines lines (at least 120) for that listing: CON, VAR, PUB and
// PRI sections, DAT sections of assembly with labels, local labels, conditions, effects,
// comments and relative jumps, about one directive line in twenty (nested IF/IFN/OR/ELSE/END,
// SELECT/CASE, DEFINE/FINISH, REMOVE, SET), and INSERT blocks for HEADER, CLKMODE, OPCVALUES,
// BYTECODEVERSION, SOURCEFILE, OPCTABLE, OPCNAMES, VARNAMES and LCCCODE. Lines end with CR LF.
std::string GenerateKernel(int64_t lines, uint64_t seed = 1);

// The options the inputs are meant to be built with: a board preset and clock settings, so
// a run prints no default messages.
inline constexpr const char* kBenchOptions = "/SPIN/HYDRA/XTAL1/PLL16X/80MHZ";

}  // namespace veltrix::bench

// unit.h - one input file of LCC's bytecode text, read into the statements of the listing.

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace veltrix::as {

// The four segments of LCC's text, in the order the image lays them out.
enum class Segment { kCode, kLit, kData, kBss };
constexpr int kSegmentCount = 4;

// Where a statement came from: the line of the input file and, once LCC's `file` and `line`
// directives have named one, the C line.
struct Place {
  int32_t line = 0;     // line of the input file
  int32_t c_file = -1;  // index into Unit::c_files, -1 for none
  int32_t c_line = 0;
};

// A symbol's value to be put into the bytes of a statement once the layout is known.
struct Fixup {
  enum class Kind {
    kWord,     // two bytes, low first: the image address of symbol + addend
    kAddress,  // four bytes, low first: the same, which the start-up code relocates
  };
  Kind kind = Kind::kWord;
  size_t at = 0;       // offset of the first byte in the statement's bytes
  std::string symbol;  // as written in the unit
  int64_t addend = 0;
};

// One statement of the listing: an instruction, data, an alignment, a label or a comment.
struct Statement {
  enum class Kind {
    kCode,     // an instruction (possibly of no bytes, such as a conversion that makes none)
    kData,     // data of one item size
    kAlign,    // the next statement's address is a multiple of align
    kLabel,    // defines label at the address of the next statement
    kComment,  // a C line, with -g
  };
  Kind kind = Kind::kCode;
  std::string label;     // kLabel: the symbol it defines
  std::string mnemonic;  // kCode: LCC's operator; kData: "BYTE", "WORD" or "LONG"
  std::string operand;   // kCode, kData: the operand text; kComment: the C text
  std::vector<uint8_t> bytes;
  std::vector<Fixup> fixups;
  int align = 1;      // kAlign
  int item_size = 1;  // kData: 1, 2 or 4
  Place place;
  uint32_t address = 0;  // image address, once laid out (kAlign: before the alignment)
};

// A symbol a unit defines.
struct Definition {
  Segment segment = Segment::kCode;
  size_t statement = 0;  // index of its kLabel statement in the segment
  bool exported = false;
  Place place;
  bool is_function = false;
};

// One input file, read.
struct Unit {
  std::string file;  // the input file's name as given
  bool library = false;
  std::vector<std::string> c_files;  // names from `file` directives
  std::vector<Statement> segments[kSegmentCount];
  std::map<std::string, Definition> definitions;  // every symbol the unit defines
  std::vector<std::string> exports;               // `export` names, in order
  // The symbols the unit's fixups name that it does not define itself, each with the place of
  // its first use.
  std::map<std::string, Place> references;
  bool uses_floats = false;  // an operator of a float type (F) is in its code
};

}  // namespace veltrix::as

namespace veltrix::as {

// name between single quotes, for messages.
std::string Quoted(std::string_view name);

// Fills *err with text at place: at the C line when the place has one (the line the user
// wrote), with the input file's line in parentheses after the text; else at the input file's
// line.
void ErrorAt(const Unit& unit, const Place& place, std::string text, Error* err);

}  // namespace veltrix::as

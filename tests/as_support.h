// as_support.h - reads LCC text from strings and links it, for the assembler's tests.

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "as/link/link.h"
#include "as/listing/listing_writer.h"
#include "as/parse/lcc_reader.h"
#include "base/error.h"
#include "base/numbers.h"
#include "host/line_reader.h"
#include "host/line_writer.h"
#include "veltrix/listing/listing_image.h"

namespace veltrix::test {

// One input: a file name and its LCC text.
struct AsFile {
  std::string name;
  std::string text;
};

// Reads text as the file name; false with *err as ReadUnit gives it.
inline bool ReadAsText(const AsFile& file, bool library, bool debug, as::Unit* unit, Error* err) {
  LineReader lines(file.text);
  return as::ReadUnit(file.name, lines, {debug, library}, unit, err);
}

// Reads and links the files and library files; false with *err from the first step that fails.
inline bool AssembleTexts(const std::vector<AsFile>& files, const std::vector<AsFile>& libraries,
                          as::Program* program, Error* err, bool debug = false) {
  std::vector<as::Unit> inputs(files.size());
  std::vector<as::Unit> libs(libraries.size());
  for (size_t i = 0; i < files.size(); ++i) {
    if (!ReadAsText(files[i], false, debug, &inputs[i], err)) return false;
  }
  for (size_t i = 0; i < libraries.size(); ++i) {
    if (!ReadAsText(libraries[i], true, debug, &libs[i], err)) return false;
  }
  return as::LinkProgram(std::move(inputs), std::move(libs), program, err);
}

// The listing of a linked program as text, lines ended by CR LF.
inline std::string ListingText(const as::Program& program, const std::string& name = "t.Lst") {
  LineWriter out;
  as::WriteListing(program, name, out);
  return out.text();
}

// The image bytes of a linked program, from its statements' addresses.
inline std::vector<uint8_t> ProgramImage(const as::Program& program) {
  std::vector<uint8_t> image(program.size, 0);
  for (const as::Unit& u : program.units) {
    for (const auto& list : u.segments) {
      for (const as::Statement& st : list) {
        if (st.kind == as::Statement::Kind::kAlign) continue;
        for (size_t i = 0; i < st.bytes.size(); ++i) image[st.address + i] = st.bytes[i];
      }
    }
  }
  return image;
}

// The address of a symbol in the symbol table; -1 when it has none.
inline int64_t SymbolAddress(const as::Program& program, const std::string& name) {
  for (const as::Symbol& s : program.symbols) {
    if (s.name == name) return s.address;
  }
  return -1;
}

// The image bytes as veltrix's listing reader keeps them: every code line at its address, the
// gaps zero.
inline std::vector<uint8_t> ListingImageBytes(const ListingImage& image) {
  std::vector<uint8_t> bytes;
  int32_t pc = 0;
  for (size_t i = 0; i < image.Lines.size(); ++i) {
    ImageLineFields fields(image, i, pc);
    if (fields.address() > pc) bytes.resize(static_cast<size_t>(fields.address()), 0);
    pc = fields.address();
    for (size_t b = 0; b < fields.byte_count(); ++b) {
      bytes.resize(static_cast<size_t>(pc) + 1);
      bytes[static_cast<size_t>(pc++)] = static_cast<uint8_t>(HexValue(fields.byte_field(b)));
    }
  }
  return bytes;
}

}  // namespace veltrix::test

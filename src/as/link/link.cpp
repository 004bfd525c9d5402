// link.cpp - chooses the units of the program, lays them out and fills in their symbols.

#include "as/link/link.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "as/link/builtins.h"

namespace veltrix::as {
namespace {

// Where a global symbol is defined: the unit and its definition.
struct GlobalDefinition {
  size_t unit = 0;
  const Definition* definition = nullptr;
};

// The units taken so far and the globals they define.
struct Selection {
  std::vector<Unit> units;
  std::map<std::string, GlobalDefinition> globals;

  // Takes unit; false with *err when it defines a global that a unit taken before defines.
  bool Take(Unit unit, Error* err) {
    const size_t index = units.size();
    units.push_back(std::move(unit));
    const Unit& u = units.back();
    for (const auto& [name, definition] : u.definitions) {
      if (!definition.exported) continue;
      auto [it, fresh] = globals.try_emplace(name, GlobalDefinition{index, &definition});
      if (!fresh) {
        const Unit& first = units[it->second.unit];
        ErrorAt(u, definition.place,
                "symbol '" + name + "' is defined twice: also in " + first.file, err);
        return false;
      }
    }
    return true;
  }

  // The first use of a symbol that no unit taken so far defines: its unit and place.
  bool FirstUndefined(std::string* name, size_t* unit, Place* place) const {
    for (size_t i = 0; i < units.size(); ++i) {
      for (const auto& [symbol, where] : units[i].references) {
        if (globals.contains(symbol) || symbol == kRelocationSymbol) continue;
        *name = symbol;
        *unit = i;
        *place = where;
        return true;
      }
    }
    return false;
  }

  std::set<std::string> Undefined() const {
    std::set<std::string> names;
    for (const Unit& u : units) {
      for (const auto& [symbol, where] : u.references) {
        if (!globals.contains(symbol)) names.insert(symbol);
      }
    }
    return names;
  }
};

// See Note [library units].
bool TakeLibraries(Selection& sel, std::vector<Unit>& libraries, bool program_floats, Error* err) {
  // The first library unit that exports each name; a unit for float programs only counts
  // when the program has float operators.
  std::map<std::string, size_t> provider;
  for (size_t i = 0; i < libraries.size(); ++i) {
    if (!program_floats && libraries[i].definitions.contains(std::string(kFloatsOnlySymbol))) {
      continue;
    }
    for (const auto& [name, d] : libraries[i].definitions) {
      if (d.exported) provider.try_emplace(name, i);
    }
  }
  std::vector<bool> taken(libraries.size(), false);
  std::vector<std::string> wanted;
  for (const Unit& u : sel.units) {
    for (const auto& [name, place] : u.references) wanted.push_back(name);
  }
  while (!wanted.empty()) {
    const std::string name = std::move(wanted.back());
    wanted.pop_back();
    if (sel.globals.contains(name)) continue;
    auto it = provider.find(name);
    if (it == provider.end() || taken[it->second]) continue;
    taken[it->second] = true;
    Unit& unit = libraries[it->second];
    for (const auto& [symbol, place] : unit.references) wanted.push_back(symbol);
    if (!sel.Take(std::move(unit), err)) return false;
  }
  for (const std::string& name : sel.Undefined()) {
    if (IsBuiltin(name) && !sel.Take(BuiltinUnit(name), err)) return false;
  }
  return true;
}

// True when any statement of the units holds an address word, which start-up relocates.
bool HasAddressWords(const std::vector<Unit>& units) {
  for (const Unit& u : units) {
    for (const auto& list : u.segments) {
      for (const Statement& st : list) {
        for (const Fixup& f : st.fixups) {
          if (f.kind == Fixup::Kind::kAddress) return true;
        }
      }
    }
  }
  return false;
}

// Gives every statement its address: segment by segment, unit by unit.
void LayOut(Program* program) {
  uint32_t address = 0;
  for (int s = 0; s < kSegmentCount; ++s) {
    program->segment_start[s] = address;
    for (Unit& u : program->units) {
      for (Statement& st : u.segments[s]) {
        st.address = address;
        if (st.kind == Statement::Kind::kAlign) {
          const auto align = static_cast<uint32_t>(st.align);
          address = (address + align - 1) / align * align;
        }
        address += static_cast<uint32_t>(st.bytes.size());
      }
    }
  }
  program->segment_start[kSegmentCount] = address;
  program->size = address;
}

// The address of a label: the address of the statement it stands before.
uint32_t LabelAddress(const Unit& u, const Definition& d) {
  const std::vector<Statement>& list = u.segments[static_cast<int>(d.segment)];
  return list[d.statement].address;
}

// The kind of a symbol for the symbol table: code, or the item size of its data.
std::string SymbolKind(const Unit& u, const Definition& d) {
  if (d.segment == Segment::kCode) return "code";
  const std::vector<Statement>& list = u.segments[static_cast<int>(d.segment)];
  for (size_t i = d.statement; i < list.size(); ++i) {
    if (list[i].kind == Statement::Kind::kData) return list[i].mnemonic;
  }
  return "BYTE";
}

// Note [addresses beyond the image]
// LCC reaches a switch table through the table's address less four times the lowest case
// ("ADDRGP4 $66-4004"), which lands in the table only once the index is added, so a symbol's
// address plus its offset may lie outside the image. A word operand then holds that address
// modulo 65536: the hub's addresses are 16 bits wide and wrap, so the sum still reaches the
// table. An address word of the data holds all 32 bits, to which the start-up code adds the
// image's hub address.
void FillFixups(Program* program, const Selection& sel) {
  std::vector<uint32_t> relocations;
  for (Unit& u : program->units) {
    for (auto& list : u.segments) {
      for (Statement& st : list) {
        for (const Fixup& f : st.fixups) {
          uint32_t base = 0;
          auto local = u.definitions.find(f.symbol);
          if (local != u.definitions.end()) {
            base = LabelAddress(u, local->second);
          } else {
            const GlobalDefinition& g = sel.globals.at(f.symbol);
            base = LabelAddress(program->units[g.unit], *g.definition);
          }
          // See Note [addresses beyond the image].
          const auto value = static_cast<uint32_t>(int64_t{base} + f.addend);
          st.bytes[f.at] = static_cast<uint8_t>(value & 0xFF);
          st.bytes[f.at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
          if (f.kind == Fixup::Kind::kAddress) {
            st.bytes[f.at + 2] = static_cast<uint8_t>((value >> 16) & 0xFF);
            st.bytes[f.at + 3] = static_cast<uint8_t>(value >> 24);
            relocations.push_back(st.address + static_cast<uint32_t>(f.at));
          }
        }
      }
    }
  }
  if (relocations.empty()) return;
  // The table's entries follow its count, one word statement each.
  std::vector<Statement>& table = program->units.back().segments[static_cast<int>(Segment::kBss)];
  size_t entry = table.size() - relocations.size();
  for (uint32_t at : relocations) {
    Statement& st = table[entry++];
    st.bytes = {static_cast<uint8_t>(at & 0xFF), static_cast<uint8_t>(at >> 8)};
    st.operand = std::to_string(at);
  }
}

// The symbol table: every name but LCC's "$" labels, by name.
void CollectSymbols(Program* program) {
  for (const Unit& u : program->units) {
    for (const auto& [name, d] : u.definitions) {
      if (name.starts_with("$")) continue;
      program->symbols.push_back(
          {name, d.exported ? "" : u.file, LabelAddress(u, d), SymbolKind(u, d)});
    }
  }
  std::sort(program->symbols.begin(), program->symbols.end(), [](const Symbol& a, const Symbol& b) {
    return a.name != b.name ? a.name < b.name : a.unit_file < b.unit_file;
  });
}

std::string SizeText(uint32_t bytes) { return std::to_string(bytes) + " bytes"; }

}  // namespace

// Note [library units]
// A library unit is taken when it defines a symbol that the units taken so far use and no unit
// defines, as an archive's members are; each one taken can ask for more, whose symbols are
// looked up in turn, until no symbol is left to look up. A symbol still undefined then may be one
// of the machine's routines (IsBuiltin), which the assembler adds itself. Only what the program
// uses reaches its image. A library unit that defines kFloatsOnlySymbol serves only a program
// whose own code has float operators; for any other program a later unit that exports the
// same names is taken instead (the float formatting of printf and its stand-in without it).
bool LinkProgram(std::vector<Unit> inputs, std::vector<Unit> libraries, Program* program,
                 Error* err) {
  Selection sel;
  const bool relocates = HasAddressWords(inputs) || HasAddressWords(libraries);
  if (!sel.Take(StartupUnit({relocates}), err)) return false;
  for (Unit& u : inputs) {
    if (!sel.Take(std::move(u), err)) return false;
  }
  bool program_floats = false;
  for (const Unit& u : sel.units) program_floats = program_floats || u.uses_floats;
  if (!TakeLibraries(sel, libraries, program_floats, err)) return false;
  std::string name;
  size_t unit = 0;
  Place place;
  if (sel.FirstUndefined(&name, &unit, &place)) {
    const Unit& u = sel.units[unit];
    if (unit == 0) {
      *err = {"undefined symbol '" + name + "': the program has no function " + name, "", 0};
    } else {
      ErrorAt(u, place, "undefined symbol '" + name + "'", err);
    }
    return false;
  }
  // The table's size must be known before the layout: count the address words taken.
  size_t address_words = 0;
  for (const Unit& u : sel.units) {
    for (const auto& list : u.segments) {
      for (const Statement& st : list) {
        for (const Fixup& f : st.fixups) address_words += f.kind == Fixup::Kind::kAddress;
      }
    }
  }
  // The start-up code was made before the libraries were chosen: it relocates only when the
  // units taken have address words, and sees what they define (Note [start-up code]).
  StartupNeeds needs;
  needs.relocates = address_words > 0;
  needs.reads_input = sel.globals.contains("__input_ring");
  needs.exit_main = sel.globals.contains("__exit_main");
  if (needs.exit_main || needs.reads_input || needs.relocates != relocates) {
    sel.units[0] = StartupUnit(needs);
  }
  if (address_words > 0 && !sel.Take(RelocationTableUnit(address_words), err)) return false;
  program->units = std::move(sel.units);
  // The globals point into sel.units' definitions, which moved with the units.
  for (auto& [symbol, g] : sel.globals) {
    g.definition = &program->units[g.unit].definitions.at(symbol);
  }
  LayOut(program);
  if (program->size > kImageLimit) {
    *err = {"the program is too large: its image has " + SizeText(program->size) + " (code " +
                SizeText(program->segment_start[1]) + ", data " +
                SizeText(program->size - program->segment_start[1]) + "), and the hub has " +
                SizeText(kImageLimit) + " for it (" + std::to_string(kHubBytes) + " less " +
                std::to_string(kMachineReserve) + " for the machine and its stack)",
            "", 0};
    return false;
  }
  FillFixups(program, sel);
  CollectSymbols(program);
  return true;
}

}  // namespace veltrix::as

// depfile.h - the dependency file of a run, in the form make and ninja read.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace veltrix {

// Where a name stands in a rule. make reads a "%" in a target as the stem of a pattern rule
// unless it is escaped, and a "\%" in a prerequisite as a backslash and a "%".
enum class NamePlace { kTarget, kPrerequisite };

// Note [make names]
// A name goes into the dependency file only in a spelling that GNU make and ninja (deps =
// gcc) both read as the name itself. Letters, digits, bytes from 0x80 on and + , / _ . ( ) { }
// ] ! @ - ~ stand as they are; a space is "\ " (each backslash just before it doubled), "#"
// is "\#", ":" is "\:", "$" is "$$", and "%" is "\%" in a target. A name that one of the two
// cannot read in any spelling is refused: one that holds a line end, a tab or any other
// byte (ninja ends a name at "&", "'", "*", "?", ";", "|" and the like; make reads "=" as a
// variable, ";" as a recipe, "|" as order-only, "[" as a wildcard, "~" at the start as a
// home directory and "a(b)" as an archive member), and one with a backslash just before
// "#", ":", "$", "%" or at its end, which the two read differently.

// name as make and ninja read it at place (see Note [make names]). False, with the reason in
// err->text, for a name that they cannot read.
bool MakeName(std::string_view name, NamePlace place, std::string* escaped, Error* err);

// One rule "TARGETS: PREREQUISITES", then one empty rule per prerequisite, so that a
// prerequisite that is later removed or renamed does not stop the build. Every line ends with
// CR LF. False, with the reason in err->text, when a name cannot be read.
bool DependencyText(const std::vector<std::string>& targets,
                    const std::vector<std::string>& prerequisites, std::string* text, Error* err);

}  // namespace veltrix

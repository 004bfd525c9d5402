// depfile.h - the dependency file of a run, in the form make and ninja read.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrix {

// A name as make reads it in a rule: a space as "\ " (with the backslashes before it
// doubled), "#" as "\#", "$" as "$$". False for a name that make cannot express: one that
// holds a line end.
bool MakeName(std::string_view name, std::string* escaped);

// One rule "TARGETS: PREREQUISITES", then one empty rule per prerequisite, so that a
// prerequisite that is later removed or renamed does not stop the build. Every line ends with
// CR LF. False when a name cannot be expressed.
bool DependencyText(const std::vector<std::string>& targets,
                    const std::vector<std::string>& prerequisites, std::string* text);

}  // namespace veltrix

// depfile.cpp - the dependency file of a run, in the form make and ninja read.

#include "veltrix/driver/depfile.h"

namespace veltrix {

bool MakeName(std::string_view name, std::string* escaped) {
  escaped->clear();
  size_t backslashes = 0;  // the backslashes just before the current character
  for (char c : name) {
    switch (c) {
      case '\r':
      case '\n':
        return false;
      case ' ':
      case '\t':
      case '#':
        // make reads "\\ " as a backslash and a separator: each backslash before a blank
        // or a "#" is doubled, then the blank or the "#" is escaped.
        escaped->append(backslashes, '\\');
        *escaped += '\\';
        break;
      case '$':
        *escaped += '$';
        break;
      default:
        break;
    }
    *escaped += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return true;
}

bool DependencyText(const std::vector<std::string>& targets,
                    const std::vector<std::string>& prerequisites, std::string* text) {
  text->clear();
  std::string name;
  std::string rules;  // the empty rules
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!MakeName(targets[i], &name)) return false;
    if (i > 0) *text += ' ';
    *text += name;
  }
  *text += ':';
  for (const std::string& prerequisite : prerequisites) {
    if (!MakeName(prerequisite, &name)) return false;
    *text += ' ';
    *text += name;
    rules += "\r\n";
    rules += name;
    rules += ":\r\n";
  }
  *text += "\r\n";
  *text += rules;
  return true;
}

}  // namespace veltrix

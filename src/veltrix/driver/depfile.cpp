// depfile.cpp - the dependency file of a run, in the form make and ninja read.

#include "veltrix/driver/depfile.h"

namespace veltrix {
namespace {

// A byte that make and ninja both read as itself anywhere in a name. See Note [make names].
bool IsPlainByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || u >= 0x80) {
    return true;
  }
  switch (c) {
    case '+':
    case ',':
    case '/':
    case '_':
    case '.':
    case '(':
    case ')':
    case '{':
    case '}':
    case ']':
    case '!':
    case '@':
    case '-':
    case '~':
      return true;
    default:
      return false;
  }
}

// True for a name that make would read as an archive member, "archive(member)".
bool IsArchiveMember(std::string_view name) {
  return name.ends_with(')') && name.find('(') != std::string_view::npos;
}

bool CannotRead(std::string_view name, Error* err) {
  err->text = "make or ninja cannot read the file name " + std::string(name);
  return false;
}

}  // namespace

bool MakeName(std::string_view name, NamePlace place, std::string* escaped, Error* err) {
  escaped->clear();
  if (name.find_first_of("\r\n") != std::string_view::npos) {
    err->text = "a file name holds a line end";
    return false;
  }
  if (name.starts_with('~') || name.ends_with('\\') || name.ends_with(':') ||
      IsArchiveMember(name)) {
    return CannotRead(name, err);
  }
  size_t backslashes = 0;  // the backslashes just before the current character
  for (char c : name) {
    switch (c) {
      case ' ':
        // Both read "\\ " as a backslash and a separator: each backslash before a space is
        // doubled, then the space is escaped.
        escaped->append(backslashes, '\\');
        *escaped += '\\';
        break;
      case '#':
      case ':':
      case '%':
      case '$':
        if (backslashes > 0) return CannotRead(name, err);
        if (c == '$') {
          *escaped += '$';
        } else if (c != '%' || place == NamePlace::kTarget) {
          *escaped += '\\';
        }
        break;
      case '\\':
        break;
      default:
        if (!IsPlainByte(c)) return CannotRead(name, err);
        break;
    }
    *escaped += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return true;
}

bool DependencyText(const std::vector<std::string>& targets,
                    const std::vector<std::string>& prerequisites, std::string* text, Error* err) {
  text->clear();
  std::string name;
  std::string rules;  // the empty rules
  for (size_t i = 0; i < targets.size(); ++i) {
    if (!MakeName(targets[i], NamePlace::kTarget, &name, err)) return false;
    if (i > 0) *text += ' ';
    *text += name;
  }
  *text += ':';
  for (const std::string& prerequisite : prerequisites) {
    if (!MakeName(prerequisite, NamePlace::kPrerequisite, &name, err)) return false;
    *text += ' ';
    *text += name;
    // In its empty rule the prerequisite is a target.
    if (!MakeName(prerequisite, NamePlace::kTarget, &name, err)) return false;
    rules += "\r\n";
    rules += name;
    rules += ":\r\n";
  }
  *text += "\r\n";
  *text += rules;
  return true;
}

}  // namespace veltrix

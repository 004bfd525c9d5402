// name_hints.cpp - what the run says besides "Cannot find" when the typed text explains why.

#include "veltrix/driver/name_hints.h"

#include "base/ascii.h"
#include "host/paths.h"

namespace veltrix {
namespace {

constexpr std::string_view kListingExtension = ".LST";
constexpr std::string_view kShortDirectory = "-C";

// text in double quotes when it holds a space, for a command to copy.
std::string Quoted(std::string_view text) {
  std::string quoted;
  const bool bare = text.find(' ') == std::string_view::npos && !text.empty();
  if (!bare) quoted += '"';
  quoted += text;
  if (!bare) quoted += '"';
  return quoted;
}

// name without a ".Lst" ending in any letter case.
std::string_view WithoutListingExtension(std::string_view name) {
  if (name.size() > kListingExtension.size() &&
      UpperAscii(name.substr(name.size() - kListingExtension.size())) == kListingExtension) {
    name.remove_suffix(kListingExtension.size());
  }
  return name;
}

// The hint for a first word that is a path to a listing: folder, then name; false when the
// word is no path. A word that begins with "/" is a path only when its folder exists, so a run
// of options stays one.
bool SplitPath(const Host& host, std::string_view word, std::string* folder, std::string* name) {
  const size_t last = word.rfind('/');
  if (last == std::string_view::npos || last + 1 == word.size()) return false;
  *folder = std::string(word.substr(0, last == 0 ? 1 : last));
  *name = std::string(WithoutListingExtension(word.substr(last + 1)));
  if (word.front() != '/') return true;
  return IsFolder(host.dir() / PathOfName(*folder));
}

}  // namespace

std::vector<std::string> NameHints(const Host& host, std::string_view typed) {
  typed = TrimSpaces(typed);
  if (typed.empty()) {
    return {"Usage: veltrix [flags] NAME [/options]   reads NAME.Lst here, writes NAME.Spin",
            "veltrix --help shows the options and the flags"};
  }
  const size_t space = typed.find(' ');
  const std::string_view word = typed.substr(0, space);
  const std::string_view rest =
      space == std::string_view::npos ? std::string_view() : TrimSpaces(typed.substr(space));
  std::string folder;
  std::string name;
  if (SplitPath(host, word, &folder, &name)) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely about a chain of operator+.
    std::string hint = "A \"/\" starts the options, so the name ends before it; to build ";
    hint += word;
    hint += " type: veltrix ";
    if (folder != ".") {
      hint += "-C ";
      hint += Quoted(folder);
      hint += ' ';
    }
    hint += Quoted(name);
    if (!rest.empty()) {
      hint += ' ';
      hint += rest;
    }
    return {hint};
  }
  // Flags typed after the name are part of the name, up to the first "/".
  const std::string_view before_options = typed.substr(0, typed.find('/'));
  std::string flags;
  std::string words;
  std::string_view last_item;
  size_t at = 0;
  while (at < before_options.size()) {
    size_t end = before_options.find(' ', at);
    if (end == std::string_view::npos) end = before_options.size();
    const std::string_view item = before_options.substr(at, end - at);
    if (!item.empty()) {
      // The folder after -C goes with it.
      const bool flag = item.front() == '-' || last_item == kShortDirectory;
      std::string& into = flag ? flags : words;
      if (!into.empty()) into += ' ';
      into += item;
    }
    last_item = item;
    at = end + 1;
  }
  if (flags.empty() || words.empty()) return {};
  std::string hint = "Flags go before the name, else they are part of it; type: veltrix ";
  hint += flags;
  hint += ' ';
  hint += words;
  if (before_options.size() < typed.size()) {
    hint += ' ';
    hint += typed.substr(before_options.size());
  }
  return {hint};
}

}  // namespace veltrix

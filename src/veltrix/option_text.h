// option_text.h - the options of a run, with the index that answers their tests.

#pragma once

#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "veltrix/option_index.h"

namespace veltrix {

// The option text: "/"-prefixed entries. It changes only through its assignment and its
// appends, and each of them tells the index of long options (see Note [option index]) what
// changed, so the index always follows the text.
class OptionText {
 public:
  OptionText() = default;

  // Sets the options anew; the index starts again.
  OptionText& operator=(std::string text);
  // Appends at the end, which the index follows on its next test.
  OptionText& operator+=(std::string_view text) {
    text_ += text;
    return *this;
  }
  OptionText& operator+=(char c) {
    text_ += c;
    return *this;
  }
  void clear() { *this = std::string(); }

  // The options, read as the text they are.
  operator const std::string&() const { return text_; }
  const std::string& text() const { return text_; }
  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }

  // True when "/" + name occurs anywhere in the options. See HasOption. Every test that
  // finds the name counts the watched entries that begin with "/" + name as looked at.
  bool Has(std::string_view name) const;

  // Watches the entries of the options as they are now (the command line's): from here on
  // each test that an entry satisfies counts it as looked at. See Unused.
  void WatchEntries();
  // Counts the watched entries that begin with "/" + name as looked at, without a test: for
  // an entry dropped unread.
  void Forget(std::string_view name) const;
  // The watched entries that no test has looked at, once each, in the order given.
  std::vector<std::string> Unused() const;

  friend bool operator==(const OptionText& options, std::string_view text) {
    return options.text_ == text;
  }
  // For test output.
  friend void PrintTo(const OptionText& options, std::ostream* out);

 private:
  // The test itself, which counts nothing.
  bool Find(std::string_view name) const;

  std::string text_;
  // Follows text_ on each long test. Only the assignment above sets text_ other than by
  // growing it at its end, and it makes the index anew.
  mutable OptionIndex index_;
  // The watched entries not yet looked at, each with its place among the entries. Each test
  // that finds its name visits only the entries it removes from here.
  mutable std::map<std::string, size_t, std::less<>> unused_;
};

}  // namespace veltrix

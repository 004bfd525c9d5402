// option_text.h - the options of a run, with the index that answers their tests.

#pragma once

#include <cstddef>
#include <iosfwd>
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

  // True when "/" + name occurs anywhere in the options. See HasOption.
  bool Has(std::string_view name) const;

  friend bool operator==(const OptionText& options, std::string_view text) {
    return options.text_ == text;
  }
  // For test output.
  friend void PrintTo(const OptionText& options, std::ostream* out);

 private:
  std::string text_;
  // Follows text_ on each long test. Only the assignment above sets text_ other than by
  // growing it at its end, and it makes the index anew.
  mutable OptionIndex index_;
};

}  // namespace veltrix

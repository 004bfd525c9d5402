// text_store.cpp - one growing buffer that holds the texts of the run's tables.

#include "text_store.h"

#include <limits>

namespace veltrix {

TextRef TextStore::Add(std::string_view text) {
  if (text.empty()) return {};
  constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
  if (text.size() > kLimit - data_.size()) {
    overflowed_ = true;
    return {};
  }
  TextRef ref{static_cast<uint32_t>(data_.size()), static_cast<uint32_t>(text.size())};
  data_.append(text);
  return ref;
}

}  // namespace veltrix

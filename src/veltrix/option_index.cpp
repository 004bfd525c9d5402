// option_index.cpp - the index that answers option tests in time proportional to the name.

#include "veltrix/option_index.h"

namespace veltrix {
namespace {

uint64_t KeyOf(int32_t state, unsigned char byte) {
  return ((static_cast<uint64_t>(state) << 8) | byte) + 1;
}

// How many of the last indexed bytes are kept to see that the options were set anew.
constexpr size_t kEndKept = 64;

size_t SlotOf(uint64_t key, size_t mask) {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}

}  // namespace

void OptionIndex::Reset() {
  states_.assign(1, State{});
  edges_.clear();
  keys_.assign(1024, 0);
  slots_.assign(1024, -1);
  last_ = 0;
  indexed_ = 0;
  indexed_end_.clear();
}

int32_t OptionIndex::Find(int32_t state, unsigned char byte) const {
  const uint64_t key = KeyOf(state, byte);
  const size_t mask = keys_.size() - 1;
  for (size_t at = SlotOf(key, mask);; at = (at + 1) & mask) {
    if (keys_[at] == key) return slots_[at];
    if (keys_[at] == 0) return -1;
  }
}

void OptionIndex::Grow() {
  std::vector<uint64_t> keys(keys_.size() * 2, 0);
  std::vector<int32_t> slots(keys.size(), -1);
  const size_t mask = keys.size() - 1;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == 0) continue;
    size_t at = SlotOf(keys_[i], mask);
    while (keys[at] != 0) at = (at + 1) & mask;
    keys[at] = keys_[i];
    slots[at] = slots_[i];
  }
  keys_.swap(keys);
  slots_.swap(slots);
}

void OptionIndex::AddEdge(int32_t state, unsigned char byte, int32_t to) {
  if ((edges_.size() + 1) * 2 > keys_.size()) Grow();
  const int32_t edge = static_cast<int32_t>(edges_.size());
  edges_.push_back(Edge{to, states_[state].edges, byte});
  states_[state].edges = edge;
  const uint64_t key = KeyOf(state, byte);
  const size_t mask = keys_.size() - 1;
  size_t at = SlotOf(key, mask);
  while (keys_[at] != 0) at = (at + 1) & mask;
  keys_[at] = key;
  slots_[at] = edge;
}

// The step of the suffix automaton's online construction.
void OptionIndex::Extend(unsigned char byte) {
  const int32_t current = static_cast<int32_t>(states_.size());
  states_.push_back(State{states_[last_].length + 1, -1, -1});
  int32_t p = last_;
  while (p != -1 && Find(p, byte) == -1) {
    AddEdge(p, byte, current);
    p = states_[p].link;
  }
  if (p == -1) {
    states_[current].link = 0;
  } else {
    const int32_t q = edges_[Find(p, byte)].to;
    if (states_[p].length + 1 == states_[q].length) {
      states_[current].link = q;
    } else {
      const int32_t clone = static_cast<int32_t>(states_.size());
      states_.push_back(State{states_[p].length + 1, states_[q].link, -1});
      for (int32_t e = states_[q].edges; e != -1; e = edges_[e].next) {
        AddEdge(clone, edges_[e].byte, edges_[e].to);
      }
      for (int32_t e = Find(p, byte); p != -1 && e != -1 && edges_[e].to == q;) {
        edges_[e].to = clone;
        p = states_[p].link;
        if (p != -1) e = Find(p, byte);
      }
      states_[q].link = clone;
      states_[current].link = clone;
    }
  }
  last_ = current;
}

bool OptionIndex::Contains(std::string_view text, char first, std::string_view rest) {
  // Anything but growth at the end shows in the length or in the last indexed byte; the index
  // is then made anew.
  if (states_.empty() || text.size() < indexed_ ||
      text.substr(indexed_ - indexed_end_.size(), indexed_end_.size()) != indexed_end_) {
    Reset();
  }
  if (indexed_ < text.size()) {
    for (; indexed_ < text.size(); ++indexed_) Extend(static_cast<unsigned char>(text[indexed_]));
    const size_t kept = indexed_ < kEndKept ? indexed_ : kEndKept;
    indexed_end_.assign(text.substr(indexed_ - kept, kept));
  }
  int32_t edge = Find(0, static_cast<unsigned char>(first));
  for (char c : rest) {
    if (edge == -1) return false;
    edge = Find(edges_[edge].to, static_cast<unsigned char>(c));
  }
  return edge != -1;
}

}  // namespace veltrix

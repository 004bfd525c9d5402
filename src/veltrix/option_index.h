// option_index.h - the index that answers option tests in time proportional to the name.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix {

// Note [option index]
// Every option test asks whether "/" + name occurs anywhere in the options, and every SET
// asks before it appends. A scan of the options per test costs their length, so a template of
// many SETs would cost the square of its size. Long options are therefore indexed: an
// automaton of all their substrings, extended by each byte appended, answers whether a text
// occurs in them with one step per byte of the text. It answers exactly as a substring search
// does; only the cost differs.
class OptionIndex {
 public:
  // True when first followed by rest occurs in text. text is the options: since the last
  // call they may have grown at their end, or been set anew as a whole to a shorter text;
  // either is seen and followed.
  bool Contains(std::string_view text, char first, std::string_view rest);

 private:
  struct State {
    int32_t length = 0;  // of the longest text that ends in this state
    int32_t link = -1;   // the state of its longest suffix that ends elsewhere
    int32_t edges = -1;  // first edge out of this state
  };
  struct Edge {
    int32_t to = 0;
    int32_t next = -1;  // next edge out of the same state
    unsigned char byte = 0;
  };

  void Reset();
  void Extend(unsigned char byte);
  // The edge out of state for byte, or -1.
  int32_t Find(int32_t state, unsigned char byte) const;
  void AddEdge(int32_t state, unsigned char byte, int32_t to);
  void Grow();

  std::vector<State> states_;
  std::vector<Edge> edges_;
  // Open addressing over (state, byte): the key plus one (0 is a free slot), and the edge.
  std::vector<uint64_t> keys_;
  std::vector<int32_t> slots_;
  int32_t last_ = 0;
  size_t indexed_ = 0;       // bytes of the options in the automaton
  std::string indexed_end_;  // the last of them, up to kEndKept
};

}  // namespace veltrix

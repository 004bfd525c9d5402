// machine_output.cpp - what the C machine sent on its serial port: the program's bytes and how
// the program ended. See Note [the machine's serial stream].

#include "cc/machine_output.h"

namespace veltrix {
namespace {

// Separates the machine's serial stream into the program's bytes and a record of how it ended, and
// escapes input for the other direction. Decoding is a single pass that copies plain bytes and
// stops at the first end or broken escape, so output gathered before a break is kept. The cause
// number of a fault can then be put into words for a message.
constexpr unsigned char kEscape = 0xFF;
constexpr unsigned char kExit = 0x00;
constexpr unsigned char kFault = 0x01;

// The little-endian number of count bytes at data.
uint32_t LittleEndian(std::string_view data, size_t count) {
  uint32_t value = 0;
  // Going from the last byte down leaves data[0] lowest: 34 12 gives 0x12, then 0x1234. The cast
  // stops bytes above 0x7F from sign-extending. The caller must have checked that count bytes are
  // there.
  for (size_t i = count; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(data[i]);
  return value;
}

}  // namespace

MachineEnd DecodeMachineOutput(std::string_view stream, std::string* output) {
  MachineEnd end;
  output->clear();
  output->reserve(stream.size());
  size_t i = 0;
  while (i < stream.size()) {
    const unsigned char byte = static_cast<unsigned char>(stream[i]);
    if (byte != kEscape) {
      output->push_back(stream[i++]);
      continue;
    }
    if (i + 1 >= stream.size()) {
      end.kind = MachineEnd::Kind::kBroken;
      return end;
    }
    const unsigned char what = static_cast<unsigned char>(stream[i + 1]);
    // The lengths tested below count the escape byte, its code and the payload: 2 + 4 for an exit,
    // 2 + 1 + 2 for a fault. A shorter tail falls through to kBroken.
    if (what == kEscape) {
      output->push_back(stream[i + 1]);
      i += 2;
    } else if (what == kExit && i + 6 <= stream.size()) {
      end.kind = MachineEnd::Kind::kExit;
      end.status = static_cast<int32_t>(LittleEndian(stream.substr(i + 2), 4));
      return end;
    } else if (what == kFault && i + 5 <= stream.size()) {
      end.kind = MachineEnd::Kind::kFault;
      end.cause = static_cast<unsigned char>(stream[i + 2]);
      end.address = LittleEndian(stream.substr(i + 3), 2);
      return end;
    } else {
      end.kind = MachineEnd::Kind::kBroken;
      return end;
    }
  }
  // The stream ran out between escapes, so kind is still kNone.
  return end;
}

std::string EncodeMachineInput(std::string_view input) {
  std::string bytes;
  bytes.reserve(input.size() + 2);
  for (const char c : input) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xFF || byte == 0x1D) {
      bytes += '\xFF';
      // 0xFF becomes 0x00 and 0x1D becomes 0xE2. Neither is 0xFF, so the pair FF FF can only be
      // the end marker.
      bytes += static_cast<char>(byte ^ 0xFF);
    } else {
      bytes += c;
    }
  }
  bytes += "\xFF\xFF";
  return bytes;
}

std::string FaultText(int cause) {
  switch (cause) {
    case 1:
      return "an opcode without a routine";
    case 2:
      return "stack overflow";
    case 3:
      return "division by zero";
  }
  return "fault " + std::to_string(cause);
}

}  // namespace veltrix

// message_codes.h - the stable code of each message, which the msvc form shows after the
// severity ("warning VX0101 : ...") so that editors' matchers of that form take every line.

#pragma once

#include <span>
#include <string_view>

namespace veltrix {

// One message: the code, the fixed text that it begins with (a leading "*" stands for any
// text before the rest, as in "NAME not written: ..."), and its severity word for the manual.
struct MessageCodeEntry {
  std::string_view code;
  std::string_view text;
  std::string_view severity;
};

// Every message of veltrix, by code.
std::span<const MessageCodeEntry> MessageCodeTable();

// The code of the message with this text: of the entries whose text it matches, the one with
// the longest fixed text. kUnlistedCode for a text that no entry matches.
std::string_view MessageCode(std::string_view text);

inline constexpr std::string_view kUnlistedCode = "VX0999";

}  // namespace veltrix

// utf16.h - names between the program's UTF-8 and the UTF-16 of the Windows functions.

#pragma once

#include <string>
#include <string_view>

namespace veltrix {

// Names are UTF-8 inside the program. Where the host takes or gives UTF-16 (the wide Windows
// functions), they are converted at the boundary. A byte that starts no valid UTF-8 sequence
// becomes U+FFFD, as does a UTF-16 surrogate without its partner, so neither conversion fails.
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace veltrix

#ifdef _WIN32
namespace veltrix {

// The same conversions for the wchar_t strings of the Windows functions (UTF-16 there).
inline std::wstring WideFromUtf8(std::string_view text) {
  std::u16string wide = Utf16FromUtf8(text);
  return std::wstring(wide.begin(), wide.end());
}
inline std::string Utf8FromWide(std::wstring_view text) {
  return Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

}  // namespace veltrix
#endif

// utf16.h - the conversion between UTF-8 and UTF-16: kernel templates saved as UTF-16LE are
// read as UTF-8 and their program is written back as UTF-16LE; on Windows, names are UTF-8
// inside the program and UTF-16 at the wide system functions.

#pragma once

#include <string>
#include <string_view>

namespace veltrix {

// The byte order mark that begins a UTF-16LE file.
inline constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// Note [UTF-16LE texts]
// A UTF-16LE text becomes UTF-8 unit by unit: a surrogate pair is one character, a lone
// surrogate passes through in its three-byte form (ED A0-BF 80-BF), and a last odd byte is
// the character of its number. Back again, every UTF-8 sequence is its character, the
// three-byte form of a surrogate is that surrogate (so a lone one comes back as it was), and
// every byte that begins no valid sequence is the character of its number. Overlong forms
// and numbers beyond U+10FFFF are not valid sequences.

// The UTF-8 form of bytes, a UTF-16LE text without its mark. See Note [UTF-16LE texts].
std::string Utf16LeToUtf8(std::string_view bytes);

// Turns UTF-8 text, handed over in pieces of any size, into UTF-16LE. A sequence cut at the
// end of one piece is completed by the next. See Note [UTF-16LE texts].
class Utf16LeEncoder {
 public:
  // Appends the UTF-16LE form of piece to *out; with last, also of a sequence left open.
  void Encode(std::string_view piece, bool last, std::string* out);

 private:
  std::string open_;  // the bytes of a sequence that the last piece cut off
};

// Names between the program's UTF-8 and the UTF-16 of the wide Windows functions, by the same
// rules (see Note [UTF-16LE texts]): any name the system gives comes back unchanged, a lone
// surrogate included, so every file of a directory can be opened by the name it was listed
// under.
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

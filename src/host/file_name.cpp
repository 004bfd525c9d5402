// file_name.cpp - folder and last part of a file name.

#include "host/file_name.h"

#ifdef _WIN32
#include "host/utf16.h"
#endif

namespace veltrix {

FileNameParts SplitFileName(std::string_view name) {
#ifdef _WIN32
  const size_t cut = name.find_last_of("/\\:");
#else
  const size_t cut = name.find_last_of('/');
#endif
  if (cut == std::string_view::npos) return {"", std::string(name)};
  return {std::string(name.substr(0, cut + 1)), std::string(name.substr(cut + 1))};
}

std::filesystem::path FolderPath(std::string_view folder) {
  if (folder.empty()) return {};
#ifdef _WIN32
  return std::filesystem::path(WideFromUtf8(folder));
#else
  return std::filesystem::path(std::string(folder));
#endif
}

}  // namespace veltrix

// file_name.cpp - folder and last part of a file name.

#include "host/file_name.h"

#include "host/paths.h"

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
  return PathOfName(folder);
}

}  // namespace veltrix

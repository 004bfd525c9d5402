// file_name.h - a file name as the user gave it: its folder, its last part, its path.

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace veltrix {

// A file name split after its last folder separator ("/", and on Windows also "\" and the
// ":" of a drive): folder is "" for a name without one, and keeps its separator otherwise
// ("/" for "/x.asm", "lib/" for "lib/x.asm").
struct FileNameParts {
  std::string folder;
  std::string leaf;
};
FileNameParts SplitFileName(std::string_view name);

// The path of a folder name (UTF-8): the current directory for "".
std::filesystem::path FolderPath(std::string_view folder);

}  // namespace veltrix

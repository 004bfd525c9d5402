// install_layout.cpp - where veltrix-cc finds the C library and the C machine.
// See Note [where the library and the machine are].

#include "cc/install_layout.h"

#include <algorithm>
#include <system_error>

namespace veltrix {
namespace {

namespace fs = std::filesystem;

// True for an existing file that is not a folder.
bool IsFile(const fs::path& path) {
  // The overload with an error code makes a path that cannot be examined count as no file, where
  // the other one would throw.
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// True for an existing folder.
bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The .c files of folder, in the order of their names.
std::vector<std::string> CFiles(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // The error code is tested before each entry, so a folder that cannot be opened gives an empty
  // list, and an error on the way ends the list with the files found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".c" && IsFile(it->path())) files.push_back(it->path().string());
  }
  // A directory iterator gives entries in no specified order; sorting keeps the library's sources
  // in the same order from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<fs::path> ShareCandidates(const fs::path& program, const std::string& source_dir) {
  std::vector<fs::path> candidates;
  if (!program.empty()) {
    // For /opt/v/bin/veltrix-cc this gives /opt/v/share/veltrix: the ".." is resolved in the text
    // alone, without looking at the disk.
    candidates.push_back((program.parent_path() / ".." / "share" / "veltrix").lexically_normal());
    candidates.push_back(program.parent_path() / "share" / "veltrix");
  }
  if (!source_dir.empty()) candidates.push_back(fs::path(source_dir));
  return candidates;
}

bool FindCcLayout(const CcCommandLine& line, const std::vector<fs::path>& candidates,
                  CcLayout* layout, Error* err) {
  fs::path libc = line.libc_dir.empty() ? fs::path() : fs::absolute(line.libc_dir);
  fs::path kernel = line.kernel.empty() ? fs::path() : fs::absolute(line.kernel);
  std::string tried;
  for (const fs::path& share : candidates) {
    // With both --libc and --kernel given, no candidate is looked at.
    if (!libc.empty() && !kernel.empty()) break;
    const fs::path share_libc = share / "libc";
    const fs::path share_kernel = share / "machine" / "Kernel.Spin";
    // A candidate must hold both parts even when one was named on the command line, and it fills
    // only the part still empty. With --kernel=FILE, a folder that has libc/include but no
    // machine/Kernel.Spin is therefore passed over and listed as tried.
    if (IsFolder(share_libc / "include") && IsFile(share_kernel)) {
      if (libc.empty()) libc = share_libc;
      if (kernel.empty()) kernel = share_kernel;
      break;
    }
    tried += (tried.empty() ? "" : ", ") + share.string();
  }
  if (libc.empty() || kernel.empty()) {
    err->text = "veltrix-cc: cannot find the C library and the C machine (tried " + tried +
                "); name them with --libc=DIR and --kernel=FILE";
    return false;
  }
  // A folder from --libc has not been tested until here, and a candidate was tested for include/
  // but not for src/.
  if (!IsFolder(libc / "include") || !IsFolder(libc / "src")) {
    err->text = "veltrix-cc: " + libc.string() + " is no C library (it needs include/ and src/)";
    return false;
  }
  if (!IsFile(kernel)) {
    err->text = "veltrix-cc: cannot find the kernel template " + kernel.string();
    return false;
  }
  layout->libc_include = (libc / "include").string();
  layout->libc_sources = CFiles(libc / "src");
  layout->kernel = kernel.string();
  return true;
}

}  // namespace veltrix

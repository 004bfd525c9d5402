// files.h - the files of the run's directory, found without regard to letter case.

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"
#include "host/paths.h"

namespace veltrix {

// How a name matches a pattern: ASCII letters match in either case and, with wildcards, "?"
// matches exactly one character; every other byte must be equal. kExactCase when the letters
// are equal in case too.
enum class NameMatch { kNone, kIgnoringCase, kExactCase };
NameMatch MatchName(std::string_view pattern, std::string_view name, bool wildcards);

// True when name matches pattern with "?" as a wildcard (see MatchName).
inline bool NameMatches(std::string_view pattern, std::string_view name) {
  return MatchName(pattern, name, true) != NameMatch::kNone;
}

// True when name (before its first ".", trailing spaces aside) is one that Windows keeps for a
// device in every directory: CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case. On
// Windows such a name is never found, opened, written or deleted as a file.
bool IsDeviceName(std::string_view name);
// True when name is a device name here: on Windows IsDeviceName, elsewhere never.
inline bool IsDeviceNameHere(std::string_view name) {
#ifdef _WIN32
  return IsDeviceName(name);
#else
  (void)name;
  return false;
#endif
}

// Note [file lookup]
// Files are looked up in the run's directory without regard to ASCII letter case, and "?"
// matches any one character. Of several matches the one that matches in exact case wins,
// otherwise the first in byte order of the names, so the host's own case rules never change
// a result. Directories never match.

// The files and the console of one run. main() makes one for the current directory and the
// real console; a test makes one for a temporary directory and a capturing console.
class Host {
 public:
  Host(std::filesystem::path dir, Console& console);
  // A host over no files, for tests that need only text: every lookup finds nothing, and
  // nothing is created or deleted.
  explicit Host(Console& console);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  Console& console() { return console_; }
  const std::filesystem::path& dir() const { return dir_; }
  // False for the host over no files.
  bool has_files() const { return has_files_; }

  // The name of the file that matches pattern. See Note [file lookup].
  std::optional<std::string> FindFile(std::string_view pattern) const;
  bool FileMatches(std::string_view pattern) const { return FindFile(pattern).has_value(); }
  // The names of the files (not directories) in the run's directory, in the host's order, for
  // a caller that tries many patterns on one reading of the directory.
  std::vector<std::string> FileNames() const;

  enum class OpenResult { kOpened, kNotFound, kCannotOpen };
  // Opens the file that matches name for reading in binary mode.
  OpenResult OpenForReading(std::string_view name, FileHandle* file) const;

  // The name under which name is written: the name of an existing file that matches it
  // without regard to case (no wildcards), else name itself. A name with a folder in it
  // matches no file of the directory and stays as it is.
  std::string NameForWriting(std::string_view name) const;
  // Creates or empties the file for name (see NameForWriting); null when that fails.
  FileHandle OpenForWriting(std::string_view name) const;

  // Deletes the file that matches name without regard to case, if there is one. Unlike a
  // lookup, a "?" in name matches only itself.
  void RemoveFile(std::string_view name) const;

  // True when the names, each taken as for writing (see NameForWriting), lead to the same
  // file on disk, existing or to be made, whatever their spelling (see SameFileOnDisk).
  bool SameFile(std::string_view a, std::string_view b) const;

  std::filesystem::path PathOf(std::string_view name) const;

  // False when the run's directory cannot be read (no such directory, no permission, no file
  // descriptor left): every lookup then finds nothing.
  bool DirectoryReadable() const;
  // The name of the run's directory for a message: "." for the current directory.
  std::string DirectoryName() const;

  // From here on a file written in full whose target already holds the same bytes leaves the
  // target as it is (same file, same time) instead of replacing it (see AtomicFile).
  void KeepUnchanged(bool keep) { keep_unchanged_ = keep; }
  bool keep_unchanged() const { return keep_unchanged_; }

 private:
  std::optional<std::string> Find(std::string_view pattern, bool wildcards) const;

  std::filesystem::path dir_;
  Console& console_;
  bool has_files_ = true;
  bool keep_unchanged_ = false;
};

}  // namespace veltrix

// files.h - file lookup and file opening in the run's directory.

#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"
#include "host/line_writer.h"

namespace veltrix {

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The size of an open file in bytes; 0 when it cannot be told, as for a pipe.
uint64_t FileSize(std::FILE* file);

// True when name matches pattern: ASCII letters match in either case and "?" matches exactly
// one character. Every other byte must be equal.
bool NameMatches(std::string_view pattern, std::string_view name);

// True when name (before its first ".", trailing spaces aside) is one that Windows keeps for a
// device in every directory: CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case. On
// Windows such a name is never found, opened, written or deleted as a file.
bool IsDeviceName(std::string_view name);

// Note [file lookup]
// Files are looked up in the run's directory without regard to ASCII letter case, and "?"
// matches any one character. Of several matches the one that matches in exact case wins,
// otherwise the first in byte order of the names, so the host's own case rules never change
// a result. Directories never match.

// The files and the console of one run. main() makes one for the current directory and the
// real console; a test makes one for a temporary directory and a capturing console.
// Note [run commit]
// A run that writes more than one file (the program and the processing log) puts them in
// place together at its end. While the host holds commits, AtomicFile::Commit only makes its
// file ready: it stays a temporary file, and the host keeps it. CommitHeld puts every held
// file in place once all of them could be made ready (written out, closed, a target that can
// be replaced); DropHeld, or an error in any of them, deletes them all and keeps every old
// file. A file that could not be written while commits are held counts as such an error.

class AtomicFile;

class Host {
 public:
  Host(std::filesystem::path dir, Console& console);
  // A host over no files, for tests that need only text: every lookup finds nothing, and
  // nothing is created or deleted.
  explicit Host(Console& console);
  ~Host();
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
  // without regard to case (no wildcards), else name itself.
  std::string NameForWriting(std::string_view name) const;
  // Creates or empties the file for name (see NameForWriting); null when that fails.
  FileHandle OpenForWriting(std::string_view name) const;

  // Deletes the file that matches name without regard to case, if there is one. Unlike a
  // lookup, a "?" in name matches only itself.
  void RemoveFile(std::string_view name) const;

  // True when the names lead to the same existing file (on a case-insensitive file system two
  // spellings can).
  bool SameFile(std::string_view a, std::string_view b) const;

  std::filesystem::path PathOf(std::string_view name) const;

  // False when the run's directory cannot be read (no such directory, no permission, no file
  // descriptor left): every lookup then finds nothing.
  bool DirectoryReadable() const;
  // The name of the run's directory for a message: "." for the current directory.
  std::string DirectoryName() const;

  // From here on a file written in full whose target already holds the same bytes leaves the
  // target as it is (same file, same time) instead of replacing it.
  void KeepUnchanged(bool keep) { keep_unchanged_ = keep; }

  // See Note [run commit].
  void HoldCommits() { holding_ = true; }
  // Puts the held files in place; false, with every held file deleted and every old file
  // kept, when any of them failed; *failed is then the name of the first that failed, if
  // known.
  bool CommitHeld(std::string* failed = nullptr);
  void DropHeld();
  // True when a file failed to be written while commits were held.
  bool HeldFailed() const { return held_failed_; }

  // The state of a finished temporary file that waits to be put in place.
  struct Pending;

 private:
  friend class AtomicFile;
  std::optional<std::string> Find(std::string_view pattern, bool wildcards) const;
  // Counts a file that could not be written while commits are held.
  void FailHeld() {
    if (holding_) held_failed_ = true;
  }

  std::filesystem::path dir_;
  Console& console_;
  bool has_files_ = true;
  bool holding_ = false;
  bool held_failed_ = false;
  bool keep_unchanged_ = false;
  std::vector<std::unique_ptr<Pending>> held_;
};

// base + "_" + three digits for the newest numbered version of base + ".Spin", else base when
// base + ".Spin" exists, else "". The digits are decided one position at a time, highest
// first, and the search never goes back.
std::string FindNewestVersion(const Host& host, std::string_view base);

// A file written in full or not at all: the lines go to a temporary file in the same
// directory, which Commit puts in place of the target. Dropped without Commit, or when Commit
// fails, the temporary file is removed and an existing target keeps its content. On Linux the
// temporary file is created without a name where the file system can, and named only by
// Commit, just before it replaces the target: a process that is killed or a power cut leaves
// no stray file. Elsewhere it is a hidden file, ".NAME.PID.N.tmp" (NAME shortened where the
// whole would not fit the file system's limit on a name), which an interruption deletes (see
// Note [interrupt record]). A file that replaces another gets its permission bits and, where
// the process may set them, its owner and group. Every file is opened close-on-exec (not
// inheritable on Windows), so no program the run starts holds it open.
class AtomicFile {
 public:
  enum class TempFile { kUnnamedWherePossible, kNamed };
  AtomicFile(Host& host, std::string_view name,
             TempFile temp_file = TempFile::kUnnamedWherePossible);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // False when the temporary file could not be created.
  bool ok() const { return file_ != nullptr; }
  LineWriter& writer() { return *writer_; }
  // The name of the target as written (see Host::NameForWriting).
  const std::string& name() const { return name_; }
  // True when the temporary file has no name.
  bool unnamed() const { return unnamed_; }
  // Flushes, closes and renames; while the host holds commits, only makes the file ready
  // (see Note [run commit]). False when any step failed.
  bool Commit();

 private:
  Host& host_;
  std::unique_ptr<Host::Pending> pending_;  // handed to the host by a held Commit
  std::string name_;
  std::FILE* file_ = nullptr;  // owned by pending_
  std::unique_ptr<LineWriter> writer_;
  bool unnamed_ = false;
  bool done_ = false;
};

// The name of the temporary file for the file name: "." + name + "." + pid + "." + n + ".tmp",
// with name cut short (at a character boundary) where the whole would be longer than
// max_bytes.
std::string TempFileName(std::string_view name, int pid, int n, size_t max_bytes);

}  // namespace veltrix

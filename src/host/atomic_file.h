// atomic_file.h - a file written in full or not at all: a temporary file, made ready, then put
// in place of its target in one step.

#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"
#include "host/files.h"
#include "host/line_writer.h"

namespace veltrix {

// A file written in full or not at all: the lines go to a temporary file in the target's own
// folder (so a target on another file system than the run's directory is no different), which
// Commit puts in place of the target. Dropped without Commit, or when Commit fails, the
// temporary file is removed and an existing target keeps its content. On Linux the temporary
// file is created without a name where the file system can, and named only by Replace, just
// before it replaces the target: a process that is killed or a power cut leaves no stray file.
// Elsewhere it is a hidden file, ".NAME.PID.N.tmp" (NAME shortened where the whole would not
// fit the file system's limit on a name), which an interruption deletes (see Note [interrupt
// record]). A file that replaces another gets its permission bits and, where the process may
// set them, its owner and group. Every file is opened close-on-exec (not inheritable on
// Windows), so no program the run starts holds it open. Only a missing file, a regular file or
// a link to one of them is replaced: a directory, a device or a pipe of the target's name is
// refused. With Host::KeepUnchanged a target that already holds the same bytes is left as it
// is, and nothing is written while the new bytes equal the old ones.
class AtomicFile {
 public:
  enum class TempFile { kUnnamedWherePossible, kNamed };
  AtomicFile(const Host& host, std::string_view name,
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

  // Hands everything written to the temporary file. False, with "Cannot write NAME" in *err,
  // when a write failed.
  bool Finish(Error* err);
  // Makes the finished file ready to replace its target: closes it, gives it the old file's
  // mode and checks that its name fits the folder and that the target may be replaced. False,
  // with "Cannot write NAME" in *err, when any of that fails; the target is untouched. Call
  // while InterruptsHeld exists.
  bool Prepare(Error* err);
  // Puts the prepared file in place of its target (an unchanged target stays). False, with
  // "Cannot write NAME" in *err, when that fails. Call while InterruptsHeld exists.
  bool Replace(Error* err);
  // Finish, Prepare and Replace: the file is in place when this returns true.
  bool Commit(Error* err);
  // Deletes the temporary file, whatever its state; the target keeps what it has. Call while
  // InterruptsHeld exists.
  void Drop();

 private:
  // Fills *err with the message of a file that cannot be written.
  bool Fail(Error* err);

  enum class State { kWriting, kFinished, kPrepared, kDone };
  std::string name_;
  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty while the file has no name
  FileHandle file_;             // open until the file is prepared
  FileHandle old_;              // the target, read to compare with, under KeepUnchanged
  std::unique_ptr<LineWriter> writer_;
  bool unnamed_ = false;
  int link_fd_ = -1;        // the closed unnamed file, still to be named
  bool unchanged_ = false;  // the target holds the same bytes: it is not replaced
  int record_entry_ = -1;
  State state_ = State::kWriting;
};

// The name of the temporary file for the file name: "." + name + "." + pid + "." + n + ".tmp",
// with name cut short (at a character boundary) where the whole would be longer than
// max_bytes.
std::string TempFileName(std::string_view name, int pid, int n, size_t max_bytes);

}  // namespace veltrix

// folder_lock.h - a lock on a folder, which runs that write files into it take in turn.

#pragma once

#include <filesystem>

namespace veltrix {

// An exclusive lock on folder for the life of the object, shared by every process that takes
// one on the same folder: while one holds it the others wait. Advisory: it orders only those
// that take it. Where the system has no such lock for a folder (Windows) or the folder cannot
// be opened, the object holds nothing and nobody waits.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // True when the lock is held.
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace veltrix

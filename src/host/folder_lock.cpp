// folder_lock.cpp - a lock on a folder, which runs that write files into it take in turn.

#include "host/folder_lock.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace veltrix {

FolderLock::FolderLock([[maybe_unused]] const std::filesystem::path& folder) {
#ifndef _WIN32
  fd_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    close(fd_);
    fd_ = -1;
    return;
  }
#endif
}

FolderLock::~FolderLock() {
#ifndef _WIN32
  if (fd_ >= 0) close(fd_);
#endif
}

}  // namespace veltrix

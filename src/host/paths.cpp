// paths.cpp - the paths of names, opening a file by its path and the identity of a file on disk.

#include "host/paths.h"

#include <sys/stat.h>

#include <system_error>

#include "base/ascii.h"
#include "host/utf16.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace veltrix {
namespace {

// The parent folder of path to look at: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// The last part of path in upper case, as the lookup compares names.
std::string UpperLeaf(const std::filesystem::path& path) {
  return UpperAscii(NameOfPath(path.filename()));
}

// The resolved path of path in upper case; the parts that do not exist are taken as written.
std::string ResolvedUpper(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) resolved = std::filesystem::absolute(path, ec).lexically_normal();
  return UpperAscii(NameOfPath(resolved));
}

#ifndef _WIN32
// The device and inode number of the file at path, following links; false when it has none.
bool Identity(const std::filesystem::path& path, dev_t* device, ino_t* inode) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  *device = info.st_dev;
  *inode = info.st_ino;
  return true;
}
#endif

}  // namespace

uint64_t FileSize(std::FILE* file) {
#ifdef _WIN32
  struct _stat64 info;
  if (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFREG) == 0) return 0;
#else
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
#endif
  return static_cast<uint64_t>(info.st_size);
}

std::filesystem::path PathOfName(std::string_view name) {
#ifdef _WIN32
  return std::filesystem::path(WideFromUtf8(name));
#else
  return std::filesystem::path(std::string(name));
#endif
}

std::string NameOfPath(const std::filesystem::path& path) {
#ifdef _WIN32
  return Utf8FromWide(path.native());
#else
  return path.native();
#endif
}

std::FILE* OpenPath(const std::filesystem::path& path, const char* mode) {
  const std::string_view how = mode;
  const bool reading = how == "rb";
#ifdef _WIN32
  int flags = _O_BINARY | _O_NOINHERIT | (reading ? _O_RDONLY : _O_WRONLY | _O_CREAT | _O_TRUNC);
  if (how == "wbx") flags = (flags & ~_O_TRUNC) | _O_EXCL;
  int fd = _wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, reading ? "rb" : "wb");
  if (file == nullptr) _close(fd);
  return file;
#else
  int flags = O_CLOEXEC | (reading ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC);
  if (how == "wbx") flags = (flags & ~O_TRUNC) | O_EXCL;
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, reading ? "rb" : "wb");
  if (file == nullptr) close(fd);
  return file;
#endif
}

bool MayWrite(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
#ifdef _WIN32
  return (std::filesystem::status(path, ec).permissions() & std::filesystem::perms::owner_write) !=
         std::filesystem::perms::none;
#else
  return access(path.c_str(), W_OK) == 0;
#endif
}

int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

bool SameFileOnDisk(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
#ifdef _WIN32
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
    const bool same = std::filesystem::equivalent(a, b, ec);
    if (!ec) return same;
  }
  return ResolvedUpper(FolderOf(a)) == ResolvedUpper(FolderOf(b)) && UpperLeaf(a) == UpperLeaf(b);
#else
  dev_t device_a = 0;
  dev_t device_b = 0;
  ino_t inode_a = 0;
  ino_t inode_b = 0;
  if (Identity(a, &device_a, &inode_a) && Identity(b, &device_b, &inode_b)) {
    return device_a == device_b && inode_a == inode_b;
  }
  if (UpperLeaf(a) != UpperLeaf(b)) return false;
  if (Identity(FolderOf(a), &device_a, &inode_a) && Identity(FolderOf(b), &device_b, &inode_b)) {
    return device_a == device_b && inode_a == inode_b;
  }
  return ResolvedUpper(FolderOf(a)) == ResolvedUpper(FolderOf(b));
#endif
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

}  // namespace veltrix

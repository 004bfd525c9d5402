// paths.h - the paths of names, opening a file by its path and the identity of a file on disk.

#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace veltrix {

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The size of an open file in bytes; 0 when it cannot be told, as for a pipe.
uint64_t FileSize(std::FILE* file);

// The path of a name, which is UTF-8 inside the program: on Windows through the wide form, so
// the path never passes through the ANSI code page.
std::filesystem::path PathOfName(std::string_view name);
// The UTF-8 name of a path.
std::string NameOfPath(const std::filesystem::path& path);
// True when path names a folder (directory) that exists; false for anything else or an error.
bool IsFolder(const std::filesystem::path& path);

// Opens path as fopen does for "rb", "wb" and "wbx" (exclusive creation), close-on-exec (not
// inheritable on Windows), so a program that the run starts never holds the run's files open.
std::FILE* OpenPath(const std::filesystem::path& path, const char* mode);

// True when path does not exist or may be written by this process.
bool MayWrite(const std::filesystem::path& path);

// The process's id, as the names of temporary files carry it.
int ProcessId();

// True when the paths a and b lead to one file on disk, whatever their spelling ("./x", a
// folder by "..", an absolute path, a linked folder, a hard or a symbolic link): two existing
// files by device and inode number (on Windows by the system's own test), otherwise by the
// folder they are in and their names without regard to ASCII letter case, and where a folder
// does not exist by the resolved paths. A file to be made is thus the same as an existing one
// of its folder whose name differs from its own only in case.
bool SameFileOnDisk(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace veltrix

// files.cpp - the files of the run's directory, found without regard to letter case.

#include "host/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "base/ascii.h"
#include "host/utf16.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace veltrix {
namespace {

// Calls visit(name, is_directory) for every entry of dir (the current directory when dir is
// empty) but "." and "..". is_directory() tells whether the entry is a directory or a link to
// one; it is asked only of an entry whose name counts, as it may cost a call to the system.
#ifdef _WIN32
template <typename Visit>
bool ForEachEntry(const std::filesystem::path& dir, Visit visit) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir.empty() ? std::filesystem::path(".") : dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = Utf8FromWide(it->path().filename().native());
    visit(std::string_view(name), [&] {
      std::error_code type_error;
      return it->is_directory(type_error);
    });
  }
  return !ec;
}
#else
// Every run reads the directory several times, so it is read with the system's own calls,
// which hand over each name as it stands and mostly its type too. False when the directory
// cannot be read, or its reading broke off.
template <typename Visit>
bool ForEachEntry(const std::filesystem::path& dir, Visit visit) {
  DIR* const stream = opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) return false;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(stream);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    visit(name, [&] {
      if (entry->d_type == DT_DIR) return true;
      if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
      struct stat info {};
      return fstatat(dirfd(stream), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    });
  }
  const bool read = errno == 0;
  closedir(stream);
  return read;
}
#endif

// True when a match name, exact or not, wins over the best one so far.
bool Beats(bool exact, std::string_view name, bool best_exact, std::string_view best) {
  return exact > best_exact || (exact == best_exact && name < best);
}

}  // namespace

NameMatch MatchName(std::string_view pattern, std::string_view name, bool wildcards) {
  if (pattern.size() != name.size()) return NameMatch::kNone;
  bool exact = true;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (wildcards && pattern[i] == '?') continue;
    if (pattern[i] == name[i]) continue;
    if (LowerAsciiChar(pattern[i]) != LowerAsciiChar(name[i])) return NameMatch::kNone;
    exact = false;
  }
  return exact ? NameMatch::kExactCase : NameMatch::kIgnoringCase;
}

bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper += UpperAsciiChar(c);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

Host::Host(std::filesystem::path dir, Console& console) : dir_(std::move(dir)), console_(console) {}

Host::Host(Console& console) : console_(console), has_files_(false) {}

// The directory is read in the host's own order, so of several matches the winner is picked
// by exact case first and byte order second, never by the order of reading. See Note [file
// lookup]. The type of an entry is looked at only when its name would win, as that may cost
// a call to the file system.
std::optional<std::string> Host::Find(std::string_view pattern, bool wildcards) const {
  std::optional<std::string> best;
  if (!has_files_ || IsDeviceNameHere(pattern)) return best;
  bool best_exact = false;
  ForEachEntry(dir_, [&](std::string_view name, auto is_directory) {
    const NameMatch match = MatchName(pattern, name, wildcards);
    if (match == NameMatch::kNone) return;
    const bool exact = match == NameMatch::kExactCase;
    if (best && !Beats(exact, name, best_exact, *best)) return;
    if (is_directory()) return;
    best.emplace(name);
    best_exact = exact;
  });
  return best;
}

std::vector<std::string> Host::FileNames() const {
  std::vector<std::string> names;
  if (!has_files_) return names;
  ForEachEntry(dir_, [&](std::string_view name, auto is_directory) {
    if (!is_directory()) names.emplace_back(name);
  });
  return names;
}

std::optional<std::string> Host::FindFile(std::string_view pattern) const {
  return Find(pattern, true);
}

std::filesystem::path Host::PathOf(std::string_view name) const {
  std::filesystem::path leaf = PathOfName(name);
  return dir_.empty() ? leaf : dir_ / leaf;
}

Host::OpenResult Host::OpenForReading(std::string_view name, FileHandle* file) const {
  std::optional<std::string> found = FindFile(name);
  if (!found) return OpenResult::kNotFound;
  file->reset(OpenPath(PathOf(*found), "rb"));
  return *file ? OpenResult::kOpened : OpenResult::kCannotOpen;
}

std::string Host::NameForWriting(std::string_view name) const {
  std::optional<std::string> found = Find(name, false);
  return found ? *found : std::string(name);
}

FileHandle Host::OpenForWriting(std::string_view name) const {
  if (!has_files_ || IsDeviceNameHere(name)) return nullptr;
  // As for the program: a file that may not be written is refused, also where this process's
  // rights would let it write the file anyway (as root, which file modes do not stop).
  std::filesystem::path path = PathOf(NameForWriting(name));
  if (!MayWrite(path)) return nullptr;
  return FileHandle(OpenPath(path, "wb"));
}

void Host::RemoveFile(std::string_view name) const {
  // A "?" in a name to delete is taken literally, so a deletion never reaches another file.
  std::optional<std::string> found = Find(name, false);
  if (!found) return;
  std::error_code ec;
  std::filesystem::remove(PathOf(*found), ec);
}

bool Host::SameFile(std::string_view a, std::string_view b) const {
  if (!has_files_) return false;
  return SameFileOnDisk(PathOf(NameForWriting(a)), PathOf(NameForWriting(b)));
}

bool Host::DirectoryReadable() const {
  if (!has_files_) return true;
  return ForEachEntry(dir_, [](std::string_view, auto) {});
}

std::string Host::DirectoryName() const {
  if (dir_.empty()) return ".";
  return NameOfPath(dir_);
}

}  // namespace veltrix

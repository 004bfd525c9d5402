// files.cpp - file lookup and file opening in the run's directory.

#include "host/files.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <vector>

#include "ascii.h"
#include "host/interrupt_cleanup.h"
#include "host/utf16.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <chrono>
#include <thread>
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <fcntl.h>
#include <sys/syscall.h>
#endif

namespace veltrix {
namespace {

#ifdef _WIN32
constexpr bool kDeviceNames = true;
#else
constexpr bool kDeviceNames = false;
#endif

bool ExactMatch(std::string_view pattern, std::string_view name) {
  if (pattern.size() != name.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

bool MatchesNoWildcards(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) return false;
  }
  return true;
}

// Calls visit(name, is_directory) for every entry of dir (the current directory when dir is
// empty) but "." and "..". is_directory() tells whether the entry is a directory or a link to
// one; it is asked only of an entry whose name counts, as it may cost a call to the system.
#ifdef _WIN32
template <typename Visit>
void ForEachEntry(const std::filesystem::path& dir, Visit visit) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir.empty() ? std::filesystem::path(".") : dir, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = Utf8FromWide(it->path().filename().native());
    visit(std::string_view(name), [&] {
      std::error_code type_error;
      return it->is_directory(type_error);
    });
  }
}
#else
// Every run reads the directory several times, so it is read with the system's own calls,
// which hand over each name as it stands and mostly its type too.
template <typename Visit>
void ForEachEntry(const std::filesystem::path& dir, Visit visit) {
  DIR* const stream = opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) return;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    visit(name, [&] {
      if (entry->d_type == DT_DIR) return true;
      if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
      struct stat info {};
      return fstatat(dirfd(stream), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    });
  }
  closedir(stream);
}
#endif

// The path of a name, which is UTF-8 inside the program: on Windows through the wide form, so
// the path never passes through the ANSI code page.
std::filesystem::path PathOfName(std::string_view name) {
#ifdef _WIN32
  return std::filesystem::path(WideFromUtf8(name));
#else
  return std::filesystem::path(std::string(name));
#endif
}

std::FILE* OpenPath(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  // The system's C runtime knows no "x" in a mode: exclusive creation is asked of _wopen.
  if (std::string_view(mode) == "wbx") {
    int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) _close(fd);
    return file;
  }
  std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(path.c_str(), wide_mode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

// True when path does not exist or may be written by this process.
bool Writable(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
#ifdef _WIN32
  return (std::filesystem::status(path, ec).permissions() & std::filesystem::perms::owner_write) !=
         std::filesystem::perms::none;
#else
  return access(path.c_str(), W_OK) == 0;
#endif
}

// Puts the complete new file in place of the old one. Where the system can swap two names in
// one step, the old file is swapped to the temporary name and then deleted: the target name
// shows the old or the new program at every moment, as with a rename. Unlike a rename over an
// existing file, the swap leaves the file system free to write the new file out when it
// chooses, and an old file that the previous build wrote moments ago then usually has no
// blocks on the disk to free, so a build that is run again and again finishes sooner. The new
// program is not synced: a power cut in the next seconds may cost it, and running the build
// again makes it again; the old file is never lost to a failed build.
void ReplaceFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                 std::error_code& ec) {
#if defined(__linux__) && defined(SYS_renameat2)
  // Only a regular file is swapped out: a rename refuses to replace a directory, and a link
  // is replaced by it, not followed.
  constexpr unsigned kRenameExchange = 1u << 1;  // RENAME_EXCHANGE of renameat2
  struct stat old_file {};
  if (lstat(target.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode) &&
      syscall(SYS_renameat2, AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), kRenameExchange) ==
          0) {
    std::filesystem::remove(temp, ec);
    ec.clear();  // the new program is in place; an old copy left behind is only clutter
    return;
  }
  // No old file, or a file system that cannot swap: a plain rename.
#endif
#ifdef _WIN32
  // Another program that holds the target open (an editor, a virus scanner looking at a new
  // file) makes the replacement fail for a moment; it is tried again for about a second.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      ec.clear();
      return;
    }
    DWORD error = GetLastError();
    std::error_code type_error;
    bool held =
        error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
        (error == ERROR_ACCESS_DENIED && !std::filesystem::is_directory(target, type_error));
    ec.assign(static_cast<int>(error), std::system_category());
    if (!held || attempt >= 20) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
#else
  std::filesystem::rename(temp, target, ec);
#endif
}

// The newest-version search: a version is three characters, one per digit; "?" is a digit
// not yet decided.
constexpr size_t kVersionDigits = 3;
constexpr std::string_view kSpinExtension = ".Spin";

// True when a name of names matches pattern. See Note [file lookup].
bool AnyMatches(const std::vector<std::string>& names, std::string_view pattern) {
  for (const std::string& name : names) {
    if (NameMatches(pattern, name)) return true;
  }
  return false;
}

// Decides the version digit at position, highest digit first, keeping the digits before it.
// Once a digit has a match the result comes from the files with that digit, or is the
// fallback: the search never goes back to try a lower digit. The patterns are tried on one
// reading of the directory, names.
std::string FindVersionFrom(const std::vector<std::string>& names, std::string_view base,
                            std::string* pattern, size_t position) {
  for (char digit = '9'; digit >= '0'; --digit) {
    (*pattern)[position] = digit;
    std::string name = std::string(base) + "_" + *pattern;
    if (!AnyMatches(names, name + std::string(kSpinExtension))) continue;
    if (position + 1 == kVersionDigits) return name;
    return FindVersionFrom(names, base, pattern, position + 1);
  }
  if (AnyMatches(names, std::string(base) + std::string(kSpinExtension))) return std::string(base);
  return {};
}

int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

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

bool NameMatches(std::string_view pattern, std::string_view name) {
  if (pattern.size() != name.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && LowerAsciiChar(pattern[i]) != LowerAsciiChar(name[i])) return false;
  }
  return true;
}

namespace {
// True when a match name, exact or not, wins over the best one so far.
bool Beats(bool exact, std::string_view name, bool best_exact, std::string_view best) {
  return exact > best_exact || (exact == best_exact && name < best);
}
}  // namespace

// The directory is read in the host's own order, so of several matches the winner is picked
// by exact case first and byte order second, never by the order of reading. See Note [file
// lookup]. The type of an entry is looked at only when its name would win, as that may cost
// a call to the file system.
std::optional<std::string> Host::Find(std::string_view pattern, bool wildcards) const {
  std::optional<std::string> best;
  if (!has_files_ || (kDeviceNames && IsDeviceName(pattern))) return best;
  bool best_exact = false;
  ForEachEntry(dir_, [&](std::string_view name, auto is_directory) {
    bool match = wildcards ? NameMatches(pattern, name) : MatchesNoWildcards(pattern, name);
    if (!match) return;
    bool exact = wildcards ? ExactMatch(pattern, name) : name == pattern;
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

bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper += UpperAsciiChar(c);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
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
  if (!has_files_ || (kDeviceNames && IsDeviceName(name))) return nullptr;
  // As for the program: a file that may not be written is refused, also where this process's
  // rights would let it write the file anyway (as root, which file modes do not stop).
  std::filesystem::path path = PathOf(NameForWriting(name));
  if (!Writable(path)) return nullptr;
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
  std::optional<std::string> found_a = FindFile(a);
  std::optional<std::string> found_b = FindFile(b);
  if (!found_a || !found_b) return false;
  std::error_code ec;
  bool same = std::filesystem::equivalent(PathOf(*found_a), PathOf(*found_b), ec);
  return !ec && same;
}

std::string FindNewestVersion(const Host& host, std::string_view base) {
  std::string pattern(kVersionDigits, '?');
  return FindVersionFrom(host.FileNames(), base, &pattern, 0);
}

#ifdef O_TMPFILE
namespace {

// Opens a file without a name in dir, to be named by LinkUnnamed; null where the file system
// cannot, or where the name could not be given later because /proc is missing. The mode is
// that of a file created by name: 0666 less the umask.
std::FILE* OpenUnnamed(const std::filesystem::path& dir) {
  if (access("/proc/self/fd", X_OK) != 0) return nullptr;
  int fd = open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
  return file;
}

// Gives the unnamed file open as fd the name path; false when it is taken or linking fails.
bool LinkUnnamed(int fd, const std::filesystem::path& path) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace
#endif

AtomicFile::AtomicFile(const Host& host, std::string_view name, TempFile temp_file)
    : name_(host.NameForWriting(name)) {
  target_ = host.PathOf(name_);
  // The rename would replace a file that may not be written, so such a file is refused as
  // opening it for writing would refuse it.
  if (!host.has_files() || !Writable(target_) || (kDeviceNames && IsDeviceName(name_))) return;
#ifdef O_TMPFILE
  if (temp_file == TempFile::kUnnamedWherePossible) file_.reset(OpenUnnamed(host.dir()));
  unnamed_ = file_ != nullptr;
#else
  (void)temp_file;
#endif
  if (!file_) {
    // The file and its entry in the interrupt record come into being together.
    InterruptsHeld held;
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
      temp_ = NextTempPath();
      std::error_code ec;
      if (std::filesystem::exists(temp_, ec)) continue;
      // Exclusive creation: a file of that name made since the check is never overwritten.
      file_.reset(OpenPath(temp_, "wbx"));
      if (!file_ && !std::filesystem::exists(temp_, ec)) break;
    }
    if (file_) record_entry_ = RecordTempFile(temp_.c_str(), file_.get());
  }
  if (!file_) return;
  // The writer hands over whole blocks, which a stream buffer would only split and copy.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  writer_ = std::make_unique<LineWriter>(file_.get());
}

std::filesystem::path AtomicFile::NextTempPath() {
  static std::atomic<int> counter{0};
  std::string temp_name =
      "." + name_ + "." + std::to_string(ProcessId()) + "." + std::to_string(counter++) + ".tmp";
  return target_.parent_path() / PathOfName(temp_name);
}

void AtomicFile::RemoveTemp() {
  if (temp_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
  ForgetTempFile(record_entry_);
  record_entry_ = -1;
}

AtomicFile::~AtomicFile() {
  if (done_ || !file_) return;
  writer_.reset();
  InterruptsHeld held;
  file_.reset();
  RemoveTemp();
}

bool AtomicFile::Commit() {
  if (!file_ || done_) return false;
  done_ = true;
  bool ok = writer_->Flush();
  writer_.reset();
  // From naming the file to putting it in place an interruption waits, so it finds the old
  // target or the new one, and no temporary file.
  InterruptsHeld held;
#ifdef O_TMPFILE
  if (ok && unnamed_) {
    int fd = fileno(file_.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path path = NextTempPath();
      if (LinkUnnamed(fd, path)) {
        temp_ = std::move(path);
        break;
      }
      if (errno != EEXIST) break;
    }
    if (temp_.empty()) ok = false;
  }
#endif
  if (std::fclose(file_.release()) != 0) ok = false;
  std::error_code ec;
  if (ok) ReplaceFile(temp_, target_, ec);
  if (!ok || ec) {
    RemoveTemp();
    return false;
  }
  ForgetTempFile(record_entry_);
  record_entry_ = -1;
  return true;
}

}  // namespace veltrix

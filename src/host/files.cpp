// files.cpp - file lookup and file opening in the run's directory.

#include "host/files.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/ascii.h"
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

// The path of a name, which is UTF-8 inside the program: on Windows through the wide form, so
// the path never passes through the ANSI code page.
std::filesystem::path PathOfName(std::string_view name) {
#ifdef _WIN32
  return std::filesystem::path(WideFromUtf8(name));
#else
  return std::filesystem::path(std::string(name));
#endif
}

// Opens path as fopen does for "rb", "wb" and "wbx" (exclusive creation), close-on-exec (not
// inheritable on Windows), so a program that the run starts never holds the run's files open.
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

// Puts the complete new file in place of the old one in one atomic step: the target name
// shows the old or the new file at every moment. Where the system can swap two names in one
// step, an old regular file is swapped to the temporary name and then deleted: a rename over
// an existing file makes the file system write the new file's blocks out before it returns
// (so that a crash cannot leave an empty program), which costs a build that is run again and
// again a large part of its time; the swap leaves that to the file system's own pace. The new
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
    ec.clear();  // the new file is in place; an old copy left behind is only clutter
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

// A finished or unfinished temporary file and the target it is to replace.
struct Host::Pending {
  FileHandle file;             // open until the file is ready
  std::filesystem::path temp;  // empty while the file has no name
  std::filesystem::path target;
  std::string name;  // the target's name for a message
  bool unnamed = false;
  int link_fd = -1;             // the closed unnamed file, still to be named
  bool keep_unchanged = false;  // a target of the same bytes is kept
  bool unchanged = false;       // the target holds the same bytes: it is not replaced
  int record_entry = -1;

  // Deletes the named temporary file and its entry in the interrupt record. Call while
  // InterruptsHeld exists.
  void RemoveTemp() {
    file.reset();
#ifndef _WIN32
    if (link_fd >= 0) close(link_fd);
#endif
    link_fd = -1;
    if (temp.empty()) return;
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    ForgetTempFile(record_entry);
    record_entry = -1;
    temp.clear();
  }

  // Gives the file the old file's mode and closes it. False when that fails or the target
  // cannot be replaced by a file. Call while InterruptsHeld exists.
  bool Ready();
  // Puts the ready file in place: an unnamed file is linked under the target's name when
  // there is no target, else, as a named file is, renamed over it. False when that fails.
  bool Replace();
};

namespace {

// The longest file name that a directory takes: 255 bytes on the Linux file systems, 255
// UTF-16 units on Windows, which a name of as many UTF-8 bytes never exceeds.
constexpr size_t kMaxNameBytes = 255;

// A fresh path for the temporary file of target.
std::filesystem::path NextTempPath(const std::filesystem::path& target) {
  static std::atomic<int> counter{0};
#ifdef _WIN32
  const std::string name = Utf8FromWide(target.filename().native());
#else
  const std::string name = target.filename().native();
#endif
  return target.parent_path() /
         PathOfName(TempFileName(name, ProcessId(), counter++, kMaxNameBytes));
}

// Gives a file that replaces the file at target that file's permission bits and, where the
// process may, its owner and group. A link or a missing target leaves the new file as made.
void KeepMode([[maybe_unused]] std::FILE* file,
              [[maybe_unused]] const std::filesystem::path& target) {
#ifndef _WIN32
  struct stat old_file {};
  if (lstat(target.c_str(), &old_file) != 0 || !S_ISREG(old_file.st_mode)) return;
  const int fd = fileno(file);
  struct stat new_file {};
  if (fstat(fd, &new_file) == 0 &&
      (new_file.st_uid != old_file.st_uid || new_file.st_gid != old_file.st_gid)) {
    // As sed -i: owner and group where allowed, else the group alone where allowed.
    if (fchown(fd, old_file.st_uid, old_file.st_gid) != 0) {
      [[maybe_unused]] int ignored = fchown(fd, static_cast<uid_t>(-1), old_file.st_gid);
    }
  }
  fchmod(fd, old_file.st_mode & 0777);
#endif
}

// True when the files at a and b hold the same bytes; b must be a regular file, not a link.
// False when either cannot be read.
bool SameContent(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::symlink_status(b, ec).type() != std::filesystem::file_type::regular) {
    return false;
  }
  FileHandle file_a(OpenPath(a, "rb"));
  FileHandle file_b(OpenPath(b, "rb"));
  if (!file_a || !file_b || FileSize(file_a.get()) != FileSize(file_b.get())) return false;
  constexpr size_t kBlock = 1 << 16;
  std::vector<char> block_a(kBlock);
  std::vector<char> block_b(kBlock);
  for (;;) {
    const size_t got_a = std::fread(block_a.data(), 1, kBlock, file_a.get());
    const size_t got_b = std::fread(block_b.data(), 1, kBlock, file_b.get());
    if (got_a != got_b || std::memcmp(block_a.data(), block_b.data(), got_a) != 0) return false;
    if (got_a < kBlock) {
      return std::ferror(file_a.get()) == 0 && std::ferror(file_b.get()) == 0 &&
             std::feof(file_a.get()) != 0 && std::feof(file_b.get()) != 0;
    }
  }
}

}  // namespace

std::string TempFileName(std::string_view name, int pid, int n, size_t max_bytes) {
  std::string tail;
  tail += '.';
  tail += std::to_string(pid);
  tail += '.';
  tail += std::to_string(n);
  tail += ".tmp";
  size_t keep = name.size();
  if (1 + keep + tail.size() > max_bytes) {
    keep = max_bytes > 1 + tail.size() ? max_bytes - 1 - tail.size() : 0;
    // Never in the middle of a UTF-8 sequence: no continuation byte begins the cut-off part.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string temp;
  temp.reserve(1 + keep + tail.size());
  temp += '.';
  temp.append(name.data(), keep);
  temp += tail;
  return temp;
}

bool Host::Pending::Ready() {
  std::error_code ec;
  // A directory is never replaced by a file: found now, before any file is put in place.
  bool ok = !std::filesystem::is_directory(std::filesystem::symlink_status(target, ec));
  if (ok) KeepMode(file.get(), target);
    // The file is complete: with keep_unchanged it is compared with the target, a file without a
    // name through its descriptor before it is closed, a named one once it is closed (Windows
    // opens no second handle to a file that is open for writing).
#ifdef O_TMPFILE
  if (ok && unnamed) {
    if (keep_unchanged) {
      unchanged = SameContent("/proc/self/fd/" + std::to_string(fileno(file.get())), target);
    }
    // The unnamed file is named after it has been closed, through a descriptor of its own.
    link_fd = fcntl(fileno(file.get()), F_DUPFD_CLOEXEC, 0);
    if (link_fd < 0) ok = false;
  }
#endif
  if (std::fclose(file.release()) != 0) ok = false;
  if (ok && keep_unchanged && !unnamed) unchanged = SameContent(temp, target);
  return ok;
}

bool Host::Pending::Replace() {
  // An unchanged target stays as it is; the temporary file goes.
  if (unchanged) return true;
#ifdef O_TMPFILE
  if (unnamed) {
    // Without a target the file gets the target's name in one step and never has another.
    const bool placed = LinkUnnamed(link_fd, target);
    for (int attempt = 0; !placed && attempt < 100; ++attempt) {
      std::filesystem::path path = NextTempPath(target);
      if (LinkUnnamed(link_fd, path)) {
        temp = std::move(path);
        break;
      }
      if (errno != EEXIST) break;
    }
    close(link_fd);
    link_fd = -1;
    if (placed) return true;
    if (temp.empty()) return false;
  }
#endif
  std::error_code ec;
  ReplaceFile(temp, target, ec);
  if (ec) return false;
  temp.clear();
  ForgetTempFile(record_entry);
  record_entry = -1;
  return true;
}

Host::Host(std::filesystem::path dir, Console& console) : dir_(std::move(dir)), console_(console) {}

Host::Host(Console& console) : console_(console), has_files_(false) {}

Host::~Host() { DropHeld(); }

bool Host::CommitHeld(std::string* failed) {
  holding_ = false;
  bool ok = !held_failed_;
  {
    InterruptsHeld held;
    for (std::unique_ptr<Pending>& pending : held_) {
      if (!ok || pending->Ready()) continue;
      ok = false;
      if (failed != nullptr) *failed = pending->name;
    }
    for (std::unique_ptr<Pending>& pending : held_) {
      if (ok && !pending->Replace()) {
        ok = false;
        if (failed != nullptr) *failed = pending->name;
      }
      pending->RemoveTemp();
    }
  }
  held_.clear();
  held_failed_ = false;
  return ok;
}

void Host::DropHeld() {
  holding_ = false;
  held_failed_ = false;
  if (held_.empty()) return;
  InterruptsHeld held;
  for (std::unique_ptr<Pending>& pending : held_) pending->RemoveTemp();
  held_.clear();
}

bool Host::DirectoryReadable() const {
  if (!has_files_) return true;
  return ForEachEntry(dir_, [](std::string_view, auto) {});
}

std::string Host::DirectoryName() const {
  if (dir_.empty()) return ".";
#ifdef _WIN32
  return Utf8FromWide(dir_.native());
#else
  return dir_.native();
#endif
}

AtomicFile::AtomicFile(Host& host, std::string_view name, TempFile temp_file)
    : host_(host), pending_(std::make_unique<Host::Pending>()), name_(host.NameForWriting(name)) {
  Host::Pending& p = *pending_;
  p.keep_unchanged = host.keep_unchanged_;
  p.target = host.PathOf(name_);
  p.name = name_;
  // The rename would replace a file that may not be written, so such a file is refused as
  // opening it for writing would refuse it.
  std::error_code ec;
  if (!host.has_files() || !Writable(p.target) || (kDeviceNames && IsDeviceName(name_)) ||
      std::filesystem::is_directory(std::filesystem::symlink_status(p.target, ec))) {
    host.FailHeld();
    return;
  }
#ifdef O_TMPFILE
  if (temp_file == TempFile::kUnnamedWherePossible) p.file.reset(OpenUnnamed(host.dir()));
  p.unnamed = unnamed_ = p.file != nullptr;
#else
  (void)temp_file;
#endif
  if (!p.file) {
    // The file and its entry in the interrupt record come into being together.
    InterruptsHeld held;
    for (int attempt = 0; attempt < 100 && !p.file; ++attempt) {
      p.temp = NextTempPath(p.target);
      if (std::filesystem::exists(p.temp, ec)) continue;
      // Exclusive creation: a file of that name made since the check is never overwritten.
      p.file.reset(OpenPath(p.temp, "wbx"));
      if (!p.file && !std::filesystem::exists(p.temp, ec)) break;
    }
    if (p.file) {
      p.record_entry = RecordTempFile(p.temp.c_str(), p.file.get());
    } else {
      p.temp.clear();
    }
  }
  if (!p.file) {
    host.FailHeld();
    return;
  }
  file_ = p.file.get();
  // The writer hands over whole blocks, which a stream buffer would only split and copy.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  writer_ = std::make_unique<LineWriter>(file_);
}

AtomicFile::~AtomicFile() {
  if (done_ || !pending_->file) return;
  writer_.reset();
  host_.FailHeld();
  InterruptsHeld held;
  pending_->RemoveTemp();
}

bool AtomicFile::Commit() {
  if (done_ || !pending_->file) return false;
  done_ = true;
  bool ok = writer_->Flush();
  writer_.reset();
  if (host_.holding_) {
    InterruptsHeld held;
    if (!ok) {
      host_.FailHeld();
      pending_->RemoveTemp();
      return false;
    }
    // The record points at the path, which stays where it is inside the held object.
    host_.held_.push_back(std::move(pending_));
    return true;
  }
  // From naming the file to putting it in place an interruption waits, so it finds the old
  // target or the new one, and no temporary file.
  InterruptsHeld held;
  if (ok && !pending_->Ready()) ok = false;
  if (ok && !pending_->Replace()) ok = false;
  pending_->RemoveTemp();
  return ok;
}

}  // namespace veltrix

// atomic_file.cpp - a file written in full or not at all: a temporary file, made ready, then
// put in place of its target in one step.

#include "host/atomic_file.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include "host/interrupt_cleanup.h"
#include "host/utf16.h"

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#else
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace veltrix {
namespace {

// The longest file name that a directory takes: 255 bytes on the Linux file systems, 255
// UTF-16 units on Windows, which a name of as many UTF-8 bytes never exceeds.
constexpr size_t kMaxNameBytes = 255;

// The folder of path, "." for a bare name.
[[maybe_unused]] std::filesystem::path FolderOf(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// True when a file may be put in place of target: nothing is there, a regular file, or a link
// to one of them or to nothing (the link itself is replaced). A directory, a device, a pipe or
// a socket is never replaced.
bool Replaceable(const std::filesystem::path& target) {
  std::error_code ec;
  const std::filesystem::file_type own = std::filesystem::symlink_status(target, ec).type();
  if (own == std::filesystem::file_type::not_found) return true;
  if (own == std::filesystem::file_type::regular) return true;
  if (own != std::filesystem::file_type::symlink) return false;
  const std::filesystem::file_type led_to = std::filesystem::status(target, ec).type();
  return led_to == std::filesystem::file_type::regular ||
         led_to == std::filesystem::file_type::not_found;
}

// True when the target's own name fits its folder's limit on a name: in bytes on POSIX
// systems, in UTF-16 units on Windows.
bool NameFits(const std::filesystem::path& target) {
  size_t limit = kMaxNameBytes;
#ifndef _WIN32
  const long max = pathconf(FolderOf(target).c_str(), _PC_NAME_MAX);
  if (max > 0) limit = static_cast<size_t>(max);
#endif
  return target.filename().native().size() <= limit;
}

// True unless a sticky folder keeps this process from replacing a target that another user
// owns (a rename there fails although the folder may be written).
bool StickyAllows([[maybe_unused]] const std::filesystem::path& target) {
#ifndef _WIN32
  struct stat folder {};
  struct stat old_file {};
  if (stat(FolderOf(target).c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) {
    return true;
  }
  if (lstat(target.c_str(), &old_file) != 0) return true;
  const uid_t self = geteuid();
  return self == 0 || old_file.st_uid == self || folder.st_uid == self;
#else
  return true;
#endif
}

// A fresh path for the temporary file of target.
std::filesystem::path NextTempPath(const std::filesystem::path& target) {
  static std::atomic<int> counter{0};
  const std::string name = NameOfPath(target.filename());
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

#ifdef O_TMPFILE
// Opens a file without a name in folder, to be named by LinkUnnamed; null where the file
// system cannot, or where the name could not be given later because /proc is missing. The
// mode is that of a file created by name: 0666 less the umask.
std::FILE* OpenUnnamed(const std::filesystem::path& folder) {
  if (access("/proc/self/fd", X_OK) != 0) return nullptr;
  int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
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
#endif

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

AtomicFile::AtomicFile(const Host& host, std::string_view name, TempFile temp_file)
    : name_(host.NameForWriting(name)), target_(host.PathOf(name_)) {
  // The rename would replace a file that may not be written, so such a file is refused as
  // opening it for writing would refuse it.
  if (!host.has_files() || !MayWrite(target_) || IsDeviceNameHere(name_) || !Replaceable(target_)) {
    return;
  }
#ifdef O_TMPFILE
  if (temp_file == TempFile::kUnnamedWherePossible) file_.reset(OpenUnnamed(FolderOf(target_)));
  unnamed_ = file_ != nullptr;
#else
  (void)temp_file;
#endif
  if (!file_) {
    std::error_code ec;
    // The file and its entry in the interrupt record come into being together.
    InterruptsHeld held;
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
      temp_ = NextTempPath(target_);
      if (std::filesystem::exists(temp_, ec)) continue;
      // Exclusive creation: a file of that name made since the check is never overwritten.
      file_.reset(OpenPath(temp_, "wbx"));
      if (!file_ && !std::filesystem::exists(temp_, ec)) break;
    }
    if (file_) {
      record_entry_ = RecordTempFile(temp_.c_str(), file_.get());
    } else {
      temp_.clear();
    }
  }
  if (!file_) return;
  // The writer hands over whole blocks, which a stream buffer would only split and copy.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  writer_ = std::make_unique<LineWriter>(file_.get());
  if (host.keep_unchanged()) {
    std::error_code ec;
    if (std::filesystem::symlink_status(target_, ec).type() ==
        std::filesystem::file_type::regular) {
      old_.reset(OpenPath(target_, "rb"));
    }
    if (old_) writer_->CompareFirst(old_.get());
  }
}

AtomicFile::~AtomicFile() {
  if (state_ == State::kDone || (!file_ && temp_.empty() && link_fd_ < 0)) return;
  InterruptsHeld held;
  Drop();
}

bool AtomicFile::Fail(Error* err) {
  err->text = "Cannot write " + name_;
  err->file = name_;
  err->line = 0;
  return false;
}

bool AtomicFile::Finish(Error* err) {
  if (state_ != State::kWriting || !file_) return Fail(err);
  const bool written = writer_->Flush();
  unchanged_ = old_ != nullptr && writer_->SameAsOld();
  writer_.reset();
  old_.reset();
  state_ = State::kFinished;
  return written || Fail(err);
}

bool AtomicFile::Prepare(Error* err) {
  if (state_ == State::kWriting && !Finish(err)) return false;
  if (state_ != State::kFinished) return Fail(err);
  // Found now, before any file of the run is put in place: a target that cannot be replaced
  // by a file, a name too long for its folder, a sticky folder that keeps another's file.
  bool ok = Replaceable(target_) && NameFits(target_) && StickyAllows(target_);
  if (ok) KeepMode(file_.get(), target_);
#ifdef O_TMPFILE
  if (ok && unnamed_) {
    // The unnamed file is named after it has been closed, through a descriptor of its own.
    link_fd_ = fcntl(fileno(file_.get()), F_DUPFD_CLOEXEC, 0);
    if (link_fd_ < 0) ok = false;
  }
#endif
  if (std::fclose(file_.release()) != 0) ok = false;
  state_ = State::kPrepared;
  return ok || Fail(err);
}

bool AtomicFile::Replace(Error* err) {
  if (state_ != State::kPrepared) return Fail(err);
  state_ = State::kDone;
  // An unchanged target stays as it is; the temporary file goes.
  if (unchanged_) {
    Drop();
    return true;
  }
#ifdef O_TMPFILE
  if (unnamed_) {
    // Without a target the file gets the target's name in one step and never has another.
    const bool placed = LinkUnnamed(link_fd_, target_);
    for (int attempt = 0; !placed && attempt < 100; ++attempt) {
      std::filesystem::path path = NextTempPath(target_);
      if (LinkUnnamed(link_fd_, path)) {
        temp_ = std::move(path);
        break;
      }
      if (errno != EEXIST) break;
    }
    close(link_fd_);
    link_fd_ = -1;
    if (placed) return true;
    if (temp_.empty()) return Fail(err);
  }
#endif
  std::error_code ec;
  ReplaceFile(temp_, target_, ec);
  if (ec) {
    Drop();
    return Fail(err);
  }
  temp_.clear();
  ForgetTempFile(record_entry_);
  record_entry_ = -1;
  return true;
}

bool AtomicFile::Commit(Error* err) {
  // From naming the file to putting it in place an interruption waits, so it finds the old
  // target or the new one, and no temporary file.
  InterruptsHeld held;
  if (Prepare(err) && Replace(err)) return true;
  Drop();
  return false;
}

void AtomicFile::Drop() {
  state_ = State::kDone;
  writer_.reset();
  old_.reset();
  file_.reset();
#ifndef _WIN32
  if (link_fd_ >= 0) close(link_fd_);
#endif
  link_fd_ = -1;
  if (temp_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
  ForgetTempFile(record_entry_);
  record_entry_ = -1;
  temp_.clear();
}

}  // namespace veltrix

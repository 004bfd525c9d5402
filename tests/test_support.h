// test_support.h - temporary directories, files and runs of the built program for tests.

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"
#include "host/files.h"
#include "host/paths.h"
#include "veltrix/run_context.h"

// VELTRIX_TEST_ASAN: defined when the tests are built with the address sanitizer, whose
// runtime needs memory and file descriptors that some limits leave it no room for.
#if defined(__SANITIZE_ADDRESS__)
#define VELTRIX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRIX_TEST_ASAN 1
#endif
#endif

namespace veltrix::test {

// A fresh, empty directory that is removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes content byte for byte to name in the directory.
  void Write(std::string_view name, std::string_view content) const;
  // The content of name in the directory; "" when it does not exist.
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // The names of all files in the directory, sorted.
  std::vector<std::string> Files() const;
  // The path of name (UTF-8) in the directory.
  std::filesystem::path PathOf(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// Sets the time of the file name in dir seconds_back into the past (into the future when
// negative), as a change of a prerequisite would, without waiting for the clock.
void MakeOlder(const TempDir& dir, const std::string& name, int seconds_back);
// How many times a build rule ran: one line per run in dir's runs.txt.
size_t RecordedRuns(const TempDir& dir);

// Writes an empty file of each name into dir.
void WriteEmptyFiles(const TempDir& dir, const std::vector<std::string>& names);

// The lines joined, each ended by CR LF: the way expected files and console text look.
std::string CrLf(const std::vector<std::string>& lines);

// n spaces.
inline std::string Sp(size_t n) { return std::string(n, ' '); }

// A source listing line: address and byte fields in columns 1 to 24 (left, padded with
// spaces), the source text from column 25.
inline std::string Lst(std::string left, std::string_view source = {}) {
  left.resize(24, ' ');
  return left.append(source);
}
// A listing line that names opcode number (two hexadecimal digits) name.
inline std::string Opc(const std::string& number, const std::string& name) {
  return Lst(Sp(8) + number, Sp(8) + "OPC     " + name);
}
// The end line of a listing.
inline std::string ListingEnd() { return Lst("", Sp(8) + "END"); }
// A listing that holds nothing but its end line.
inline std::string EndOnlyListing() { return Lst("", Sp(8) + "END") + "\r\n"; }
// A kernel template: a heading line, the marker line, then body; each line ended by CR LF.
inline std::string KernelTemplate(std::vector<std::string> body) {
  body.insert(body.begin(), {"' kernel template for the test", "' <<KERNEL FOR LCC>>"});
  return CrLf(body);
}

// The lines of text without their line ends (LF or CR LF); a last line without one still
// counts.
std::vector<std::string> SplitLines(std::string_view text);

// UTF-16LE with its mark, from UTF-8 of one to three bytes per character (all the tests
// write). It is kept apart from the program's own conversion, which tests check against it.
std::string ToUtf16Le(std::string_view utf8);

// The content of the file at path, byte for byte; "" when it cannot be read.
std::string ReadWhole(const std::filesystem::path& path);

// The content of a file in the source tree (path relative to the repository root).
std::string ReadSourceFile(std::string_view relative_path);

struct RunResult {
  bool exited = false;   // ended by exit, not by a signal or (on Windows) a crash
  int status = -1;       // exit status; -1 on POSIX systems when the program did not exit
  int signal = 0;        // what ended it otherwise: the signal, or on Windows the crash's code
  std::string out;       // standard output, when it went to a file
  std::string err;       // standard error
  long max_rss_kib = 0;  // peak resident memory (POSIX); includes the test's own at the start
};

// How a program is started: in a folder, with standard input from the null device, standard
// output and error in files that the result holds, and, as a shell starts it, with the
// default handling of every signal. The fields change that; on Windows only the default
// launch exists, and a run asked for more fails with a message in err.
struct Launch {
  bool as_nobody = false;        // without root's right to ignore file permissions
  uint64_t file_size_limit = 0;  // RLIMIT_FSIZE in bytes, as "ulimit -f" sets it; 0 for none
  enum class Out { kFile, kClosed, kBrokenPipe, kFull } out = Out::kFile;  // standard output
  std::filesystem::path input;  // standard input from this file, not the null device
};

// Writes the example's listing as NAME.Lst and its kernel template into dir.
void WriteExample(const TempDir& dir, const std::string& name = "hello");

// Puts the inputs of the golden case in case_dir (a directory under tests/golden/) into dir:
// the files of the source directory that its file "base" names, then those of its input/
// (a later file of the same name wins; a name that ends in ".exe" in any letter case is made
// executable), then the stand-in compilers that its file "stand_ins" names, one per line, a
// name followed by " record_args" for the stand-in of tests/stand_ins/record_args.cpp.
// Gives each input's name and content.
std::map<std::string, std::string> CopyGoldenInputs(const std::filesystem::path& case_dir,
                                                    const TempDir& dir);

// Runs the built veltrix in dir with args (each one argument), as launch says. Without root
// (as_nobody, in a process that has it) it runs the copy of VeltrixForAnyUser.
RunResult RunVeltrix(const std::filesystem::path& dir, const std::vector<std::string>& args,
                     const Launch& launch = {});

// The path of a copy of the built veltrix that any user may run: a fresh folder of mode 0755
// under the temporary directory, made once per test process and removed at its end. A test
// that runs the program without root needs it, since the build tree may sit in a folder that
// only its owner may enter. Empty, with the reason in *why, when no such copy can be made.
std::filesystem::path VeltrixForAnyUser(std::string* why);

// True when a run with Launch::as_nobody is one that file permissions apply to: this process
// runs without root, or it can give root up and reach the copy of VeltrixForAnyUser. False,
// with the reason in *why, otherwise (always on Windows, which has no root to give up).
bool PermissionsApply(std::string* why);

// Runs a program in dir with args, as launch says.
RunResult RunProgram(const std::filesystem::path& dir, const std::string& program,
                     const std::vector<std::string>& args, const Launch& launch = {});

// Sets or removes an environment variable of the test process (and the programs it starts).
void SetEnvironment(const std::string& name, const std::string& value);
void UnsetEnvironment(const std::string& name);

// The separator of the directories in PATH.
#ifdef _WIN32
constexpr char kPathSeparator = ';';
#else
constexpr char kPathSeparator = ':';
#endif

// Hands the listing lines to what the listing's reading keeps (ctx.Listing), as that reading
// does, and leaves the opcode tables as the test set them.
void KeepListing(RunContext& ctx, const std::vector<std::string>& listing);

// PATH as it is now; "" when it is not set.
std::string CurrentPath();

// Sets PATH for the life of the object and puts the old value back.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path);
  ~ScopedPath();
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  bool had_old_ = false;
  std::string old_;
};

// The file name under which a bare program name is found on PATH: on Windows with ".exe".
std::string ProgramFile(const std::string& name);

// Copies the stand-in program (tests/stand_ins/record_args.cpp) into dir as name: it records
// its arguments in argv.txt and copies symbols.in to the name after "-f". commands, when not
// empty, become the directory's standin.txt, which changes what it does.
void InstallStandIn(const TempDir& dir, std::string_view name, std::string_view commands = {});

// False where the file system takes two names that differ only in letter case for one (as on
// Windows): tests that need both side by side cannot run there.
bool CaseSensitiveNames(const TempDir& dir);

// Why a test that needs a symbolic link skips on Windows.
inline constexpr char kNoLinksOnWindows[] =
    "needs a symbolic link, which Windows makes only with a privilege (and wine not at all)";

// A file of that name in dir that the lookup finds but that cannot be opened, for the life of
// the object: on POSIX systems a link to nothing, on Windows a file that this process holds
// open without sharing it.
class UnopenableFile {
 public:
  UnopenableFile(const TempDir& dir, std::string_view name);
  ~UnopenableFile();
  UnopenableFile(const UnopenableFile&) = delete;
  UnopenableFile& operator=(const UnopenableFile&) = delete;

 private:
  void* handle_ = nullptr;
};

// A temporary directory holding the named empty files, with a capturing console and a host
// over it, for tests of the host layer.
struct HostDir {
  explicit HostDir(const std::vector<std::string>& names) { WriteEmptyFiles(dir, names); }
  TempDir dir;
  Console console{Console::Capture{}};
  Host host{dir.path(), console};
};

// A run context over no files with a capturing console, for in-process tests that need only
// text: nothing touches the disk.
struct TextContext {
  Console console{Console::Capture{}};
  Host host{console};
  RunContext ctx{host};
};

// A run context over a temporary directory with a capturing console, for in-process tests.
struct ContextFixture {
  TempDir dir;
  Console console{Console::Capture{}};
  Host host{dir.path(), console};
  RunContext ctx{host};
};

}  // namespace veltrix::test

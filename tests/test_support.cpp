// test_support.cpp - temporary directories, files and runs of the built program for tests.

#include "test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace veltrix::test {
namespace {

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device random;
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("veltrix-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                    "-" + std::to_string(random() % 100000));
    if (std::filesystem::create_directory(path_)) break;
  }
  // Mode 0755 whatever the umask, so a test may run the program in it without root.
  std::filesystem::permissions(
      path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                 std::filesystem::perms::others_exec);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Give back write permission that a test may have taken away, so everything can go.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(std::string_view name, std::string_view content) const {
  std::ofstream out(path_ / std::string(name), std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write test file " + std::string(name));
}

std::string TempDir::Read(std::string_view name) const {
  return ReadWhole(path_ / std::string(name));
}

bool TempDir::Exists(std::string_view name) const {
  return std::filesystem::exists(path_ / std::string(name));
}

std::vector<std::string> TempDir::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string ReadSourceFile(std::string_view relative_path) {
  return ReadWhole(std::filesystem::path(VELTRIX_SOURCE_DIR) / std::string(relative_path));
}

RunResult RunProgram(const std::filesystem::path& dir, const std::string& program,
                     const std::vector<std::string>& args) {
  TempDir capture;
  std::filesystem::path out_path = capture.path() / "stdout";
  std::filesystem::path err_path = capture.path() / "stderr";
  RunResult result;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  result.out = ReadWhole(out_path);
  result.err = ReadWhole(err_path);
  return result;
}

namespace {

// True when every folder from the root down to path lets other users pass (others may
// search it), so a process without root can reach path.
bool OthersCanReach(const std::filesystem::path& path, std::string* why) {
  namespace fs = std::filesystem;
  fs::path absolute = fs::absolute(path);
  for (fs::path dir = absolute.parent_path();; dir = dir.parent_path()) {
    std::error_code ec;
    fs::perms perms = fs::status(dir, ec).permissions();
    if (ec || (perms & fs::perms::others_exec) == fs::perms::none) {
      *why = dir.string() + " may not be entered by other users";
      return false;
    }
    if (dir == dir.parent_path()) return true;
  }
}

// The copy of VeltrixForAnyUser: made on first use, removed with its folder at the end.
class SharedCopy {
 public:
  SharedCopy() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) {
      why_ = "no temporary directory: " + ec.message();
      return;
    }
    std::string pattern = (base / "veltrix-any-user-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      why_ = "cannot make a folder in " + base.string();
      return;
    }
    dir_ = pattern;
    fs::permissions(dir_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    fs::path copy = dir_ / "veltrix";
    if (!ec) fs::copy_file(VELTRIX_BINARY, copy, ec);
    if (!ec) {
      fs::permissions(copy,
                      fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec,
                      ec);
    }
    if (ec) {
      why_ = "cannot copy veltrix to " + dir_.string() + ": " + ec.message();
      return;
    }
    if (OthersCanReach(copy, &why_)) path_ = copy;
  }
  ~SharedCopy() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  SharedCopy(const SharedCopy&) = delete;
  SharedCopy& operator=(const SharedCopy&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::string& why() const { return why_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path path_;
  std::string why_;
};

}  // namespace

std::filesystem::path VeltrixForAnyUser(std::string* why) {
  static SharedCopy copy;
  if (copy.path().empty()) *why = copy.why();
  return copy.path();
}

RunResult RunVeltrix(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  return RunProgram(dir, VELTRIX_BINARY, args);
}

}  // namespace veltrix::test

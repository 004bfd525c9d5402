// fuzz_dir.h - one scratch directory per fuzzing process.

#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace veltrix::fuzz {

inline constexpr const char* kScratchPrefix = "veltrix-fuzz-";

// Removes the scratch directories of fuzzing processes that have ended. libFuzzer may end a
// process without running its exit handlers, so each process clears up after the dead ones.
inline void RemoveDeadScratchDirs(const std::filesystem::path& base) {
  std::error_code ec;
  const std::string prefix = kScratchPrefix;
  for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = static_cast<pid_t>(std::atol(digits.c_str()));
    if (kill(pid, 0) == -1 && errno == ESRCH) std::filesystem::remove_all(entry.path(), ec);
  }
}

// An empty directory of this process, in memory where the host has a tmpfs.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    RemoveDeadScratchDirs(base);
    std::filesystem::path made = base / (kScratchPrefix + std::to_string(getpid()));
    std::filesystem::remove_all(made, ec);
    if (!std::filesystem::create_directory(made, ec)) std::abort();
    return made;
  }();
  return dir;
}

// Removes every file in dir.
inline void EmptyDir(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

}  // namespace veltrix::fuzz

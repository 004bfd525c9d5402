// layers_test.cpp - the rooms of src/ use only the rooms below them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace veltrix {
namespace {

// The rooms from the top down: the build and the template reader, the program writer, the
// generated blocks, the listing reader and the ground (src/*.h, src/*.cpp and src/host/).
const std::map<std::string, int> kRoomHeight = {
    {"driver", 5}, {"kernel", 4}, {"emit", 3}, {"generate", 2}, {"listing", 1}, {"host", 0},
};
constexpr int kGround = 0;

// The room of a path relative to src/, such as "emit/emitter.h" or "ascii.h"; -1 for a
// folder that is no room.
int HeightOf(const std::string& path) {
  size_t slash = path.find('/');
  if (slash == std::string::npos) return kGround;
  auto room = kRoomHeight.find(path.substr(0, slash));
  return room == kRoomHeight.end() ? -1 : room->second;
}

// The project includes ("...") of a source file, in order.
std::vector<std::string> ProjectIncludes(const std::filesystem::path& file) {
  std::vector<std::string> includes;
  std::ifstream in(file, std::ios::binary);
  const std::string directive = "#include \"";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(directive, 0) != 0) continue;
    size_t end = line.find('"', directive.size());
    if (end != std::string::npos) {
      includes.push_back(line.substr(directive.size(), end - directive.size()));
    }
  }
  return includes;
}

// The platform knows nothing of the program: of the ground beyond itself it uses only these.
const std::set<std::string> kHostMayInclude = {"ascii.h", "check.h"};

// The sources of src/ that are no tests, each with its path relative to src/.
std::vector<std::pair<std::filesystem::path, std::string>> ProgramSources() {
  const std::filesystem::path src = std::filesystem::path(VELTRIX_SOURCE_DIR) / "src";
  EXPECT_TRUE(std::filesystem::is_directory(src));
  std::vector<std::pair<std::filesystem::path, std::string>> sources;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().generic_string();
    const std::string ext = entry.path().extension().generic_string();
    if (ext != ".h" && ext != ".cpp") continue;
    if (name.ends_with("_test.cpp")) continue;  // a test may reach anything
    sources.emplace_back(entry.path(),
                         std::filesystem::relative(entry.path(), src).generic_string());
  }
  return sources;
}

TEST(Layers, HostIncludesOnlyItselfAndTheGroundsOwnHeaders) {
  size_t files = 0;
  for (const auto& [file, path] : ProgramSources()) {
    if (!path.starts_with("host/")) continue;
    ++files;
    for (const std::string& include : ProjectIncludes(file)) {
      if (include.starts_with("host/")) continue;
      EXPECT_TRUE(kHostMayInclude.contains(include)) << path << " includes " << include;
    }
  }
  EXPECT_GT(files, 10u);  // the platform's sources were found
}

TEST(Layers, NoRoomIncludesFromARoomAboveIt) {
  size_t files = 0;
  for (const auto& [file, path] : ProgramSources()) {
    const int height = HeightOf(path);
    EXPECT_GE(height, 0) << path << " is in a folder that is no room";
    ++files;
    for (const std::string& include : ProjectIncludes(file)) {
      const int included = HeightOf(include);
      EXPECT_GE(included, 0) << path << " includes " << include << " from no room";
      EXPECT_LE(included, height) << path << " includes " << include << " from a room above";
    }
  }
  EXPECT_GT(files, 40u);  // the sources were found
}

}  // namespace
}  // namespace veltrix

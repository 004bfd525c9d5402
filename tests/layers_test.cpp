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

// The rooms, each a folder of src/ with its height: a room includes only from rooms no higher
// than itself. base/ and host/ are the ground every program shares; each program (veltrix/ and
// its rooms) stands on that ground and never includes from another program.
const std::map<std::string, int> kRoomHeight = {
    {"base", 0},
    {"host", 1},
    {"veltrix", 2},
    {"veltrix/listing", 3},
    {"veltrix/generate", 4},
    {"veltrix/emit", 5},
    {"veltrix/kernel", 6},
    {"veltrix/driver", 7},
    {"as", 2},
    {"as/parse", 3},
    {"as/link", 4},
    {"as/listing", 5},
    {"as/driver", 6},
    {"cc", 2},
    {"cc/driver", 3},
};

// The room of a path relative to src/, such as "veltrix/emit/emitter.h" or "base/ascii.h":
// its longest folder that is a room; "" for a path in no room.
std::string RoomOf(const std::string& path) {
  std::string room;
  for (size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (kRoomHeight.contains(path.substr(0, slash))) room = path.substr(0, slash);
  }
  return room;
}

// The program a room belongs to ("veltrix" for "veltrix/emit"); "" for the shared ground.
std::string ProgramOf(const std::string& room) {
  const std::string top = room.substr(0, room.find('/'));
  return top == "base" || top == "host" ? "" : top;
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
const std::set<std::string> kHostMayInclude = {"base/ascii.h", "base/check.h", "base/error.h"};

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

TEST(Layers, NoRoomIncludesFromARoomAboveItOrAnotherProgram) {
  size_t files = 0;
  for (const auto& [file, path] : ProgramSources()) {
    const std::string room = RoomOf(path);
    EXPECT_FALSE(room.empty()) << path << " is in a folder that is no room";
    if (room.empty()) continue;
    ++files;
    for (const std::string& include : ProjectIncludes(file)) {
      const std::string included = RoomOf(include);
      EXPECT_FALSE(included.empty()) << path << " includes " << include << " from no room";
      if (included.empty()) continue;
      EXPECT_LE(kRoomHeight.at(included), kRoomHeight.at(room))
          << path << " includes " << include << " from a room above";
      const std::string program = ProgramOf(included);
      EXPECT_TRUE(program.empty() || program == ProgramOf(room))
          << path << " includes " << include << " from another program";
    }
  }
  EXPECT_GT(files, 40u);  // the sources were found
}

TEST(Layers, EveryFolderOfSrcIsARoom) {
  const std::filesystem::path src = std::filesystem::path(VELTRIX_SOURCE_DIR) / "src";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (!entry.is_directory()) continue;
    const std::string folder = std::filesystem::relative(entry.path(), src).generic_string();
    EXPECT_TRUE(kRoomHeight.contains(folder)) << folder << " is no room of the table";
  }
}

}  // namespace
}  // namespace veltrix

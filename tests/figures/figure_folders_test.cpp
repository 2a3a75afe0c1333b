// The figures' folders are libraries of their own, whose include roots stop a wrong-way include
// between them at build time. This test holds the same order in one readable table (document,
// reading, plot, sampling, drawers, with the builder and the entry above all of them), reading
// every include of the folders' files, and finds a new folder that has no place in it yet.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ob::figures {
namespace {

namespace fs = std::filesystem;

// Each folder and the folders its files may include besides its own.
const std::map<std::string, std::set<std::string>>& folders_below() {
  static const std::map<std::string, std::set<std::string>> below = {
      {"document", {}},
      {"reading", {"document"}},
      {"plot", {"document", "reading"}},
      {"sampling", {"document", "reading", "plot"}},
      {"drawers", {"document", "reading", "plot", "sampling"}},
  };
  return below;
}

// The folder of each "figures/..." include of the file: the empty text for figures/ itself.
std::vector<std::string> included_folders(const fs::path& file) {
  const std::string prefix = "#include \"figures/";
  std::vector<std::string> folders;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string rest = line.substr(prefix.size());
    const std::size_t slash = rest.find('/');
    folders.push_back(slash == std::string::npos ? std::string() : rest.substr(0, slash));
  }
  return folders;
}

TEST(FigureFolders, EveryFolderHasItsPlace) {
  const fs::path root = fs::path(OB_SOURCE_DIR) / "ob-engine/figures";
  std::set<std::string> on_disk;
  for (const fs::directory_entry& entry : fs::directory_iterator(root))
    if (entry.is_directory()) on_disk.insert(entry.path().filename().string());
  std::set<std::string> placed;
  for (const auto& [folder, below] : folders_below()) placed.insert(folder);
  EXPECT_EQ(on_disk, placed);
}

TEST(FigureFolders, IncludesRunOnlyDown) {
  const fs::path root = fs::path(OB_SOURCE_DIR) / "ob-engine/figures";
  std::size_t includes = 0;
  for (const auto& [folder, below] : folders_below()) {
    for (const fs::directory_entry& entry : fs::directory_iterator(root / folder)) {
      for (const std::string& included : included_folders(entry.path())) {
        ++includes;
        EXPECT_TRUE(included == folder || below.count(included) == 1)
            << entry.path().filename() << " in " << folder << "/ includes from figures/" << included;
      }
    }
  }
  EXPECT_GT(includes, 100u);  // the reader found the folders' includes at all
}

}  // namespace
}  // namespace ob::figures

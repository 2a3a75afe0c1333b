/*
 * Builds one flat list of capabilities from a two-level tree, topic folders holding capability
 * files, and holds the tree against the topic list in both directions. The folder name expected
 * for each topic goes into a map; each entry under the root must match one, is read by the
 * per-folder function and is then struck off. Whatever is left in the map afterwards is a topic
 * without a folder. A mismatch throws through `fail`, so a caller gets the whole list or none.
 */
#include "capability_folders.h"

#include <algorithm>
#include <map>

#include "data_error.h"
#include "topics.h"

namespace ob::assemble {
namespace {

// Directory entries in name order, so the assembled document never depends on the file system.
std::vector<std::filesystem::path> sorted_entries(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    entries.push_back(entry.path());
  if (error) fail(folder, "cannot be listed: " + error.message());
  std::ranges::sort(entries);
  return entries;
}

std::vector<Capability> read_topic_folder(const std::filesystem::path& folder, const std::string& topic) {
  std::vector<Capability> capabilities;
  for (const std::filesystem::path& file : sorted_entries(folder)) {
    // A subfolder or a stray file such as notes.txt stops the run instead of being skipped.
    if (!std::filesystem::is_regular_file(file) || file.extension() != ".json") {
      fail(file, "is not a capability file (<key>.json)");
    }
    capabilities.push_back(read_capability_file(file, topic));
  }
  if (capabilities.empty()) fail(folder, "holds no capability of topic `" + topic + "`");
  return capabilities;
}

}  // namespace

std::vector<Capability> read_capability_folders(const std::filesystem::path& root,
                                                const std::vector<std::string>& topics) {
  std::map<std::string, std::string> topic_of_folder;
  for (const std::string& topic : topics) topic_of_folder.emplace(topic_folder(topic), topic);

  std::vector<Capability> capabilities;
  std::map<std::string, std::filesystem::path> file_of_key;
  for (const std::filesystem::path& folder : sorted_entries(root)) {
    auto topic = topic_of_folder.find(folder.filename().string());
    if (!std::filesystem::is_directory(folder) || topic == topic_of_folder.end()) {
      fail(folder, "is not the folder of a topic listed in topics.json");
    }
    for (Capability& capability : read_topic_folder(folder, topic->second)) {
      // `emplace` leaves an earlier entry in place, so on a repeat `seen` still holds the first
      // file and the message can name both. Since a key must equal its file's stem, a repeat comes
      // from two topic folders.
      auto [seen, fresh] = file_of_key.emplace(capability.key, capability.file);
      if (!fresh)
        fail(capability.file, "duplicate key `" + capability.key + "`, also in " + seen->second.string());
      capabilities.push_back(std::move(capability));
    }
    // Erased only after the loop, which still reads `topic->second`.
    topic_of_folder.erase(topic);
  }
  if (!topic_of_folder.empty()) {
    fail(root / topic_of_folder.begin()->first,
         "is missing: topic `" + topic_of_folder.begin()->second + "` has no capabilities");
  }
  // Until here the order is by folder, then file; keys are unique by now, so the sort has no ties.
  std::ranges::sort(capabilities, {}, &Capability::key);
  return capabilities;
}

}  // namespace ob::assemble

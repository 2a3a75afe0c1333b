#pragma once
// Walking data/capabilities/: one folder per topic, one file per capability.

#include <filesystem>
#include <string>
#include <vector>

#include "capability_file.h"

namespace ob::assemble {

// Every capability file, sorted by key. Fails on a folder that names no topic, a topic
// without capabilities, anything but .json files inside a topic folder, and a key given
// by two files.
std::vector<Capability> read_capability_folders(const std::filesystem::path& root,
                                                const std::vector<std::string>& topics);

}  // namespace ob::assemble

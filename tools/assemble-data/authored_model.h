#pragma once
// Everything the three documents are built from: the model header (model.json), the topics
// in display order (topics.json) and every capability file, read and checked once.

#include <filesystem>
#include <string>
#include <vector>

#include "capability_file.h"

namespace ob::assemble {

struct ModelHeader {
  std::string id;            // "model"
  std::string distribution;  // "distribution"
  std::string version;
  std::string display;
  std::string field;
  std::string summary;
};

struct AuthoredModel {
  ModelHeader header;
  std::vector<std::string> topics;
  std::vector<Capability> capabilities;  // sorted by key
};

AuthoredModel read_authored_model(const std::filesystem::path& data_folder);

}  // namespace ob::assemble

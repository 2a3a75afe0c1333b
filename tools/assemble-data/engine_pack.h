#pragma once
// The engine pack: the JSON document the engine loads, built from the authored data folder.

#include <filesystem>

#include "authored_model.h"
#include "json/json_value.h"

namespace ob::assemble {

// Top level: distribution, forms, kinds, labels, model, procedures (sorted by key),
// relations, skipped, terms, version; object members sorted at every level. Reads the shared
// files (kinds, labels, terms) from the data folder beside the model already read.
json::Value assemble_engine_pack(const std::filesystem::path& data_folder, const AuthoredModel& model);

}  // namespace ob::assemble

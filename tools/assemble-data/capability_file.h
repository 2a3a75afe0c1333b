#pragma once
// One capability's authored file, data/capabilities/<topic folder>/<key>.json:
//   "procedure"  its engine pack procedure record (key first, inputs, outputs, ...);
//   "defaults"   what the dispatcher passes for each optional input left out: null, a string or
//                a float written with a point or an exponent (not part of the pack, whose input
//                records carry no defaults; kept here beside the record so the two stay in step,
//                and written with the inputs into the dispatcher's generated table);
//   "forms"      its documented question forms, which the pack gathers into its `forms`;
//   "document"   its entry of the model document (name, purpose, eq, conditions, outputs,
//                question, math, cond_math, target, example, as the desktop reads them); a
//                capability without one is left out of the model document's `caps`;
//   "reconstructed" the member paths (e.g. "procedure.templates", "document.math") whose texts
//                were written from the pattern of the other capabilities, not given for this
//                one; it is checked and goes into no document.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "json/json_value.h"

namespace ob::assemble {

// One input of the procedure record: its symbol and, for an optional input, its default.
struct AuthoredInput {
  std::string symbol;
  std::optional<json::Value> when_absent;  // none for a required input
};

struct Capability {
  std::filesystem::path file;
  std::string key;
  std::string topic;                  // the topic whose folder holds the file
  json::Value procedure;              // object
  std::vector<AuthoredInput> inputs;  // in the record's order
  json::Value forms;                  // array, empty when the file has none
  json::Value document;               // object, or null when the file has none
};

Capability read_capability_file(const std::filesystem::path& file, const std::string& topic);

}  // namespace ob::assemble

#pragma once
// One capability's authored file, data/capabilities/<topic folder>/<key>.json:
//   "procedure"  its engine pack procedure record (key first, inputs, outputs, ...);
//   "defaults"   what the dispatcher passes for each optional input left out (not part of the
//                pack, whose input records carry no defaults; kept here beside the record so the
//                two stay in step);
//   "forms"      its documented question forms, which the pack gathers into its `forms`;
//   "document"   its entry of the model document (name, purpose, eq, conditions, outputs,
//                question, math, cond_math, target, example, as the desktop reads them); a
//                capability without one is left out of the model document's `caps`;
//   "reconstructed" the member paths (e.g. "procedure.templates", "document.math") whose texts
//                were written from the pattern of the other capabilities, not given for this
//                one; it is checked and goes into no document.

#include <filesystem>
#include <string>

#include "json/json_value.h"

namespace ob::assemble {

struct Capability {
  std::filesystem::path file;
  std::string key;
  std::string topic;      // the topic whose folder holds the file
  json::Value procedure;  // object
  json::Value forms;      // array, empty when the file has none
  json::Value document;   // object, or null when the file has none
};

Capability read_capability_file(const std::filesystem::path& file, const std::string& topic);

}  // namespace ob::assemble

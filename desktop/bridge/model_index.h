#pragma once
// The model index: models with their display name, field, summary, version and topics, and per
// topic the capabilities with their titles and kinds. The program keeps the record of its own
// model only; the window title, the version line, the overview and the self-test read it.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bridge/source_json.h"

namespace ob::desktop {

// A capability of a topic: the index's triple (key, title, kind).
struct IndexCapability {
  std::string key;
  std::string title;
  std::string kind;  // "procedure" or "formula"
};

struct IndexTopic {
  std::string name;
  std::vector<IndexCapability> caps;  // in display order
};

struct IndexModel {
  std::string id;
  std::string display;
  std::string field;
  std::string summary;
  std::string version;
  std::vector<IndexTopic> topics;  // in display order
};

// Every record of the index text, or the first fault.
std::variant<std::vector<IndexModel>, ReadFault> read_model_index(std::string_view text);

// The records of the program's own model, in the text's order. A text that cannot be read stops
// the program with "the bundled index is valid: " and the fault.
std::vector<IndexModel> own_index_or_stop(std::string_view text);

// The built-in index, read on first use by whichever thread needs it first; never freed.
const std::vector<IndexModel>& model_index();

// The first record with this id, or null.
const IndexModel* find_index_model(const std::vector<IndexModel>& index, std::string_view id);

}  // namespace ob::desktop

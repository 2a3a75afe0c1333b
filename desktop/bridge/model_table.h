#pragma once
// The models the desktop registers (the built-in table holds one) and their model documents,
// each parsed on first use and kept, read-only, until the process ends.

#include <cstddef>
#include <span>
#include <string_view>

#include "bridge/model_document.h"

namespace ob::core {
struct Pack;
}

namespace ob::desktop {

inline constexpr std::string_view kOwnModelId = "control_systems";

// One registered model. A constant: pages and jobs keep references to it.
struct ModelEntry {
  std::string_view id;
  const core::Pack& (*model)();  // the engine's model record, built on first use
  std::string_view (*document_text)();
};

std::span<const ModelEntry> model_table();

// The document text as a record; a text that cannot be read gives the empty document, silently:
// the program then works without titles, prefills and output meanings from it.
ModelDocument load_model(std::string_view text);

// The document of the table entry at `position` (inside the table), parsed on first use.
const ModelDocument& model_document(std::size_t position);

// The document of a model id: the first entry's for its id, none for any other.
const ModelDocument* document_of(std::string_view model_id);

}  // namespace ob::desktop

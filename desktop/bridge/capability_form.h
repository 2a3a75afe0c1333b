#pragma once
// A capability's input form: one editable field per input that the engine pack declares,
// prefilled with the worked example of the model document. The compute bridge writes the
// engine request from it; pages and compute threads own copies.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/model_document.h"

namespace ob::core {
struct Pack;
}

namespace ob::desktop {

struct InputField {
  std::string symbol;
  std::string meaning;
  std::string kind_unit;  // the unit of the input's quantity kind; empty when the pack has no such kind
  std::string type;       // "number" when the pack gives none
  std::vector<std::string> choices;
  std::string value;  // as the user edits it
  std::string unit;   // as the user edits it
  std::string example_value;
  std::string example_unit;
  bool required = false;
};

struct CapabilityForm {
  std::string key;
  std::vector<InputField> fields;             // in the pack's input order
  std::optional<std::string> target;          // the quantity to find; absent for a procedure
  std::optional<std::string> example_target;  // kept to restore the worked example
  std::string_view model_id;
  bool chooses_target = false;  // true only for a relation form
};

// The unit of the pack's quantity kind, or the empty text when the pack has no such kind.
std::string kind_unit(const core::Pack& pack, std::string_view kind);

// The form of `key` from the pack's records, prefilled from `cap` (may be null); nothing when
// the key names neither a relation nor a procedure of the pack.
std::optional<CapabilityForm> build_capability_form(const core::Pack& pack, const CapData* cap,
                                                    std::string_view key);

// The form of a capability of the built-in model, building the model record and reading the
// model document on first use.
std::optional<CapabilityForm> capability_form(std::string_view key);

}  // namespace ob::desktop

#pragma once
// The model document: per capability what its page shows and what its form is prefilled with
// (title, purpose, formula as styled runs and as a typeset tree, conditions with their trees,
// output meanings and units, worked example and its question), and the explanation templates.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "bridge/source_json.h"
#include "json/json_value.h"

namespace ob::desktop {

// A run of the formula as text: style 0 on the line, 1 raised, 2 lowered (others as 0).
struct EqRun {
  std::string text;
  std::uint8_t style = 0;
};

struct Output {
  std::string symbol;
  std::string meaning;
  std::string unit;  // empty when dimensionless
};

// A worked-example input: the value as a user types it, and its unit text (may be empty).
struct ExampleValue {
  std::string value;
  std::string unit;
};

struct CapData {
  std::string name;
  std::string kind;
  std::string purpose;
  std::vector<EqRun> eq;
  std::optional<json::Value> math;  // a formula tree, unchecked
  std::vector<std::string> conditions;
  // Parallel to `conditions`; a null element, or a position past its end, means no tree.
  std::vector<std::optional<json::Value>> cond_math;
  std::vector<Output> outputs;
  std::string question;
  std::optional<std::string> target;
  std::unordered_map<std::string, ExampleValue> example;  // by input symbol
};

struct Explain {
  std::optional<std::string> standard;
  std::optional<std::string> short_;  // the member `short`, used when `standard` gives nothing
};

struct ModelDocument {
  std::string id;
  std::string dist;
  std::string display;
  std::string version;
  std::unordered_map<std::string, CapData> caps;  // by capability key; no order
  std::unordered_map<std::string, Explain> explain;

  const CapData* find_cap(std::string_view key) const;
  const Explain* find_explain(std::string_view key) const;
};

// The document text as one record, or the first fault.
std::variant<ModelDocument, ReadFault> read_model_document(std::string_view text);

}  // namespace ob::desktop

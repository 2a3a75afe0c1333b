#pragma once
// Explanation templates: a text whose placeholders {in:X}, {out:X}, {val:X} and {unit:X} are
// filled from an answer's inputs and outputs to say the result in plain words.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace ob::core {

struct ExplainPlaceholder {
  std::string kind;  // "in", "out", "val" or "unit"
  std::string name;
  std::size_t consumed = 0;  // bytes after the "{" up to and including the closing "}"
};

// `data` holds the objects `inputs` and `outputs`, each symbol to {"value", "unit"}. Nothing
// when any placeholder cannot be filled.
std::optional<std::string> explain_template(std::string_view text, const json::Value& data);
// The placeholder that starts right after a "{", or nothing.
std::optional<ExplainPlaceholder> explain_placeholder(std::string_view after_brace);
// A JSON value in plain words, or nothing (null, or anything that holds a null).
std::optional<std::string> explain_value_text(const json::Value& value);

}  // namespace ob::core

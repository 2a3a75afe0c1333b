#pragma once
// Writes a `Value` as JSON text: object members in their order, numbers as their stored text,
// non-ASCII characters as UTF-8.

#include <string>
#include <string_view>

#include "json/json_value.h"

namespace ob::json {

// Compact: "," and ":"; Python: ", " and ": " (Python's json.dumps default).
enum class Separators { Compact, Python };

std::string write(const Value& value, Separators separators = Separators::Compact);

// The text as a JSON string literal: in double quotes, with quotes, backslashes and control
// characters escaped.
std::string write_string_literal(std::string_view text);

}  // namespace ob::json

#pragma once
// Reads JSON text into an ordered `Value`: numbers keep their exact text, object members keep
// their order, and nesting is limited so that no document can exhaust the stack.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace ob::json {

inline constexpr std::size_t kDefaultMaxDepth = 64;

// Why a text is not a JSON document, and where (1-based; the column counts characters).
struct ParseError {
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;
};

// The document, or nothing with *error filled (when error is non-null).
// An object with a repeated key keeps the key where it first appeared, with the last value
// given for it. Arrays and objects nested deeper than max_depth are refused.
std::optional<Value> read(std::string_view text, ParseError* error = nullptr,
                          std::size_t max_depth = kDefaultMaxDepth);

// The error as one line of text: its message followed by its line and column.
std::string describe(const ParseError& error);

}  // namespace ob::json

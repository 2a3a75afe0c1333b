#pragma once
// Reads JSON text into an ordered `Value`: numbers keep their exact text, object members keep
// their order, and nesting is limited so that no document can exhaust the stack.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace ob::json {

inline constexpr std::size_t kDefaultMaxDepth = 64;

// What a reader accepts beyond the syntax. Every limit is checked while reading, before the
// document is built, so a text that passes one costs no more than the part read so far.
struct ReadLimits {
  std::size_t max_depth = kDefaultMaxDepth;
  std::size_t max_array_items = std::numeric_limits<std::size_t>::max();  // in any one array
  // Refuse a number no double holds: one beyond the double range, and a nonzero one below the
  // least subnormal, which reads as 0 ("1e-400"; "0e-999" is zero as written, "1e-320" a
  // subnormal).
  bool numbers_in_range = false;
};

// A limit of ReadLimits that a text valid so far passed (the depth counts as a syntax fault).
enum class PassedLimit { None, ArrayItems, NumberRange, NumberBelowRange };

// Why a text is not a JSON document, and where (1-based; the column counts characters).
// For a number out of the range: its text, and the key of the innermost object member that
// holds it (empty at the top level).
struct ParseError {
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;
  PassedLimit passed = PassedLimit::None;
  std::string member;
  std::string number;
};

// The document, or nothing with *error filled (when error is non-null).
// An object with a repeated key keeps the key where it first appeared, with the last value
// given for it. Arrays and objects nested deeper than max_depth are refused.
std::optional<Value> read(std::string_view text, ParseError* error = nullptr,
                          std::size_t max_depth = kDefaultMaxDepth);
std::optional<Value> read(std::string_view text, const ReadLimits& limits, ParseError* error);

// The error as one line of text: its message followed by its line and column.
std::string describe(const ParseError& error);

}  // namespace ob::json

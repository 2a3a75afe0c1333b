#pragma once
// The small readers that take values out of a question's tokens: the polite opening to skip,
// the unit written after a number, list literals (strict JSON or lenient) and their comparison.
// None keeps state; each reports failure by returning nothing.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/units.h"
#include "json/json_value.h"
#include "words/tokenizer.h"

namespace ob::forms {

inline constexpr std::size_t kMaxUnitTokens = 7;
inline constexpr std::size_t kMaxLiteralEntries = 2000;

struct UnitReading {
  std::string unit;  // the covered tokens' texts joined without blanks
  std::size_t span;  // tokens after the number that the unit covers, 1 to 7
  core::Unit parsed;
};

// The range [start, end) of the tokens without the leading preamble ("please", "what is",
// "the", ...) and the closing ".", "?" and "!".
std::pair<std::size_t, std::size_t> trim_question_tokens(std::span<const words::Token> tokens);

// The longest run of at most 7 tokens after the number at `position` that the unit reader
// accepts.
std::optional<UnitReading> read_unit_after(std::span<const words::Token> tokens, std::size_t position);

// A list of numbers or of lists, at most three levels and 2000 entries per list; parentheses
// around the whole read as brackets. A bare number, a text or a deeper list is not a literal.
// Where commas separate a list's entries, blanks inside an entry group thousands ("1 000");
// an entry they do not group is not split: the literal fails and `unread_entry` names it.
std::optional<json::Value> read_value_literal(std::string_view text, std::string* unread_entry = nullptr);

// A list as a question writes it: a literal, or a matrix with ";" between its rows ("[0 1; -2 -3]",
// "[1, 2; 3, 4]"), read as the list of its rows (blank rows dropped); a column of single entries
// ("[0; 1]") is the list of its entries.
std::optional<json::Value> read_question_list(std::string_view text, std::string* unread_entry = nullptr);

// Two literals (lists entry by entry, numbers within a relative 1e-9) are the same value.
bool literals_close(const json::Value& a, const json::Value& b);

// Two literals hold the same numbers exactly (a number no double holds only as the same text):
// what a question writes is matched against a documented question's fixed values this way, since
// any nearby value has its own answer.
bool literals_equal(const json::Value& a, const json::Value& b);

// Two finite doubles within a relative `tolerance` (the scale never below 1e-300).
bool numbers_close(double a, double b, double tolerance);

// The number's JSON text: the shortest digits that read back the same double; null when the
// double is not finite.
json::Value json_number(double x);

// Whether a number written as `written` reads as the double `value` it means: false for a nonzero
// one below the least normal double (it reads as 0 or as a subnormal of fewer digits) or beyond
// the largest double.
bool holds_double(std::string_view written, double value);

// A list entry as written: the JSON number of its value, or, for a number no double holds as
// written ("1e-400", "1e309"), its text, which the solve entry refuses by name as it refuses the
// same text typed into the page.
json::Value list_entry_json(std::string_view written, double value);

}  // namespace ob::forms

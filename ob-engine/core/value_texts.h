#pragma once
// The lexical side of input typing: a raw input or list item as a number, lists and matrices
// written as one text split into items, and raw values written back as text inside messages.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/or_error.h"
#include "core/request_inputs.h"
#include "json/json_value.h"

namespace ob::core {

// One raw value as a finite double; the failure words it under the input's symbol.
OrError<double> input_to_float(std::string_view symbol, const InputValue& value);
// A whole number written with digits, "," and "_" after an optional sign (+, - or U+2212).
bool is_integer_text(std::string_view text);
// One pair of surrounding brackets dropped, then split at "," and ";" into trimmed entries
// when the text holds a comma ("1 000, 2": a blank inside an entry belongs to it), else at
// white space and ";" ("1 2 3").
std::vector<std::string> split_list_text(std::string_view text);
// The non-empty rows, trimmed, of a text written with ";" between rows, one pair of surrounding
// brackets dropped ("[0 1; -2 -3]" gives "0 1" and "-2 -3").
std::vector<std::string_view> split_semicolon_rows(std::string_view text);
// The row texts of a matrix written "[[1, 2], [3, 4]]", also "[ [1, 2], [3, 4], ]".
std::vector<std::string> split_matrix_rows(std::string_view text);
// The elements of a JSON array (converted like request inputs) or the keys of a JSON object.
std::optional<std::vector<InputValue>> input_items(const InputValue& value);

// Python-like text of a JSON value, as repr() would show it.
std::string input_value_text(const json::Value& value);
// A text unchanged, a number as the runtime writes it, a JSON value as input_value_text.
std::string input_plain_text(const InputValue& value);
// As input_plain_text, with a text quoted the way the runtime quotes a str; for messages, so at
// most text::kEchoChars characters and "…".
std::string input_value_repr(const InputValue& value);
// x rounded down to a whole number, written without a decimal point (-320.4 gives -321).
std::string floor_text(double x);
// "[" + the items' repr texts joined with ", " + "]", shortened as input_value_repr.
std::string input_list_text(const std::vector<InputValue>& items);

}  // namespace ob::core

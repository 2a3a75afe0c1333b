#pragma once
// The small readers and texts that the figure builder and every drawer share: answer values read
// as numbers, matrices and complex numbers, an input's text, a number with a unit, texts cut to a
// number of characters (Unicode scalar values, never bytes). None of them fails.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/request_inputs.h"
#include "json/json_value.h"

namespace ob::figures {

using Rows = std::vector<std::vector<double>>;

// At most n characters (n >= 3): the first n - 3, trailing white space removed, then "...".
std::string fig_truncate_text(std::string_view text, std::size_t n);
// At most n characters (n >= 2), keeping the end: ".." then the last n - 2.
std::string fig_tail_text(std::string_view text, std::size_t n);

// A JSON number whose text reads as a finite double.
std::optional<double> fig_finite_number(const json::Value& value);
std::optional<std::vector<double>> fig_json_numbers(const json::Array& items);
// 1 to 40 rows of one length between 1 and 40, every entry a finite number.
std::optional<Rows> fig_json_matrix(const json::Value& value);
// A finite number as (x, 0), or an object whose "re" and "im" are finite numbers.
std::optional<std::pair<double, double>> fig_json_complex(const json::Value& value);
std::string fig_complex_text(double re, double im);

// "yes"/"no" for a boolean, a string of 1 to 48 characters as itself; else nothing.
std::optional<std::string> fig_input_value_text(const json::Value& value);
// The user's text of a request input; nothing for null, JSON numbers, arrays and objects.
std::optional<std::string> fig_json_scalar_text(const core::InputValue& value);
// Decimal digits with an optional leading "+", within 64 bits unsigned; nothing for any other text.
std::optional<std::uint64_t> fig_unsigned_decimal(std::string_view text);
// "2.5 m" as (2.5, "m"); nothing without digits, for a non-finite number or an expression.
std::optional<std::pair<double, std::string>> fig_number_with_unit(std::string_view text);

}  // namespace ob::figures

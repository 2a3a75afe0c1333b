#pragma once
// Decimal numbers as a request writes them: where one ends in a text, and the strict reading of
// a text that is one.

#include <cstddef>
#include <optional>
#include <string_view>

namespace ob::base {

// Where a decimal number written from `pos` ends (an optional sign, digits with an optional
// point, at least one digit, then an optional exponent), or `pos` when none starts there.
std::size_t decimal_number_end(std::string_view text, std::size_t pos);

// The strict decimal reading: optional sign, digits with an optional point and exponent, or
// inf/infinity/nan in any case; nothing else, blanks included. Correctly rounded; beyond the
// range of doubles infinity, below it zero.
std::optional<double> read_decimal(std::string_view text);

}  // namespace ob::base

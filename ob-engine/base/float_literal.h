#pragma once
// The float-text reader that both the engine and float() use.

#include <optional>
#include <string_view>

namespace ob::base {

// What Python's float() accepts of a text: surrounding white space, one optional sign,
// "inf"/"infinity"/"nan" in any case, or decimal digits with single underscores between
// digits, an optional fraction and exponent. The correctly rounded double, or nothing.
std::optional<double> parse_float_literal(std::string_view text);

}  // namespace ob::base

#pragma once
// The value of a number token of a formula, read as Python reads a number literal.

#include <optional>
#include <string_view>
#include <variant>

#include "runtime/value.h"

namespace ob::formula {

// A literal with the suffix "j"; its value is never used.
struct ImaginaryLiteral {
  bool operator==(const ImaginaryLiteral&) const = default;
};

// An integer of any size, a double (infinity for a literal beyond the double range) or an
// imaginary literal.
using NumberLiteral = std::variant<rt::BigInt, double, ImaginaryLiteral>;

// Nothing when the text is not a valid literal ("0123", "1__0", "0b102", "1e").
std::optional<NumberLiteral> read_number_literal(std::string_view text);

}  // namespace ob::formula

#pragma once
// Fraction(): from numbers, from two integers and from text.

#include <string_view>

#include "runtime/value.h"

namespace ob::rt {

PyResult builtin_fraction(const ValueList& args);  // one or two arguments
Result<Rational> fraction_from_text(std::string_view text);

}  // namespace ob::rt

#pragma once
// Whether a result holds a value beyond the normal doubles: an infinite or NaN float, a complex
// value with such a part, or a fraction beyond the double range (non-finite); a nonzero value
// smaller than the smallest normal double, which no longer carries the 12 digits a result is
// shown with (below normal). Found at any depth of lists, tuples, sets and dict values.

#include <span>
#include <string_view>

#include "runtime/value.h"

namespace ob::control {

// The one refusal of a result beyond the normal doubles, whichever end it left by.
inline constexpr std::string_view kOutOfRangeMessage =
    "the result is out of the floating-point range for these inputs";

bool holds_non_finite(const rt::PyValue& value);
bool holds_below_normal(const rt::PyValue& value);

// Whether none of the numbers shown together is nonzero and below the normal doubles: a value
// too small to hold the digits it is shown with is refused, never shown as 0.0, which only a
// proven zero is.
bool none_below_normal(std::span<const double> numbers);

// The outputs as they are shown, or the Value error kOutOfRangeMessage where a number or complex
// part of them, at any depth, is nonzero and below the normal doubles.
rt::PyResult shown_in_normal_range(const rt::PyValue& outputs);

}  // namespace ob::control

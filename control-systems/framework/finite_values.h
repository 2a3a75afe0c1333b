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

// x, or 0.0 where x is below the normal doubles and negligible beside `largest` (at most 1e-11 of
// its magnitude, the tolerance at which negligible entries are cleaned).
double negligible_made_zero(double x, double largest);

// The one rule for numbers below the normal doubles, on the numbers shown together as one output
// (a vector or matrix's entries and their complex parts): each is negligible_made_zero beside the
// largest finite magnitude among them. False, the answer to be refused, where a nonzero one below
// the normal doubles remains.
bool made_normal(std::span<double> numbers);

// A dict of outputs as it is shown: the numbers of an output that is a vector or matrix (a list or
// tuple, nested or not) under made_normal (a complex entry left with a zero imaginary part becomes
// a float, as tidy_result makes it); any other number below the normal doubles, or one made_normal
// leaves, makes the Value error kOutOfRangeMessage.
rt::PyResult shown_in_normal_range(const rt::PyValue& outputs);

}  // namespace ob::control

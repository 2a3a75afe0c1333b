#pragma once
// Whether a result holds a value beyond the normal doubles: an infinite or NaN float, a complex
// value with such a part, or a fraction beyond the double range (non-finite); a nonzero value
// smaller than the smallest normal double, which no longer carries the 12 digits a result is
// shown with (below normal). Found at any depth of lists, tuples, sets and dict values.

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
// Whether a nonzero exact value whose nearest double is 0.0 may be shown as that 0.0: where it is
// negligible beside `largest`, as any value below the normal doubles must be.
bool underflow_negligible_beside(double largest);

// A dict of outputs as it is shown: in an output that is a vector or matrix (a list or tuple,
// nested or not), a number below the normal doubles that is negligible beside the largest
// magnitude of that output becomes 0.0 (negligible_made_zero; a complex entry left with a zero
// imaginary part becomes a float, as tidy_result makes it); any other number below the normal
// doubles makes the Value error kOutOfRangeMessage.
rt::PyResult shown_in_normal_range(const rt::PyValue& outputs);

}  // namespace ob::control

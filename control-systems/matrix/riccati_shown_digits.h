#pragma once
// What the Riccati answers show of a proven ball: 12 significant digits (result_rounding.h). An
// entry is shown only when its digits are proven: the double nearest the ball's midpoint and every
// real number in the ball round to the same 12 digits.

#include <arb.h>

#include <optional>

namespace ob::control {

// The double nearest x's midpoint when it and all of x share their 12-digit rounding; an exact
// zero is shown as 0.0, and a ball holding 0 with a radius is not shown.
std::optional<double> proven_shown_value(const arb_t x);

}  // namespace ob::control

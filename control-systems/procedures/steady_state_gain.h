#pragma once
// The DC gain and the final value of a step response, for a continuous G(s) (evaluated at
// s = 0) and for a discrete G(z) (evaluated at z = 1). The twins share every step and differ only
// in the DC point: how a polynomial is evaluated there, how a pole is measured against the
// stability region, and their refusal texts.

#include "runtime/value.h"

namespace ob::control {

enum class DcPoint { Continuous, Discrete };

// The tidied dict {"dc_gain", "final_value"} of num/den under a step of size A, refusing a pole
// at the DC point and a system that is not stable.
rt::PyResult dc_gain_and_final_value(const rt::PyValue& num, const rt::PyValue& den, const rt::PyValue& A,
                                     DcPoint point);

}  // namespace ob::control

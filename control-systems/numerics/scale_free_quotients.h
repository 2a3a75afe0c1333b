#pragma once
// sqrt(a / b) and c / (2 sqrt(a b)) of positive doubles, formed on Arb's balls so that no
// intermediate leaves the double range: the second-order models' natural frequency and damping
// ratio where the quotient or the product of their coefficients would overflow, or fall below the
// normal doubles, and lose digits (or the whole value) the result itself keeps.

#include "runtime/error.h"

namespace ob::control {

// Each the double nearest its exact value (an infinity past the range, 0.0 or a subnormal below
// it), for positive finite a and b and a finite c >= 0. The work is charged to the work meter.
rt::Result<double> root_of_quotient(double a, double b);
rt::Result<double> half_over_root_of_product(double c, double a, double b);

}  // namespace ob::control

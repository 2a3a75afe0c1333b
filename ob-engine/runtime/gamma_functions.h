#pragma once
// The gamma function and the logarithm of its magnitude, by the Lanczos approximation.

#include "runtime/error.h"

namespace ob::rt {

// Value "math domain error" at the poles and at minus infinity; Overflow beyond the
// double range.
Result<double> gamma_of(double x);
Result<double> lgamma_of(double x);

}  // namespace ob::rt

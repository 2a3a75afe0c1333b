#pragma once
// Dyadic rationals (the midpoints of balls: doubles, their exact products and sums) as integers
// over one power of two, for FLINT's integer routines: each value m 2^e is (m 2^(e - g)) 2^g, g the
// least exponent among the nonzero values.

#include <span>

#include "numerics/arb_handles.h"

namespace ob::control {

struct DyadicIntegers {
  FmpzVector integers;
  slong exponent = 0;  // g: value k is integers[k] 2^g
};

DyadicIntegers dyadic_integers(std::span<const arf_struct* const> values);

}  // namespace ob::control

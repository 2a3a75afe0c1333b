#pragma once
// The roots of a polynomial in the frequency w whose roots may lie far from 1. The root finder
// starts from a radius made of the monic coefficients and evaluates by Horner's rule, so a
// polynomial whose roots lie in the hundreds of rad/s reaches monic coefficients of 1e30 and
// more, its starting points and values overflow, and its estimates come back as NaN. Searching
// a copy in the variable x = w / 2^m, with 2^m near the size of the roots, keeps every value in
// range and makes the search independent of the frequency unit.

#include <optional>

#include "runtime/value.h"

namespace ob::control {

// Every root of q (a trimmed coefficient list of at least two entries, highest power first),
// as poly_roots gives them, found on the scaled copy and multiplied back by 2^m. A copy is
// made only when the roots are estimated to lie outside [1/4, 4]; otherwise q is searched as it
// is. The search has broken down, and the result is the Overflow error, when a coefficient is
// not finite, when scaling loses one, or when a root comes back non-finite.
rt::PyResult roots_near_unit_scale(const rt::PyValue& q);
// The roots found on the scaled copy, multiplied back, with the same breakdowns; nothing when q's
// roots already lie near 1 and no copy is made.
rt::Result<std::optional<rt::PyValue>> roots_of_scaled_copy(const rt::PyValue& q);

// The copy itself: q(2^m x) divided by a power of two, as a coefficient list in x, and m.
// Nothing when q's roots already lie near 1; the same breakdowns.
struct ScaledCopy {
  rt::PyValue coefficients;
  int exponent = 0;
};
rt::Result<std::optional<ScaledCopy>> scaled_copy(const rt::PyValue& q);

}  // namespace ob::control

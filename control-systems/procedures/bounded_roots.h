#pragma once
// The root search on doubles for the two callers that still take it, the breakaway points and
// the pole-size test of the holds: a polynomial whose coefficients defeat the search in floating
// point (values that overflow, a correction step divided by an exact zero) is refused as out of
// range instead of failing as if the engine were at fault.

#include "runtime/value.h"

namespace ob::control {

// poly_roots(p), unsorted and untidied, or the out-of-range refusal when the search broke down
// or a root is not finite.
rt::PyResult bounded_poly_roots(const rt::PyValue& p);
// max(abs(complex(r))) over the tidied roots of p, or the same refusal: the largest pole
// magnitude, which bounds the exponent of a matrix exponential over a time span.
rt::PyResult largest_root_magnitude(const rt::PyValue& p);

}  // namespace ob::control

#pragma once
// The roots of a polynomial of finite coefficients that may still defeat the root search in
// floating point: coefficients spanning hundreds of orders of magnitude overflow the search's
// values (a NaN meets an ordering) or stall its correction step (a division by an exact zero).
// Such a polynomial has no poles to report, and the procedure refuses it as out of range instead
// of failing as if the engine were at fault.

#include "runtime/value.h"

namespace ob::control {

// roots(p), or the out-of-range refusal when the search broke down or a root is not finite.
rt::PyResult bounded_roots(const rt::PyValue& p);
// poly_roots(p), unsorted and untidied, or the same refusal.
rt::PyResult bounded_poly_roots(const rt::PyValue& p);
// max(abs(complex(r)) for r in bounded_roots(p)): the largest pole magnitude, which bounds the
// exponent of a matrix exponential over a time span.
rt::PyResult largest_root_magnitude(const rt::PyValue& p);
// bounded_poly_roots(p) and largest_root_magnitude(p) from one root search, with the same work
// steps as largest_root_magnitude alone.
struct RootsAndLargestMagnitude {
  rt::PyValue raw_roots;
  rt::PyValue largest_magnitude;
};
rt::Result<RootsAndLargestMagnitude> raw_roots_and_largest_magnitude(const rt::PyValue& p);

// `result` itself, or the out-of-range refusal when the computation behind it broke down in
// floating point (a NaN met an ordering, a division by a zero that underflowed, an overflow) or
// left a non-finite float in it. For bodies whose own divisions are all guarded.
rt::PyResult refuse_breakdown(rt::PyResult result);

}  // namespace ob::control

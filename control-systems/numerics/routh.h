#pragma once
// The exact Routh stability test: whether every root of a real polynomial lies strictly in the
// open left half-plane, decided on a Routh array of exact fractions without tolerance.

#include <optional>

#include "numerics/exact_polynomial.h"
#include "runtime/value.h"

namespace ob::control {

// True when stable, False otherwise (roots on the imaginary axis included), p's coefficients
// taken as the doubles they are. A polynomial that is a constant once its leading zeros are
// removed has no roots to judge and is refused with "the polynomial needs degree 1 or more".
rt::PyResult routh_stable(const rt::PyValue& p);
// The same verdict on coefficients that are exact already (Fractions, highest power first, q[0]
// nonzero, degree 1 or more), none of them rounded to a double on the way.
rt::PyResult routh_stable_exact(const rt::PyValue& q);
// The same verdict on an exact polynomial of degree 1 or more.
rt::Result<bool> routh_stable_polynomial(const ExactPolynomial& p);
// The same verdict on the closed loop D + K N of two coefficient lists (highest power first, the
// doubles they are) and a gain K, formed exactly and of degree 1 or more. Their float sum rounds a
// coefficient, and one rounding can put a root a hair left of the axis on it or right of it.
rt::Result<bool> routh_stable_loop(const rt::PyValue& D, const rt::PyValue& N, double K);

// The first column of the Routh array of the exact coefficient list q (Fractions, highest power
// first, q[0] nonzero, degree 1 or more): rows 0 and 1 are q[0::2] and q[1::2], each row below
// two others (b[0] a[j+1] - a[0] b[j+1]) / b[0]. Nothing when a row's head is zero and a row must
// still be formed below it (a special case: roots on or symmetric about the imaginary axis).
rt::Result<std::optional<rt::ValueList>> routh_first_column(const rt::PyValue& q);

}  // namespace ob::control

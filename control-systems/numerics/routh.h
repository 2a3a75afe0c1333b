#pragma once
// The exact Routh stability test: whether every root of a real polynomial lies strictly in the
// open left half-plane, decided on a Routh array of exact fractions without tolerance.

#include <cstdint>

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

// The rows of the Routh array of the exact coefficient list q, each m entries wide: row 0 or
// row 1 (start 0 or 1) is q[start::2] padded with Fraction(0); the row below rows a and b has
// (b[0] a[j+1] - a[0] b[j+1]) / b[0] for j < m - 1, then Fraction(0). b[0] must not be zero.
rt::PyResult routh_starting_row(const rt::PyValue& q, std::int64_t start, const rt::PyValue& m);
rt::PyResult routh_next_row(const rt::ValueList& a, const rt::ValueList& b, const rt::PyValue& m);

}  // namespace ob::control

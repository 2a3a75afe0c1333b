#pragma once
// Whether every root of a polynomial with rational coefficients lies in the closed disk |s| <= R,
// decided exactly: the answer where certified moduli cannot tell, a root on the circle or within
// their rounding of it. The Moebius map s = R (1 + x) / (1 - x) takes the disk's interior to the
// open left half-plane and its circle to the imaginary axis; the image's roots on the axis and in
// pairs (x, -x) are those of gcd(H(x), H(-x)) = x^e K(x^2), all on the axis exactly when every
// root of K is real and negative (a Sturm count); the rest lie in the left half-plane exactly
// when the Routh array of their polynomial says so.

#include "numerics/exact_polynomial.h"

namespace ob::control {

// q with simple roots (degree 1 or more), R > 0.
rt::Result<bool> roots_within_closed_disk(const ExactPolynomial& q, const rt::Rational& R);

}  // namespace ob::control

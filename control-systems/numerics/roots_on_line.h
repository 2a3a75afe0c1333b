#pragma once
// The roots of a polynomial with rational coefficients that lie exactly on a line parallel to an
// axis, counted exactly: the point z(t) = value + i t (real part fixed) or t + i value (imaginary
// part fixed) is a root exactly when the real and imaginary parts of q(z(t)), polynomials in t
// with rational coefficients, both vanish at the real number t, that is when t is a real root of
// their greatest common divisor; Sturm's sequence counts those in an interval. This decides a
// part that lies on a rounding tie, where no enclosure of the root can.

#include "numerics/exact_polynomial.h"
#include "runtime/error.h"

namespace ob::control {

enum class FixedPart { real, imaginary };

// The roots of q (simple roots, degree 1 or more) whose `part` is exactly `value` and whose other
// part lies in [lo, hi], charged to the request's certified work before it runs (its refusal is
// the result).
rt::Result<int> roots_on_line(const ExactPolynomial& q, FixedPart part, const rt::Rational& value,
                              const rt::Rational& lo, const rt::Rational& hi);

}  // namespace ob::control

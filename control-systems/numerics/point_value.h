#pragma once
// A rational function's value at a complex point with double parts, formed exactly: the point
// is the rational number its doubles are, N(s) and D(s) are summed in fractions, and only the
// quotient's parts are rounded. Near a pole or a zero, where D(s) or N(s) is a small difference
// of large terms, Horner's scheme in doubles loses the leading digits; this keeps them all.

#include "numerics/squarefree_factors.h"
#include "runtime/value.h"

namespace ob::control {

// p(s) exactly, for p by ascending powers and s = re + j im.
struct ExactComplex {
  rt::Rational re;
  rt::Rational im;

  bool is_zero() const { return re == 0 && im == 0; }
};
ExactComplex exact_value_at(const RationalPolynomial& p, const ExactComplex& s);

// The point (s_re, s_im) as the exact numbers its doubles are; either not finite is an error.
rt::Result<ExactComplex> exact_point(double s_re, double s_im);

// The shown parts of the quotient a / b (b not zero): each part the double nearest its exact
// value, the modulus and the argument (in degrees, in (-180, 180], a negative real quotient at
// +180) from the exact parts, scaled by one power of two so that neither leaves the double range
// before the other. A modulus beyond the double range is infinite.
struct QuotientParts {
  double re;
  double im;
  double modulus;
  double angle_deg;
};
QuotientParts quotient_parts(const ExactComplex& a, const ExactComplex& b);

}  // namespace ob::control

#pragma once
// The frequency-domain searches reduce their questions to real polynomials in the angular
// frequency w and look for the positive real roots of those polynomials; these routines build
// such polynomials, find their crossings and evaluate transfer functions at a point.

#include "runtime/value.h"

namespace ob::control {

// P(jw) = R(w) + j I(w): R and I as trimmed coefficient lists in w.
struct JwParts {
  rt::PyValue real;
  rt::PyValue imaginary;
};
rt::Result<JwParts> coef_jw_parts(const rt::PyValue& p);
// |P(jw)|^2 = R(w)^2 + I(w)^2 as a coefficient list in w (not trimmed again).
rt::PyResult coef_abs2_jw(const rt::PyValue& p);
// a - b aligned at the constant term.
rt::PyResult coef_sub(const rt::PyValue& a, const rt::PyValue& b);
// The positive real roots of q, ascending: the certified roots of the exact polynomial of q's
// floats, each rounded once to a double. A root whose imaginary part exceeds tol * max(1, |r|) is
// not real, and a root below 1e-12 (at the roots' own scale, read from q's coefficients) is a
// root at w = 0. Two crossings within 1e-7 * max(1, w) of each other are refused with "a repeated
// (tangential) crossing: the result is not well defined". When the roots lie below 1 and the
// rules find two crossings coincident, the rules decide again with the roots' scale in place of
// the floor of 1, which would refuse every loop slow enough. A root beyond the float range, or a
// coefficient that is not finite, is the Overflow error.
rt::PyResult find_crossing(const rt::PyValue& q, const rt::PyValue& tol);
// num(s) / den(s); "the transfer function has a pole at this point" unless 1e-300 < |den(s)|.
rt::PyResult tf_eval(const rt::PyValue& num, const rt::PyValue& den, const rt::PyValue& s);
// The ascending phase-crossover frequencies of the loop num/den: the crossings of
// Im(N(jw) conj D(jw)) at which the loop's value has a negative real part.
rt::PyResult phase_crossings(const rt::PyValue& num, const rt::PyValue& den);
// The name under which the stability procedures call phase_crossings.
rt::PyResult stability_margins_core(const rt::PyValue& num, const rt::PyValue& den);

}  // namespace ob::control

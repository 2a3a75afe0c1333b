#pragma once
// Discretization of G(s) = N(s)/D(s) by substituting s = g (z - 1)/r(z), and the common finish of
// every discretization: normalisation, cleaning of negligible numerator entries and rounding.
//
// Multiplied through by r(z)^n, a polynomial P of degree n becomes sum_k g^k p_k (z - 1)^k
// r(z)^(n-k): polynomials in z with exact coefficients (those of the numbers given), weighted by
// powers of g. Where g is rational (2/T, 1/T) the discrete coefficients are exact rationals; where
// it is transcendental (a prewarped w / tan(w T / 2)) they are balls about g's. Either way each
// shown coefficient is its exact value rounded once by the finisher (numerics/shown_balls), a
// numerator coefficient at most 1e-13 of the numerator's largest shown as 0.0: summed in doubles,
// the terms of opposite signs leave little beyond their rounding errors.

#include <functional>

#include "numerics/arb_handles.h"
#include "numerics/exact_polynomial.h"
#include "runtime/value.h"

namespace ob::control {

// A proper transfer function num/den of at most 9 coefficients per list, trimmed to floats, and
// the sampling period T > 0 as a float.
struct DiscretizationInputs {
  rt::PyValue num;
  rt::PyValue den;
  rt::PyValue T;
};
rt::Result<DiscretizationInputs> read_discretization_inputs(const rt::PyValue& num, const rt::PyValue& den,
                                                            const rt::PyValue& T);

// The dict {"numz", "denz"} of num/den under s = g (z - 1)/r(z) (r ascending), denz monic, the
// denominator's leading zeros dropped (a pole of G where z is infinite) and the numerator padded
// on the left to the denominator's length, never cut. g exact. "the discrete denominator
// vanishes" where every coefficient of the substituted denominator lies below the doubles (a tiny g
// raised to the order: the forward difference of 1/s^2 with T = 1e200).
rt::PyResult discretized_exactly(const DiscretizationInputs& G, const rt::Rational& g,
                                 const ExactPolynomial& r);

// The same with g transcendental, known as a ball at any precision: `g(ball, bits)` sets it.
// Then no coefficient that depends on g vanishes: the denominator keeps the highest degree any of
// its terms has. A Value error when the most bits do not decide the digits.
using ConstantBall = std::function<void(arb_ptr, slong)>;
rt::PyResult discretized_on_balls(const DiscretizationInputs& G, const ConstantBall& g,
                                  const ExactPolynomial& r);

// The tidied dict {"numz", "denz"} of shown floats with denz monic; "the discrete denominator
// vanishes" when denz is all zeros.
rt::PyResult discretize_by_substitution(const rt::PyValue& numz, const rt::PyValue& denz);

}  // namespace ob::control

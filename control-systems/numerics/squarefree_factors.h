#pragma once
// The square-free factorisation of a polynomial with rational coefficients, p = q_1 q_2^2 q_3^3
// ..., by FLINT's square-free factorisation of the integer polynomial it scales to: each q_m has simple
// roots, and they are the roots of p of multiplicity m. An eigenvalue repeated in a matrix (a Jordan block,
// or a diagonal with equal entries) is then one simple root counted m times, not a cluster that rounding
// spreads apart.

#include <vector>

#include "runtime/error.h"
#include "runtime/value.h"

namespace ob::control {

// Coefficients by ascending power: p[k] multiplies s^k. The last one is not zero.
using RationalPolynomial = std::vector<rt::Rational>;

struct SquarefreeFactor {
  RationalPolynomial q;  // monic, of degree 1 or more, with simple roots
  int multiplicity;
};

// The factors of p (degree 1 or more) whose degree is not 0, by ascending multiplicity; the
// factorisation is charged to the work meter (integer_polynomials).
rt::Result<std::vector<SquarefreeFactor>> squarefree_factors(const RationalPolynomial& p);

}  // namespace ob::control

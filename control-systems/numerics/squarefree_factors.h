#pragma once
// The square-free factorisation of a polynomial with rational coefficients, p = c q_1 q_2^2 q_3^3
// ..., by FLINT's square-free factorisation of the integer polynomial it scales to, or at once
// where that polynomial's image modulo a prime of 61 bits shows it square-free: each q_m has
// simple roots, and they are the roots of p of multiplicity m. An eigenvalue repeated in a matrix
// (a Jordan block, or a diagonal with equal entries) is then one simple root counted m times, not
// a cluster that rounding spreads apart.

#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/exact_polynomial.h"
#include "runtime/error.h"

namespace ob::control {

struct SquarefreeFactor {
  FmpzPoly q;  // primitive, with a positive leading coefficient, of degree 1 or more, simple roots
  int multiplicity;
};

// The factors of p (degree 1 or more) whose degree is not 0, by ascending multiplicity. FLINT's
// factorisation is charged to the work meter before it runs, at about d^2 products of the
// coefficients' length; its refusal is the result.
rt::Result<std::vector<SquarefreeFactor>> squarefree_factors(const ExactPolynomial& p);

}  // namespace ob::control

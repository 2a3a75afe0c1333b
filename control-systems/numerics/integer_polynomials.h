#pragma once
// Polynomials with rational coefficients as FLINT's integer polynomials: scaled by the least
// common multiple of their denominators and freed of their content (neither moves a root), and
// split into square-free factors by FLINT's own factorisation, or at once where the polynomial's
// image modulo a prime of 61 bits shows it square-free.

#include <flint/fmpz_poly.h>

#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/squarefree_factors.h"

namespace ob::control {

// p (ascending powers, not zero) times the rational that makes it a primitive integer
// polynomial with a positive leading coefficient.
FmpzPoly integer_polynomial(const RationalPolynomial& p);

// q divided by its leading coefficient, by ascending power.
RationalPolynomial monic_rational(const fmpz_poly_struct* q);

struct IntegerSquarefreeFactor {
  FmpzPoly q;  // primitive, of degree 1 or more, with simple roots
  int multiplicity;
};

// The square-free factors of p (degree 1 or more) by ascending multiplicity: p is a constant
// times the product of q^multiplicity. FLINT's factorisation is charged to the work meter before
// it runs, at about d^2 products of the coefficients' length; its refusal is the result.
rt::Result<std::vector<IntegerSquarefreeFactor>> integer_squarefree_factors(const fmpz_poly_struct* p);

}  // namespace ob::control

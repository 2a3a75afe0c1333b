#pragma once
// The exact characteristic polynomial of a matrix of dyadic rationals (doubles, their exact
// products and sums), on FLINT's integer matrices: M is Z 2^g with Z an integer matrix
// (numerics/dyadic_integers), and det(x - Z 2^g) has the coefficient of x^k of det(x - Z) times
// 2^(g (n - k)).

#include "numerics/arb_handles.h"

namespace ob::control {

// det(x I - M) for the n x n matrix M given row by row as exact balls, its coefficients lowest
// power first as exact balls, the leading 1 included.
ArbVector dyadic_characteristic_polynomial(const ArbVector& M, slong n);

}  // namespace ob::control

#pragma once
// Every entry a single-input Riccati solution shows, as an exact function of its closed loop's
// characteristic polynomial chi(z) = z^n + d_(n-1) z^(n-1) + ... + d_0. With y = (1, d_0, ...,
// d_(n-1)), each entry is y^T F y / y^T G y, F and G quadratic forms with rational coefficients:
// - K = w chi(A), w the last row of the controllability matrix's inverse (Ackermann): linear in y.
// - P solves linear equations whose matrix is of the inputs alone and whose right sides are
//   quadratic in K:
//     continuous: A^T P + P A = R K^T K - Q and B^T P = R K;
//     discrete:   A^T P A - P = s K^T K - Q, B^T P A = s K and B^T P B = s - R, each times d_k,
//   where s = R + B^T P B = rho / d_k: rho is the leading coefficient of the return difference
//   (return_difference.h), s chi(z) z^n chi(1/z), and d_k the lowest coefficient of chi not 0 (k
//   the loop's poles at 0). The solution is unique: the difference X of two has A^T X + X A = 0
//   and B^T X = 0 (A^T X A = X, B^T X A = 0, B^T X B = 0), so (A - B K)^T X + X (A - B K) = 0
//   (or X = (A - B K)^T X (A - B K)) for the stable A - B K, and X = 0.
// - The update gain: K (continuous), P B / s (discrete).
// G is 1, or d_k for the discrete P. The forms hold for the stabilising solution's chi, and, as
// the same rational functions, for any other choice of n of the return difference's roots.

#include <cstddef>
#include <optional>
#include <vector>

#include "matrix/riccati/operands.h"
#include "numerics/exact_polynomial.h"
#include "runtime/value.h"

namespace ob::control {

// sum over a <= b of c[a * dim + b] y_a y_b; the entries below the diagonal are unused (0).
struct QuadraticForm {
  std::size_t dim = 0;
  std::vector<rt::Rational> c;
};

struct EntryForm {
  QuadraticForm numerator, denominator;
};

// The forms of P (row by row), K and the update gain, in the order the solve shows them;
// nothing where (A, B) is not controllable.
std::optional<std::vector<EntryForm>> entry_forms(const RiccatiOperands& o, RiccatiForm form,
                                                  const ExactPolynomial& return_difference);

}  // namespace ob::control

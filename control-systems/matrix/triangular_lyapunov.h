#pragma once
// The exact Lyapunov equations of a triangular A, by substitution: A is its own Schur form, so
// Bartels and Stewart's back substitution needs no elimination. With A upper triangular, equation
// (i, j) of A^T X + X A + Q = 0 holds X[i][j] with the coefficient A[i][i] + A[j][j], and of
// A^T X A - X + Q = 0 with A[i][i] A[j][j] - 1, and otherwise only unknowns X[k][l] with k <= i
// and l <= j, found before it in the order of rows, then columns; a lower A is the upper one read
// from its last row and column. Each X[i][j] is then formed from those already found, an exact
// rational as long as the solution's own entry, where the fraction-free elimination of the same
// Kronecker system carries the product of every pivot before it into each entry (fill that grows
// with the spread of the entries' exponents).

#include <optional>

#include "matrix/kronecker_rows.h"
#include "runtime/value.h"

namespace ob::control {

// (X + X^T) / 2 for the solution X of the equation `form`, the exact symmetric part the
// elimination gives, when A is an upper or lower triangular n x n matrix of Fractions and Q n
// rows of n Fractions; nothing otherwise. Each product, sum and quotient is charged as certified
// work before it runs, priced at the longest numerator or denominator it touches
// (exact_work_price.h): the meter's or the request budget's refusal where it does not fit. A zero
// coefficient (two eigenvalues summing to zero, or multiplying to one) makes the system singular:
// refused at once with kKroneckerBreakdown.
std::optional<rt::PyResult> triangular_lyapunov_solution(const rt::PyValue& A, const rt::PyValue& Q,
                                                         LyapunovForm form);

}  // namespace ob::control

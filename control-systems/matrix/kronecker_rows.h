#pragma once
// The one writer of the Lyapunov equations' Kronecker systems, for every number kind: runtime
// values (lyapunov.cpp, the reference path), Fractions on typed numbers (typed_kronecker_system)
// and scaled integers (integer_kronecker_system). Equation (i, j) of A^T X + X A + Q
// = 0 is written as X[k][j] gaining A[k][i] and X[i][k] gaining A[k][j], k in order, with the right-hand side
// -Q[i][j]; of A^T X A - X + Q = 0 as X[i][j] gaining the unit, then X[k][l] losing
// A[k][i] A[l][j], k and l in order, with the right-hand side Q[i][j]. X[k][l] is unknown
// k n + l. The unit is 1, or the common scale of rows written on integers.
//
// `Numbers` gives the number type and the writer's operations, each false where it cannot be
// done (an exact value past its bound, a machine integer's overflow, a runtime error the policy
// keeps): start_row(n, row) (n^2 zeros and a place for the right-hand side), add(x, y),
// subtract_product(x, y, z) (x - y z) and negate(x).

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace ob::control {

// The refusal of a singular Kronecker system, the equation's failure for this A, on every path.
inline constexpr const char* kKroneckerBreakdown =
    "the Lyapunov equation could not be solved for these matrices";

enum class LyapunovForm {
  Continuous,  // A^T X + X A + Q = 0
  Discrete,    // A^T X A - X + Q = 0
};

template <class Numbers>
using Square = std::vector<std::vector<typename Numbers::Number>>;

// Equation (i, j), its n^2 coefficients followed by its right-hand side.
template <class Numbers>
bool write_kronecker_row(Numbers& numbers, const Square<Numbers>& A, const Square<Numbers>& Q,
                         const typename Numbers::Number& unit, LyapunovForm form, std::size_t i,
                         std::size_t j, std::vector<typename Numbers::Number>& row) {
  const std::size_t n = A.size();
  if (!numbers.start_row(n, row)) return false;
  row[n * n] = Q[i][j];
  if (form == LyapunovForm::Continuous) {
    for (std::size_t k = 0; k < n; ++k) {
      if (!numbers.add(row[k * n + j], A[k][i]) || !numbers.add(row[i * n + k], A[k][j])) return false;
    }
    return numbers.negate(row[n * n]);
  }
  if (!numbers.add(row[i * n + j], unit)) return false;
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t l = 0; l < n; ++l) {
      if (!numbers.subtract_product(row[k * n + l], A[k][i], A[l][j])) return false;
    }
  }
  return true;
}

// The n^2 equations of square A and Q in order; nothing where an operation cannot be done.
template <class Numbers>
std::optional<Square<Numbers>> kronecker_rows(Numbers& numbers, const Square<Numbers>& A,
                                              const Square<Numbers>& Q, const typename Numbers::Number& unit,
                                              LyapunovForm form) {
  const std::size_t n = A.size();
  Square<Numbers> rows(n * n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (!write_kronecker_row(numbers, A, Q, unit, form, i, j, rows[i * n + j])) return std::nullopt;
    }
  }
  return rows;
}

}  // namespace ob::control

#pragma once
// The Kronecker systems of the Lyapunov equations built and solved on typed numbers: exact
// rationals when A and Q hold Fractions only, doubles when they hold floats only. Each equation's
// coefficients are summed from the same zero in the same order as the runtime-value solvers
// (lyapunov.cpp) write them, each exact value held to the size bound, and the system goes to the
// typed linear solve (typed_linear_solve.h) with the steps of its writing. The exact solvers try
// the system on integers before these (symmetric_solution_on_integers below).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/fast_paths/typed_linear_solve.h"
#include "runtime/value.h"

namespace ob::control {

enum class LyapunovForm {
  Continuous,  // A^T X + X A + Q = 0
  Discrete,    // A^T X A - X + Q = 0
};

// The one writer of the Kronecker system, for every number kind: `Numbers` gives the number type
// and its sum and product-difference, each false where an exact value passes its bound (or a
// machine integer overflows).
template <class Numbers>
using Square = std::vector<std::vector<typename Numbers::Number>>;

// Equation (i, j): X[k][j] gains A[k][i] and X[i][k] gains A[k][j], k in order; the right-hand
// side -Q[i][j] (negation takes no step).
template <class Numbers>
bool write_continuous(const Square<Numbers>& A, const Square<Numbers>& Q, std::size_t i, std::size_t j,
                      std::vector<typename Numbers::Number>& row) {
  const std::size_t n = A.size();
  for (std::size_t k = 0; k < n; ++k) {
    if (!Numbers::add(row[k * n + j], A[k][i]) || !Numbers::add(row[i * n + k], A[k][j])) return false;
  }
  row[n * n] = -Q[i][j];
  return true;
}

// Equation (i, j): X[i][j] gains the int 1, then X[k][l] loses A[k][i] A[l][j], k and l in order;
// the right-hand side Q[i][j].
template <class Numbers>
bool write_discrete(const Square<Numbers>& A, const Square<Numbers>& Q, std::size_t i, std::size_t j,
                    std::vector<typename Numbers::Number>& row) {
  const std::size_t n = A.size();
  if (!Numbers::add(row[i * n + j], typename Numbers::Number(1))) return false;
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t l = 0; l < n; ++l) {
      if (!Numbers::subtract_product(row[k * n + l], A[k][i], A[l][j])) return false;
    }
  }
  row[n * n] = Q[i][j];
  return true;
}

// The n * n equations of square A and Q, each row followed by its right-hand side; nothing where
// an exact value passes the size bound.
template <class Numbers>
std::optional<std::vector<std::vector<typename Numbers::Number>>> kronecker_rows(const Square<Numbers>& A,
                                                                                 const Square<Numbers>& Q,
                                                                                 LyapunovForm form) {
  const std::size_t n = A.size();
  std::vector<std::vector<typename Numbers::Number>> rows;
  rows.reserve(n * n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<typename Numbers::Number> row(n * n + 1, typename Numbers::Number(0));
      const bool written = form == LyapunovForm::Continuous ? write_continuous<Numbers>(A, Q, i, j, row)
                                                            : write_discrete<Numbers>(A, Q, i, j, row);
      if (!written) return std::nullopt;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// The solution vector x of the Kronecker system (X[k][l] is x[k * n + l]) when A is n x n and Q
// has n rows of n entries, all of one kind, and `exact` asks for Fractions or floats as they
// hold. Nothing, and the meter untouched, otherwise, for a singular system, a value past the
// size bound or the work limit: the runtime-value solver then runs and fails where it should.
std::optional<rt::PyValue> kronecker_solution_on_typed(const rt::PyValue& A, const rt::PyValue& Q, bool exact,
                                                       LyapunovForm form);

// (X + X^T) / 2 for the solution X of the exact system, as the runtime-value solvers return it,
// when A and Q are Fractions whose system is written and solved on integers
// (integer_kronecker_system.h): each entry is formed from the solution's undivided numerators and
// reduced once, the solution's entries never becoming runtime values; its 2 n^2 steps (a sum and
// a halving an entry) are charged with the system's. Nothing, and the meter untouched, otherwise
// and at the work limit.
std::optional<rt::PyValue> symmetric_solution_on_integers(const rt::PyValue& A, const rt::PyValue& Q,
                                                          LyapunovForm form);

// The work steps of writing the n^2 equations, as the runtime-value writers take them.
std::uint64_t kronecker_writing_steps(std::size_t n, LyapunovForm form);

// The solution vector of the Kronecker system of float A and Q, both n x n with n > 0, written and
// solved on doubles as above, with the steps of both added to `steps` and the meter untouched, for
// a caller that keeps a longer computation on doubles. Nothing for a singular system.
std::optional<std::vector<double>> float_kronecker_solution(const FloatRows& A, const FloatRows& Q,
                                                            LyapunovForm form, std::uint64_t& steps);

}  // namespace ob::control

#include "matrix/lyapunov.h"

#include <optional>
#include <utility>

#include "framework/fast_paths.h"
#include "matrix/fast_paths/typed_kronecker_system.h"
#include "matrix/linear_solve.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"
#include "runtime/items.h"

namespace ob::control {
namespace {

constexpr const char* kBreakdown = "the Lyapunov equation could not be solved for these matrices";

// The coefficient row and right-hand side of the equation for entry (i, j) of X.
struct Equation {
  PyValue row;
  PyValue rhs;
};
using EquationWriter = rt::Result<Equation> (*)(const PyValue& A, const PyValue& Q, const PyValue& zero,
                                                std::int64_t n, std::int64_t i, std::int64_t j);

// [zero] * (n * n).
PyResult zero_row(const PyValue& zero, std::int64_t n) {
  OB_TRY(PyValue count, rt::value_mul(int_value(n), int_value(n)));
  return rt::value_mul(rt::make_list({zero}), count);
}

// row[index] += x.
rt::Status add_to(const PyValue& row, std::int64_t index, const PyValue& x) {
  OB_TRY(PyValue old, item(row, index));
  OB_TRY(PyValue sum, rt::value_add(old, x));
  return rt::value_setitem(row, int_value(index), std::move(sum));
}

// Coefficient of X[k][l]: d(l, j) A[k][i] + d(k, i) A[l][j]; right-hand side -Q[i][j].
rt::Result<Equation> continuous_equation(const PyValue& A, const PyValue& Q, const PyValue& zero,
                                         std::int64_t n, std::int64_t i, std::int64_t j) {
  OB_TRY(PyValue row, zero_row(zero, n));
  for (std::int64_t k = 0; k < n; ++k) {
    OB_TRY(PyValue aki, entry(A, k, i));
    OB_CHECK(add_to(row, k * n + j, aki));
    OB_TRY(PyValue akj, entry(A, k, j));
    OB_CHECK(add_to(row, i * n + k, akj));
  }
  OB_TRY(PyValue qij, entry(Q, i, j));
  OB_TRY(PyValue rhs, rt::value_neg(qij));
  return Equation{row, rhs};
}

// Coefficient of X[k][l]: d(k, i) d(l, j) - A[k][i] A[l][j]; right-hand side Q[i][j].
rt::Result<Equation> discrete_equation(const PyValue& A, const PyValue& Q, const PyValue& zero,
                                       std::int64_t n, std::int64_t i, std::int64_t j) {
  OB_TRY(PyValue row, zero_row(zero, n));
  OB_CHECK(add_to(row, i * n + j, int_value(1)));
  for (std::int64_t k = 0; k < n; ++k) {
    for (std::int64_t l = 0; l < n; ++l) {
      OB_TRY(PyValue aki, entry(A, k, i));
      OB_TRY(PyValue alj, entry(A, l, j));
      OB_TRY(PyValue product, rt::value_mul(aki, alj));
      OB_TRY(PyValue old, item(row, k * n + l));
      OB_TRY(PyValue difference, rt::value_sub(old, product));
      OB_CHECK(rt::value_setitem(row, int_value(k * n + l), std::move(difference)));
    }
  }
  OB_TRY(PyValue qij, entry(Q, i, j));
  return Equation{row, qij};
}

// The solution x of the n^2 equations, written and solved on typed numbers where they cover A
// and Q.
PyResult kronecker_solution(const PyValue& A, const PyValue& Q, const PyValue& exact, EquationWriter write,
                            LyapunovForm form) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> x = kronecker_solution_on_typed(A, Q, rt::value_truthy(exact), form)) {
      return std::move(*x);
    }
  }
  OB_TRY(std::int64_t n, length(A));
  const PyValue zero = rt::value_truthy(exact) ? PyValue::from_rational(rt::Rational(0)) : float_value(0.0);
  ValueList M;
  ValueList r;
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j < n; ++j) {
      OB_TRY(Equation equation, write(A, Q, zero, n, i, j));
      M.push_back(std::move(equation.row));
      r.push_back(std::move(equation.rhs));
    }
  }
  PyResult solved = matrix_solve(rt::make_list(std::move(M)), rt::make_list(std::move(r)), exact);
  if (!solved.ok() && is_singular_matrix_error(solved.error())) return rt::PyError::value(kBreakdown);
  return solved;
}

// Solves the n^2 equations and returns (X + X^T) / 2.
PyResult solve_kronecker(const PyValue& A, const PyValue& Q, const PyValue& exact, EquationWriter write,
                         LyapunovForm form) {
  if (fast_paths_enabled() && rt::value_truthy(exact)) {
    if (std::optional<PyValue> P = symmetric_solution_on_integers(A, Q, form)) return std::move(*P);
  }
  OB_TRY(PyValue x, kronecker_solution(A, Q, exact, write, form));
  OB_TRY(std::int64_t n, length(A));
  ValueList P;
  for (std::int64_t i = 0; i < n; ++i) {
    ValueList row;
    for (std::int64_t j = 0; j < n; ++j) {
      OB_TRY(PyValue xij, item(x, i * n + j));
      OB_TRY(PyValue xji, item(x, j * n + i));
      OB_TRY(PyValue sum, rt::value_add(xij, xji));
      OB_TRY(PyValue half, rt::value_truediv(sum, int_value(2)));
      row.push_back(std::move(half));
    }
    P.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(P));
}

}  // namespace

PyResult solve_lyapunov(const PyValue& A, const PyValue& Q, const PyValue& exact) {
  return solve_kronecker(A, Q, exact, continuous_equation, LyapunovForm::Continuous);
}

PyResult solve_discrete_lyapunov(const PyValue& A, const PyValue& Q, const PyValue& exact) {
  return solve_kronecker(A, Q, exact, discrete_equation, LyapunovForm::Discrete);
}

}  // namespace ob::control

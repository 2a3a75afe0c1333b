#include "matrix/lyapunov.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/fast_paths.h"
#include "matrix/fast_paths/typed_kronecker_system.h"
#include "matrix/kronecker_rows.h"
#include "matrix/linear_solve.h"
#include "matrix/triangular_lyapunov.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"
#include "runtime/items.h"

namespace ob::control {
namespace {

// The one Kronecker writer's operations on runtime values: each is the runtime's own, charged
// to the work meter, and the first error is kept for the solver to return.
struct RuntimeNumbers {
  using Number = PyValue;

  // [zero] * (n * n), and a place for the right-hand side.
  bool start_row(std::size_t n, std::vector<PyValue>& row) {
    const auto size = static_cast<std::int64_t>(n);
    PyResult count = rt::value_mul(int_value(size), int_value(size));
    if (!count.ok()) return failed(count.error());
    PyResult zeros = rt::value_mul(rt::make_list({zero}), count.value());
    if (!zeros.ok()) return failed(zeros.error());
    row = zeros.value().as_list();
    row.push_back(PyValue::none());
    return true;
  }
  bool add(PyValue& x, const PyValue& y) { return kept(rt::value_add(x, y), x); }
  bool subtract_product(PyValue& x, const PyValue& y, const PyValue& z) {
    PyValue product;
    return kept(rt::value_mul(y, z), product) && kept(rt::value_sub(x, product), x);
  }
  bool negate(PyValue& x) { return kept(rt::value_neg(x), x); }

  bool kept(PyResult result, PyValue& into) {
    if (!result.ok()) return failed(result.error());
    into = result.value();
    return true;
  }
  bool failed(rt::PyError e) {
    error = std::move(e);
    return false;
  }

  PyValue zero;
  rt::PyError error;
};

// The n x n leading entries of M, read by position.
rt::Result<Square<RuntimeNumbers>> leading_entries(const PyValue& M, std::int64_t n) {
  Square<RuntimeNumbers> entries(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j < n; ++j) {
      OB_TRY(PyValue x, entry(M, i, j));
      entries[static_cast<std::size_t>(i)].push_back(std::move(x));
    }
  }
  return entries;
}

// The solution x of the n^2 equations in Fractions, written and solved on typed numbers where
// they cover A and Q.
PyResult kronecker_solution(const PyValue& A, const PyValue& Q, LyapunovForm form) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> x = kronecker_solution_on_typed(A, Q, form)) return std::move(*x);
  }
  OB_TRY(std::int64_t n, length(A));
  OB_TRY(Square<RuntimeNumbers> a, leading_entries(A, n));
  OB_TRY(Square<RuntimeNumbers> q, leading_entries(Q, n));
  RuntimeNumbers numbers{PyValue::from_rational(rt::Rational(0)), {}};
  std::optional<Square<RuntimeNumbers>> rows = kronecker_rows(numbers, a, q, int_value(1), form);
  if (!rows) return numbers.error;
  ValueList M;
  ValueList r;
  for (std::vector<PyValue>& row : *rows) {
    r.push_back(std::move(row.back()));
    row.pop_back();
    M.push_back(rt::make_list(std::move(row)));
  }
  return matrix_solve(rt::make_list(std::move(M)), rt::make_list(std::move(r)), PyValue::from_bool(true),
                      kKroneckerBreakdown);
}

// Solves the n^2 equations and returns (X + X^T) / 2, on integers where they cover A and Q, the
// elimination's products charged as it runs.
PyResult solve_kronecker(const PyValue& A, const PyValue& Q, LyapunovForm form) {
  if (fast_paths_enabled()) {
    if (std::optional<PyResult> P = symmetric_solution_on_integers(A, Q, form)) return std::move(*P);
  }
  OB_TRY(PyValue x, kronecker_solution(A, Q, form));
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

PyResult exact_lyapunov_solution(const PyValue& A, const PyValue& Q, LyapunovForm form) {
  if (std::optional<PyResult> P = triangular_lyapunov_solution(A, Q, form)) return std::move(*P);
  return solve_kronecker(A, Q, form);
}

}  // namespace ob::control

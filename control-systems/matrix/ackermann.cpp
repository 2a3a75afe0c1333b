/*
 * Computes a state-feedback gain in Fractions and forms the matrices around it. The placement
 * converts its inputs, makes the polynomial monic, refuses a controllability matrix of rank below
 * n, then combines one linear solve with the polynomial evaluated at A. The controllability
 * matrix, the polynomial and the closed loop each try a routine on rationals first and fall
 * through to the generic loops when it gives nothing.
 */
#include "matrix/ackermann.h"

#include <optional>
#include <utility>

#include "framework/fast_paths.h"
#include "framework/input_checks.h"
#include "matrix/exact_elimination.h"
#include "matrix/fast_paths/exact_matrix_ops.h"
#include "matrix/fast_paths/exact_matrix_polynomial.h"
#include "matrix/linear_solve.h"
#include "matrix/matrix_ops.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/fraction.h"
#include "runtime/items.h"

namespace ob::control {
namespace {

PyValue fraction_value(long numerator) {
  return PyValue::from_rational(rt::Rational(numerator));
}

// alpha(A) = A^n + a1 A^(n-1) + ... + an I by Horner's scheme, a monic.
PyResult polynomial_of_matrix(const PyValue& A, const ValueList& a, std::int64_t n) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> M = polynomial_of_matrix_on_rationals(A, a, n)) return std::move(*M);
  }
  OB_TRY(PyValue M, scaled_identity(int_value(n), fraction_value(1)));
  OB_TRY(PyValue I, scaled_identity(int_value(n), fraction_value(1)));
  // Starting from M = I, n = 2 gives A + a1 I, then A^2 + a1 A + a2 I. a[0] is not read, so the
  // caller must have divided by it already.
  for (std::int64_t k = 1; k <= n; ++k) {
    OB_TRY(PyValue AM, mat_mul(A, M));
    OB_TRY(PyValue aI, mat_scale(I, a[static_cast<std::size_t>(k)]));
    OB_TRY(M, mat_add(AM, aI));
  }
  return M;
}

// [Fraction(0)] * (n - 1) + [Fraction(1)].
PyResult last_unit_vector(std::int64_t n) {
  // For n = 1 the repeat count is 0 and the result is just [1]; n = 3 gives [0, 0, 1].
  OB_TRY(PyValue zeros, rt::value_mul(rt::make_list({fraction_value(0)}), int_value(n - 1)));
  return rt::value_add(zeros, rt::make_list({fraction_value(1)}));
}

}  // namespace

PyResult ctrb_matrix(const PyValue& A, const PyValue& B) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> Wc = ctrb_matrix_on_rationals(A, B)) return std::move(*Wc);
  }
  OB_TRY(PyValue n_value, rt::builtin_len(A));
  OB_TRY(ValueList b, items_of(B));
  ValueList cols{rt::make_list(std::move(b))};
  OB_TRY(PyValue repeats, rt::value_sub(n_value, int_value(1)));
  for (std::int64_t k = 0; k < repeats.as_int(); ++k) {
    // Each column is A times the one before, so no power of A is formed.
    OB_TRY(PyValue next, mat_vec_mul(A, cols.back()));
    cols.push_back(std::move(next));
  }
  const std::int64_t n = n_value.as_int();
  return matrix_over(
      n, n, [&](std::int64_t i, std::int64_t j) { return item(cols[static_cast<std::size_t>(j)], i); });
}

PyResult place_poles_ackermann(const PyValue& A_in, const PyValue& B_in, const PyValue& alpha_in) {
  OB_TRY(PyValue n_value, rt::builtin_len(A_in));
  const std::int64_t n = n_value.as_int();
  OB_TRY(PyValue A, to_fraction_matrix(A_in));
  OB_TRY(PyValue B, to_fraction_matrix(B_in));
  OB_TRY(ValueList alpha_items, items_of(alpha_in));
  ValueList alpha;
  for (const PyValue& x : alpha_items) {
    OB_TRY(PyValue q, rt::builtin_fraction({x}));
    alpha.push_back(std::move(q));
  }
  OB_TRY(PyValue degree, rt::value_add(n_value, int_value(1)));
  OB_CHECK(require(rt::value_eq(int_value(static_cast<std::int64_t>(alpha.size())), degree),
                   "the desired characteristic polynomial must have degree n"));
  // The length check above leaves at least one coefficient, so alpha[0] exists; the loop below
  // divides by it, turning [2, 6, 4] into [1, 3, 2].
  OB_CHECK(require(!is_zero(alpha[0]), "the desired polynomial's leading coefficient must not be zero"));
  ValueList a;
  for (const PyValue& x : alpha) {
    OB_TRY(PyValue q, rt::value_truediv(x, alpha[0]));
    a.push_back(std::move(q));
  }
  OB_TRY(PyValue Wc, ctrb_matrix(A, B));
  OB_TRY(PyValue rank, matrix_rank(Wc));
  OB_CHECK(
      require(rt::value_eq(rank, n_value), "(A, B) is not controllable: the poles cannot all be placed"));
  OB_TRY(PyValue M, polynomial_of_matrix(A, a, n));
  OB_TRY(PyValue e, last_unit_vector(n));
  OB_TRY(PyValue Wt, mat_transpose(Wc));
  // Solving Wc^T q = e gives q as the last row of Wc's inverse without forming the inverse; the
  // rank check above makes the solution unique.
  OB_TRY(PyValue q, matrix_solve(Wt, e, PyValue::from_bool(true)));
  // K[i] = sum(q[j] * M[j][i] for j in range(n)): q against each column of M.
  OB_TRY(PyValue columns, mat_transpose(M));
  // With A = [[0, 1], [0, 0]], B = [0, 1] and alpha = [1, 3, 2], q is [1, 0], M is [[2, 3], [0,
  // 2]] and K is [2, 3].
  OB_TRY(ValueList K, map_items(columns, [&](const PyValue& column) { return vec_dot(q, column); }));
  return rt::make_list(std::move(K));
}

PyResult closed_loop_matrix(const PyValue& A, const PyValue& B, const PyValue& K) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> Acl = closed_loop_matrix_on_rationals(A, B, K)) return std::move(*Acl);
  }
  OB_TRY(std::int64_t n, length(A));
  // n comes from A alone, so B and K are read at indexes 0 to n - 1 whatever their length.
  return matrix_over(n, n, [&](std::int64_t i, std::int64_t j) -> PyResult {
    OB_TRY(PyValue a, entry(A, i, j));
    OB_TRY(PyValue b, item(B, i));
    OB_TRY(PyValue k, item(K, j));
    OB_TRY(PyValue bk, rt::value_mul(b, k));
    return rt::value_sub(a, bk);
  });
}

}  // namespace ob::control

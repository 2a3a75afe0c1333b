/*
 * Computes rank, determinant and positive definiteness by row elimination on a working copy of the
 * rows, taking as pivot the first entry that tests non-zero rather than the largest. Each entry
 * point first tries a rational or integer fast path when those are enabled, and runs the
 * runtime-value loop if that gives no answer. The definiteness test calls the determinant once per
 * leading block, so a change to pivoting or errors there reaches it too.
 */
#include "matrix/exact_elimination.h"

#include <optional>
#include <utility>

#include "framework/fast_paths.h"
#include "matrix/fast_paths/exact_matrix_ops.h"
#include "matrix/fast_paths/integer_determinant.h"
#include "matrix/fast_paths/scaled_integers.h"
#include "matrix/row_operations.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/items.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

// The first row from `from` on whose entry in column c is not zero.
rt::Result<std::optional<std::size_t>> first_nonzero_row(const WorkRows& A, std::size_t from, std::size_t c) {
  for (std::size_t r = from; r < A.size(); ++r) {
    OB_TRY(PyValue x, work_entry(A, r, c));
    if (!is_zero(x)) return std::optional<std::size_t>(r);
  }
  return std::optional<std::size_t>();
}

}  // namespace

PyResult matrix_rank(const PyValue& M) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> rank = mat_rank_on_rationals(M)) return std::move(*rank);
  }
  OB_TRY(WorkRows A, copy_rows(M));
  if (A.empty()) return rt::PyError::index();
  const std::size_t n = A.size();
  const std::size_t m = A[0].size();
  std::size_t rank = 0;
  // Here rank is both the count of pivots found and the row the next pivot goes to. For [[1, 2],
  // [2, 4]], column 0 clears row 1 to zeros, column 1 finds no pivot from row 1 on, and the rank
  // stays 1.
  for (std::size_t c = 0; c < m; ++c) {
    OB_TRY(std::optional<std::size_t> pivot, first_nonzero_row(A, rank, c));
    if (!pivot) continue;
    std::swap(A[rank], A[*pivot]);
    for (std::size_t r = 0; r < n; ++r) {
      if (r == rank) continue;
      OB_TRY(PyValue x, work_entry(A, r, c));
      if (!is_zero(x)) OB_CHECK(subtract_pivot_multiple(A, r, rank, c));
    }
    if (++rank == n) break;
  }
  return int_value(static_cast<std::int64_t>(rank));
}

PyResult matrix_det(const PyValue& M) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> det = mat_det_on_rationals(M)) return std::move(*det);
  }
  OB_TRY(std::int64_t rows, length(M));
  OB_TRY(WorkRows A, copy_rows(M));
  OB_TRY(PyValue a00, work_entry(A, 0, 0));
  // Adding 0 * A[0][0] to 1 starts the product in the entries' kind, so Fraction entries start
  // from the Fraction 1.
  OB_TRY(PyValue zero, rt::value_mul(int_value(0), a00));
  OB_TRY(PyValue det, rt::value_add(int_value(1), zero));
  const auto n = static_cast<std::size_t>(rows);
  for (std::size_t c = 0; c < n; ++c) {
    OB_TRY(std::optional<std::size_t> pivot, first_nonzero_row(A, c, c));
    // No pivot means a zero determinant; multiplying keeps the kind that det already carries.
    if (!pivot) return rt::value_mul(int_value(0), det);
    if (*pivot != c) {
      std::swap(A[c], A[*pivot]);
      // Each row swap flips the sign: [[0, 2], [3, 4]] swaps to give -1, then -1 * 3 * 2 = -6.
      OB_TRY(det, rt::value_neg(det));
    }
    OB_TRY(det, rt::value_mul(det, A[c][c]));
    // Clearing below the pivot is enough, since the determinant is the product of the pivots.
    for (std::size_t r = c + 1; r < n; ++r) {
      OB_TRY(PyValue x, work_entry(A, r, c));
      if (!is_zero(x)) OB_CHECK(subtract_pivot_multiple(A, r, c, c));
    }
  }
  return det;
}

PyResult is_positive_definite(const PyValue& M) {
  if (fast_paths_enabled()) {
    if (const auto fractions = square_fractions(M)) {
      const std::optional<ExactDefiniteness> definiteness =
          leading_minors_on_integers(*fractions, M.as_list().size());
      if (definiteness && rt::charge_steps_within_limit(definiteness->steps)) {
        return rt::PyValue::from_bool(definiteness->positive_definite);
      }
    }
  }
  OB_TRY(std::int64_t n, length(M));
  bool all_positive = true;
  for (std::int64_t k = 1; k <= n; ++k) {
    OB_TRY(PyValue leading_rows, rt::value_slice(M, std::nullopt, k, std::nullopt));
    OB_TRY(rt::ValueList rows, items_of(leading_rows));
    rt::ValueList block;
    block.reserve(rows.size());
    for (const PyValue& row : rows) {
      OB_TRY(PyValue cut, rt::value_slice(row, std::nullopt, k, std::nullopt));
      block.push_back(std::move(cut));
    }
    OB_TRY(PyValue minor, matrix_det(rt::make_list(std::move(block))));
    OB_TRY(bool positive, rt::value_lt(int_value(0), minor));
    // A minor that is not positive does not end the loop, so an error in a later, larger block is
    // still returned.
    all_positive = all_positive && positive;
  }
  return rt::PyValue::from_bool(all_positive);
}

}  // namespace ob::control

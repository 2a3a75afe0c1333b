/*
 * Computes matrix and vector results over runtime lists, entry by entry, with the runtime's
 * generic arithmetic. Products, sums, scalings and the Fraction conversion first offer their
 * operands to fast paths when those are enabled; an empty optional means the fast path declined,
 * and the generic loop below it runs. Matrix-vector products reach the fast paths through vec_dot.
 * An error in any step leaves through OB_TRY, so a partly built result is never returned.
 */
#include "matrix/matrix_ops.h"

#include <optional>
#include <utility>

#include "framework/fast_paths.h"
#include "matrix/fast_paths/exact_matrix_ops.h"
#include "matrix/fast_paths/float_matrix_ops.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"
#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

PyResult fraction_of(const PyValue& x) {
  return rt::builtin_fraction({x});
}

PyResult fraction_list(const PyValue& row) {
  OB_TRY(ValueList entries, map_items(row, fraction_of));
  return rt::make_list(std::move(entries));
}

}  // namespace

// The first item alone decides the shape: if it is not a list, all of M is converted as a flat
// vector, otherwise every item is converted as a row.
PyResult to_fraction_matrix(const PyValue& M) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> exact = to_fractions_on_doubles(M)) return std::move(*exact);
  }
  OB_TRY(PyValue first, item(M, 0));
  if (!first.is(Kind::List)) return fraction_list(M);
  OB_TRY(ValueList rows, map_items(M, fraction_list));
  return rt::make_list(std::move(rows));
}

PyResult scaled_identity(const PyValue& n, const PyValue& c) {
  OB_TRY(std::int64_t size, rt::value_to_i64(n));
  return matrix_over(size, size, [&](std::int64_t i, std::int64_t j) -> PyResult {
    if (i == j) return c;
    // Multiplying the integer 0 by c, rather than storing a plain 0, gives the zero c's number
    // kind: for c = 2.5 it is the float 0.0.
    return rt::value_mul(int_value(0), c);
  });
}

// The first row's length sets the number of result rows, so a 2 x 3 matrix gives 3 x 2 and entries
// of later rows beyond that length are dropped.
PyResult mat_transpose(const PyValue& M) {
  OB_TRY(PyValue first, item(M, 0));
  OB_TRY(std::int64_t cols, length(first));
  OB_TRY(std::int64_t n, length(M));
  return matrix_over(cols, n, [&](std::int64_t j, std::int64_t i) { return entry(M, i, j); });
}

PyResult mat_mul(const PyValue& A, const PyValue& B) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> product = mat_mul_on_doubles(A, B)) return std::move(*product);
    if (std::optional<PyValue> product = mat_mul_on_rationals(A, B)) return std::move(*product);
  }
  OB_TRY(std::int64_t n, length(A));
  // The inner dimension comes from B's row count, so each row of A needs at least m entries;
  // further ones are not read.
  OB_TRY(std::int64_t m, length(B));
  OB_TRY(PyValue b0, item(B, 0));
  OB_TRY(std::int64_t p, length(b0));
  return matrix_over(n, p, [&](std::int64_t i, std::int64_t j) -> PyResult {
    OB_TRY(PyValue a00, entry(A, 0, 0));
    // The sum starts from 0 * A[0][0] instead of a bare 0, so the starting zero already has the
    // number kind of A's entries.
    OB_TRY(PyValue total, rt::value_mul(int_value(0), a00));
    for (std::int64_t k = 0; k < m; ++k) {
      OB_TRY(PyValue a, entry(A, i, k));
      OB_TRY(PyValue b, entry(B, k, j));
      OB_TRY(PyValue term, rt::value_mul(a, b));
      OB_TRY(total, rt::value_add(total, term));
    }
    return total;
  });
}

PyResult mat_scale(const PyValue& M, const PyValue& c) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> scaled = mat_scale_on_doubles(M, c)) return std::move(*scaled);
    if (std::optional<PyValue> scaled = mat_scale_on_rationals(M, c)) return std::move(*scaled);
  }
  OB_TRY(ValueList rows, map_items(M, [&](const PyValue& row) -> PyResult {
           OB_TRY(ValueList scaled, map_items(row, [&](const PyValue& x) { return rt::value_mul(c, x); }));
           return rt::make_list(std::move(scaled));
         }));
  return rt::make_list(std::move(rows));
}

PyResult mat_add(const PyValue& X, const PyValue& Y) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> sum = mat_add_on_doubles(X, Y)) return std::move(*sum);
    if (std::optional<PyValue> sum = mat_add_on_rationals(X, Y)) return std::move(*sum);
  }
  // zip stops at the shorter operand, for the rows here and again for the entries of each pair: a
  // 2 x 3 plus a 3 x 2 matrix gives 2 x 2.
  OB_TRY(PyValue row_pairs, rt::builtin_zip(X, Y));
  ValueList rows;
  for (const PyValue& rows_xy : row_pairs.as_list()) {
    const auto [x_row, y_row] = unpack_pair(rows_xy);
    OB_TRY(PyValue entry_pairs, rt::builtin_zip(x_row, y_row));
    ValueList row;
    for (const PyValue& xy : entry_pairs.as_list()) {
      const auto [x, y] = unpack_pair(xy);
      OB_TRY(PyValue s, rt::value_add(x, y));
      row.push_back(std::move(s));
    }
    rows.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(rows));
}

// Each row goes to vec_dot on its own, so the choice between fast path and generic loop is made
// per row.
PyResult mat_vec_mul(const PyValue& M, const PyValue& v) {
  OB_TRY(ValueList result, map_items(M, [&](const PyValue& row) { return vec_dot(row, v); }));
  return rt::make_list(std::move(result));
}

PyResult vec_dot(const PyValue& x, const PyValue& y) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> dot = vec_dot_on_doubles(x, y)) return std::move(*dot);
    if (std::optional<PyValue> dot = vec_dot_on_rationals(x, y)) return std::move(*dot);
  }
  OB_TRY(PyValue pairs, rt::builtin_zip(x, y));
  OB_TRY(ValueList products, map_items(pairs, [](const PyValue& ab) {
           const auto [a, b] = unpack_pair(ab);
           return rt::value_mul(a, b);
         }));
  return sum_of(std::move(products));
}

// The row count sets the number of terms, so row i must hold at least i + 1 entries.
PyResult mat_trace(const PyValue& M) {
  OB_TRY(std::int64_t n, length(M));
  ValueList terms;
  for (std::int64_t i = 0; i < n; ++i) {
    OB_TRY(PyValue x, entry(M, i, i));
    terms.push_back(std::move(x));
  }
  return sum_of(std::move(terms));
}

// For [[1, -2], [3, 0.5]] the row totals are 3 and 3.5, and the result is 3.5.
PyResult matrix_norm_inf(const PyValue& M) {
  OB_TRY(ValueList totals, map_items(M, [](const PyValue& row) -> PyResult {
           OB_TRY(ValueList magnitudes, map_items(row, rt::builtin_abs));
           return sum_of(std::move(magnitudes));
         }));
  return max_of(std::move(totals));
}

}  // namespace ob::control

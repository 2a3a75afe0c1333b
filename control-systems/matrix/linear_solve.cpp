#include "matrix/linear_solve.h"

#include <optional>
#include <utility>

#include "framework/fast_paths.h"
#include "matrix/fast_paths/typed_linear_solve.h"
#include "matrix/row_operations.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

constexpr const char* kSingular = "the matrix is singular";

// The rows of M, each followed by its right-hand side entry or row.
rt::Result<WorkRows> augmented_rows(const PyValue& M, const PyValue& b, std::int64_t n, bool matrix_form) {
  WorkRows A;
  for (std::int64_t i = 0; i < n; ++i) {
    OB_TRY(PyValue m_row, item(M, i));
    OB_TRY(ValueList row, items_of(m_row));
    OB_TRY(PyValue b_item, item(b, i));
    if (matrix_form) {
      OB_TRY(ValueList rhs, items_of(b_item));
      row.insert(row.end(), rhs.begin(), rhs.end());
    } else {
      row.push_back(std::move(b_item));
    }
    A.push_back(std::move(row));
  }
  return A;
}

// max(abs(x) for row in M for x in row).
PyResult largest_magnitude(const PyValue& M) {
  OB_TRY(ValueList rows, items_of(M));
  ValueList magnitudes;
  for (const PyValue& row : rows) {
    OB_TRY(ValueList entries, items_of(row));
    for (const PyValue& x : entries) {
      OB_TRY(PyValue a, rt::builtin_abs(x));
      magnitudes.push_back(std::move(a));
    }
  }
  return max_of(std::move(magnitudes));
}

// The row from c on with the largest |A[r][c]|, the first of equals.
rt::Result<std::size_t> pivot_row(const WorkRows& A, std::size_t c) {
  std::size_t p = c;
  for (std::size_t r = c + 1; r < A.size(); ++r) {
    OB_TRY(PyValue candidate, work_entry(A, r, c));
    OB_TRY(PyValue size, rt::builtin_abs(candidate));
    OB_TRY(PyValue best, work_entry(A, p, c));
    OB_TRY(PyValue best_size, rt::builtin_abs(best));
    OB_TRY(bool larger, rt::value_lt(best_size, size));
    if (larger) p = r;
  }
  return p;
}

rt::Result<bool> is_singular_pivot(const PyValue& pivot, bool exact, const PyValue& scale) {
  if (exact) return is_zero(pivot);
  OB_TRY(PyValue size, rt::builtin_abs(pivot));
  OB_TRY(PyValue floor, max_of_two(scale, float_value(1e-300)));
  OB_TRY(PyValue limit, rt::value_mul(float_value(1e-13), floor));
  return rt::value_le(size, limit);
}

}  // namespace

PyResult matrix_solve(const PyValue& M, const PyValue& b, const PyValue& exact_flag) {
  if (fast_paths_enabled()) {
    std::optional<PyValue> solution =
        rt::value_truthy(exact_flag) ? exact_solve_on_rationals(M, b) : float_solve_on_doubles(M, b);
    if (solution) return std::move(*solution);
  }
  OB_TRY(std::int64_t rows, length(M));
  OB_TRY(PyValue b0, item(b, 0));
  const bool matrix_form = b0.is(Kind::List);
  OB_TRY(WorkRows A, augmented_rows(M, b, rows, matrix_form));
  if (A.empty()) return rt::PyError::index();
  const std::size_t n = A.size();
  const std::size_t m = A[0].size();
  const bool exact = rt::value_truthy(exact_flag);
  PyValue scale = int_value(0);
  if (!exact) {
    OB_TRY(scale, largest_magnitude(M));
  }

  for (std::size_t c = 0; c < n; ++c) {
    OB_TRY(std::size_t p, pivot_row(A, c));
    OB_TRY(PyValue pivot, work_entry(A, p, c));
    OB_TRY(bool singular, is_singular_pivot(pivot, exact, scale));
    if (singular) return rt::PyError::value(kSingular);
    std::swap(A[c], A[p]);
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      OB_TRY(PyValue x, work_entry(A, r, c));
      if (!is_zero(x)) OB_CHECK(subtract_pivot_multiple(A, r, c, c));
    }
  }

  // The first n columns are now diagonal: each unknown is its right-hand side over its pivot.
  ValueList solution;
  solution.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    ValueList x;
    for (std::size_t j = n; j < m; ++j) {
      OB_TRY(PyValue rhs, work_entry(A, i, j));
      OB_TRY(PyValue diagonal, work_entry(A, i, i));
      OB_TRY(PyValue q, rt::value_truediv(rhs, diagonal));
      x.push_back(std::move(q));
    }
    solution.push_back(rt::make_list(std::move(x)));
  }
  if (!matrix_form) {
    for (PyValue& row : solution) {
      OB_TRY(row, item(row, 0));
    }
  }
  return rt::make_list(std::move(solution));
}

bool is_singular_matrix_error(const rt::PyError& error) {
  return error == rt::PyError::value(kSingular);
}

}  // namespace ob::control

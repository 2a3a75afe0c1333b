/*
 * Solves M x = b on typed numbers where a fast path gives an answer, and otherwise by elimination
 * on runtime values. For the latter, matrix_solve joins M and b into augmented rows and hands them
 * to the elimination with RuntimeEntries, which supplies the pivot tests, row updates and
 * quotients. Those operations report only that they failed, so RuntimeEntries keeps the error
 * itself and matrix_solve reads it back when eliminate() returns false. The solution's rows are
 * then rebuilt as lists in b's form.
 */
#include "matrix/linear_solve.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/fast_paths.h"
#include "matrix/elimination.h"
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
  // M's length n sets how many items of b are read; later ones are ignored. M = [[2, 1], [1, 3]]
  // with b = [3, 5] gives the rows [2, 1, 3] and [1, 3, 5], so each row operation carries the
  // right-hand side along.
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

// |A[p][c]| < |A[r][c]|, the candidate read first.
rt::Result<bool> magnitude_below(const WorkRows& A, std::size_t p, std::size_t r, std::size_t c) {
  // The comparison below is strict, so a candidate of equal magnitude does not count as larger
  // than row p's entry.
  OB_TRY(PyValue candidate, work_entry(A, r, c));
  OB_TRY(PyValue size, rt::builtin_abs(candidate));
  OB_TRY(PyValue best, work_entry(A, p, c));
  OB_TRY(PyValue best_size, rt::builtin_abs(best));
  return rt::value_lt(best_size, size);
}

// Tolerance mode compares with 1e-13 of the scale, the limit included: with a largest entry of
// 1000 the limit is 1e-10, and a pivot of 1e-11 is singular. Exact mode returns first and never
// reads the scale.
rt::Result<bool> is_singular_pivot(const PyValue& pivot, bool exact, const PyValue& scale) {
  if (exact) return is_zero(pivot);
  OB_TRY(PyValue size, rt::builtin_abs(pivot));
  OB_TRY(PyValue floor, max_of_two(scale, float_value(1e-300)));
  OB_TRY(PyValue limit, rt::value_mul(float_value(1e-13), floor));
  return rt::value_le(size, limit);
}

// A[p][c], refused when singular.
rt::Status usable_pivot(const WorkRows& A, std::size_t p, std::size_t c, bool exact, const PyValue& scale,
                        std::string_view singular_message) {
  OB_TRY(PyValue pivot, work_entry(A, p, c));
  OB_TRY(bool singular, is_singular_pivot(pivot, exact, scale));
  if (singular) return rt::PyError::value(std::string(singular_message));
  return rt::Ok{};
}

rt::Result<bool> is_zero_entry(const WorkRows& A, std::size_t r, std::size_t c) {
  OB_TRY(PyValue x, work_entry(A, r, c));
  return is_zero(x);
}

// A[i][j] / A[i][i].
PyResult quotient(const WorkRows& A, std::size_t i, std::size_t j) {
  OB_TRY(PyValue rhs, work_entry(A, i, j));
  OB_TRY(PyValue diagonal, work_entry(A, i, i));
  return rt::value_truediv(rhs, diagonal);
}

// Runtime values as the one elimination's entries (elimination.h): each step is the
// written-out step above, the runtime's own operations charged to the work meter as they go; a
// row too short for a step's entry is the runtime's Index error. The first error, a singular
// pivot's among them, stops the elimination and is kept for the solve to return.
class RuntimeEntries {
 public:
  using Number = PyValue;

  RuntimeEntries(PyValue M, bool exact, std::string_view singular_message)
      : M_(std::move(M)), exact_(exact), singular_message_(singular_message) {}

  // Tolerance mode's scale, the largest |entry| of M.
  bool take_scale(const WorkRows&) {
    // Exact mode leaves scale_ at 0, as its pivot test has no use for it. The scale comes from M_
    // and not from the working rows, whose right-hand sides would otherwise count towards it.
    if (exact_) return true;
    std::optional<PyValue> scale = kept(largest_magnitude(M_));
    if (scale) scale_ = std::move(*scale);
    return scale.has_value();
  }
  // An empty optional means the comparison failed and its error is kept; it must not be read as
  // false, which is a valid answer.
  std::optional<bool> magnitude_below(const WorkRows& A, std::size_t p, std::size_t r, std::size_t c) {
    return kept(control::magnitude_below(A, p, r, c));
  }
  bool usable_pivot(const WorkRows& A, std::size_t p, std::size_t c) {
    return kept(control::usable_pivot(A, p, c, exact_, scale_, singular_message_)).has_value();
  }
  std::optional<bool> is_zero(const WorkRows& A, std::size_t r, std::size_t c) {
    return kept(is_zero_entry(A, r, c));
  }
  bool subtract_pivot_multiple(WorkRows& A, std::size_t r, std::size_t c) {
    return kept(control::subtract_pivot_multiple(A, r, c, c)).has_value();
  }
  std::optional<PyValue> quotient(const WorkRows& A, std::size_t i, std::size_t j) {
    return kept(control::quotient(A, i, j));
  }

  const rt::PyError& error() const { return error_; }

 private:
  // Splits a runtime result into a value for the elimination and an error held in error_, where a
  // later failure would overwrite it.
  template <class T>
  std::optional<T> kept(rt::Result<T> result) {
    if (!result.ok()) {
      error_ = std::move(result).error();
      return std::nullopt;
    }
    return std::move(result).value();
  }

  PyValue M_;
  bool exact_;
  // A view, not a copy: the caller's text must outlive this object. The error raised for a
  // singular pivot makes its own string from it.
  std::string_view singular_message_;
  PyValue scale_ = int_value(0);
  rt::PyError error_;
};

}  // namespace

PyResult matrix_solve(const PyValue& M, const PyValue& b, const PyValue& exact_flag) {
  return matrix_solve(M, b, exact_flag, kSingular);
}

PyResult matrix_solve(const PyValue& M, const PyValue& b, const PyValue& exact_flag,
                      std::string_view singular_message) {
  if (fast_paths_enabled()) {
    // The typed solves are not given the singular message and can return only a solution or
    // nothing, so on nothing the elimination below runs and words any refusal.
    std::optional<PyValue> solution =
        rt::value_truthy(exact_flag) ? exact_solve_on_rationals(M, b) : float_solve_on_doubles(M, b);
    if (solution) return std::move(*solution);
  }
  OB_TRY(std::int64_t rows, length(M));
  OB_TRY(PyValue b0, item(b, 0));
  const bool matrix_form = b0.is(Kind::List);
  OB_TRY(WorkRows A, augmented_rows(M, b, rows, matrix_form));
  // A is empty when M has no rows, which is refused before the elimination is built.
  if (A.empty()) return rt::PyError::index();
  Elimination<RuntimeEntries> elimination(std::move(A),
                                          RuntimeEntries(M, rt::value_truthy(exact_flag), singular_message));
  if (!elimination.eliminate()) return elimination.entries().error();
  ValueList solution;
  for (ValueList& x : elimination.solution()) {
    PyValue row = rt::make_list(std::move(x));
    if (!matrix_form) {
      // Each solution row of a vector solve is unwrapped to its first entry, so rows [2] and [3]
      // become the vector [2, 3].
      OB_TRY(row, item(row, 0));
    }
    solution.push_back(std::move(row));
  }
  return rt::make_list(std::move(solution));
}

}  // namespace ob::control

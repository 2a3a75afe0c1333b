/*
 * Row elimination on runtime values: rows are copied out of the argument, then replaced one at a
 * time by themselves minus a multiple of a pivot row. Errors of the runtime arithmetic pass to the
 * caller.
 */
#include "matrix/row_operations.h"

#include <algorithm>
#include <utility>

#include "matrix/value_access.h"
#include "runtime/arithmetic.h"

namespace ob::control {

rt::Result<WorkRows> copy_rows(const rt::PyValue& M) {
  OB_TRY(rt::ValueList rows, items_of(M));
  WorkRows copy;
  copy.reserve(rows.size());
  for (const rt::PyValue& row : rows) {
    OB_TRY(rt::ValueList entries, items_of(row));
    copy.push_back(std::move(entries));
  }
  return copy;
}

rt::PyResult work_entry(const WorkRows& A, std::size_t r, std::size_t c) {
  if (r >= A.size() || c >= A[r].size()) return rt::PyError::index();
  return A[r][c];
}

rt::Status subtract_pivot_multiple(WorkRows& A, std::size_t r, std::size_t p, std::size_t c) {
  OB_TRY(rt::PyValue f, rt::value_truediv(A[r][c], A[p][c]));
  const std::size_t width = std::min(A[r].size(), A[p].size());
  rt::ValueList row;
  row.reserve(width);
  for (std::size_t k = 0; k < width; ++k) {
    OB_TRY(rt::PyValue fy, rt::value_mul(f, A[p][k]));
    OB_TRY(rt::PyValue x, rt::value_sub(A[r][k], fy));
    row.push_back(std::move(x));
  }
  // Stored only once complete, so a failed operation leaves row r unchanged. Rows [2, 4] and pivot
  // [1, 3] at c = 0 give f = 2 and [0, -2].
  A[r] = std::move(row);
  return rt::Ok{};
}

}  // namespace ob::control

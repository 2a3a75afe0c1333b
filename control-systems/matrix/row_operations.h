#pragma once
// The working copy that the elimination routines change: new rows made from the argument's
// rows, replaced whole by each row operation so the argument is never touched.

#include <cstddef>
#include <vector>

#include "runtime/value.h"

namespace ob::control {

using WorkRows = std::vector<rt::ValueList>;

// list(row) for every row of M.
rt::Result<WorkRows> copy_rows(const rt::PyValue& M);
// A[r][c]; a row too short gives the Index error.
rt::PyResult work_entry(const WorkRows& A, std::size_t r, std::size_t c);
// Row r becomes [x - f * y for x, y in zip(A[r], A[p])] with f = A[r][c] / A[p][c].
rt::Status subtract_pivot_multiple(WorkRows& A, std::size_t r, std::size_t p, std::size_t c);

}  // namespace ob::control

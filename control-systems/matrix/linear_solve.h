#pragma once
// The square linear solve M x = b by Gauss-Jordan elimination with partial pivoting, the one
// elimination of elimination.h on runtime values. Exact mode counts only an
// exactly zero pivot as singular (Fraction input, exact result); tolerance mode also a pivot
// negligible against the largest entry of M.

#include <string_view>

#include "runtime/value.h"

namespace ob::control {

// b is a vector, or a matrix of right-hand sides when its first item is a list; the result
// has b's form. A singular pivot gives the Value error "the matrix is singular".
rt::PyResult matrix_solve(const rt::PyValue& M, const rt::PyValue& b, const rt::PyValue& exact);
// The same solve, a singular pivot refused with the caller's own message: for callers whose
// own equation makes the matrix, and so must report the failure in their own terms.
rt::PyResult matrix_solve(const rt::PyValue& M, const rt::PyValue& b, const rt::PyValue& exact,
                          std::string_view singular_message);

}  // namespace ob::control

#pragma once
// Matrix operations computed on GMP rationals in place when every entry is a Fraction: the same
// operations as the runtime-value routines (matrix_ops.cpp), each value held to the runtime's
// exact-size bound, with the work meter charged the same steps at once. Each answers nothing,
// and leaves the meter untouched, for operands it does not cover, for a value past the bound, or
// when the work limit would be passed: the runtime-value routine then runs and fails where it
// should. The characteristic polynomial of an exact matrix is made of these.

#include <optional>

#include "runtime/value.h"

namespace ob::control {

// A @ B: every row of A as long as B, every row of B as long as its first.
std::optional<rt::PyValue> mat_mul_on_rationals(const rt::PyValue& A, const rt::PyValue& B);
// The entry-wise sum over the common top-left block of two lists of rows.
std::optional<rt::PyValue> mat_add_on_rationals(const rt::PyValue& X, const rt::PyValue& Y);
// c * x for every entry, c a Fraction.
std::optional<rt::PyValue> mat_scale_on_rationals(const rt::PyValue& M, const rt::PyValue& c);
// sum(a * b for a, b in zip(x, y)) of two non-empty lists of Fractions.
std::optional<rt::PyValue> vec_dot_on_rationals(const rt::PyValue& x, const rt::PyValue& y);
// closed_loop_matrix(A, B, K) (ackermann.h): A[i][j] - B[i] * K[j] for a square A, B and K holding
// at least as many Fractions.
std::optional<rt::PyValue> closed_loop_matrix_on_rationals(const rt::PyValue& A, const rt::PyValue& B,
                                                           const rt::PyValue& K);
// ctrb_matrix(A, B) (ackermann.h): the columns A^j b of a non-empty square A and a list b of as many
// Fractions, each entry a dot product as mat_vec_mul forms it.
std::optional<rt::PyValue> ctrb_matrix_on_rationals(const rt::PyValue& A, const rt::PyValue& B);
// The rank of a non-empty list of rows of one width by Gauss-Jordan elimination, each column's
// pivot the first non-zero entry from the rows not yet used.
std::optional<rt::PyValue> mat_rank_on_rationals(const rt::PyValue& M);
// The determinant of a non-empty square matrix by elimination below the first non-zero pivot
// (fraction-free on machine integers where its values fit, integer_determinant.h).
std::optional<rt::PyValue> mat_det_on_rationals(const rt::PyValue& M);

}  // namespace ob::control

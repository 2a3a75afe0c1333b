#pragma once
// Matrix values and their elementary operations. A matrix is a runtime list of rows (each a
// runtime list of numbers), a vector a flat runtime list, a polynomial a list of coefficients
// with the highest power first. Every routine computes with the runtime's own operations, so
// one routine serves floats and exact Fractions alike, and returns new lists only.

#include "runtime/value.h"

namespace ob::control {

// Fraction(x) of every entry of a matrix (first item a list) or of a vector.
rt::PyResult to_fraction_matrix(const rt::PyValue& M);

// n x n: c on the diagonal, 0 * c elsewhere.
rt::PyResult scaled_identity(const rt::PyValue& n, const rt::PyValue& c);
rt::PyResult mat_transpose(const rt::PyValue& M);

rt::PyResult mat_mul(const rt::PyValue& A, const rt::PyValue& B);
rt::PyResult mat_scale(const rt::PyValue& M, const rt::PyValue& c);
// The entry-wise sum over the common top-left block.
rt::PyResult mat_add(const rt::PyValue& X, const rt::PyValue& Y);
rt::PyResult mat_vec_mul(const rt::PyValue& M, const rt::PyValue& v);
// sum(a * b for a, b in zip(x, y)).
rt::PyResult vec_dot(const rt::PyValue& x, const rt::PyValue& y);
rt::PyResult mat_trace(const rt::PyValue& M);
// The largest row sum of absolute values.
rt::PyResult matrix_norm_inf(const rt::PyValue& M);

}  // namespace ob::control

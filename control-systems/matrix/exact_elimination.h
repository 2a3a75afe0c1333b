#pragma once
// Rank, determinant and positive definiteness by elimination with exact zero tests: callers
// pass Fraction matrices, so the structural answers are exact. Any numeric entries work in the
// arithmetic they carry.

#include "runtime/value.h"

namespace ob::control {

// The rank of a rectangular matrix, an int (Gauss-Jordan, first non-zero pivot).
rt::PyResult matrix_rank(const rt::PyValue& M);
// The determinant of a square matrix in the entries' kind.
rt::PyResult matrix_det(const rt::PyValue& M);
// Every leading principal minor strictly positive (Sylvester); true for the empty matrix.
rt::PyResult is_positive_definite(const rt::PyValue& M);

}  // namespace ob::control

#pragma once
// Cleaning of negligible entries in float results: an entry at most a tolerance times the
// largest magnitude of the whole matrix or vector becomes 0.0.

#include "runtime/value.h"

namespace ob::control {

// A copy of M (rows, or entries, or a mix) with every entry x where abs(x) <= tol * largest
// replaced by the float 0.0; other entries keep their value and kind.
rt::PyResult clean_matrix(const rt::PyValue& M, const rt::PyValue& tol);
// clean_matrix with the tolerance 1e-11, then every float rounded to 12 significant digits.
rt::PyResult tidy_matrix(const rt::PyValue& M);

}  // namespace ob::control

#pragma once
// The poles of a single-input state-feedback loop.

#include "runtime/value.h"

namespace ob::control {

// The eigenvalues of A - B K in the form and order of `roots` (tidied to 12 digits, sorted),
// computed from the matrix itself (float_eigenvalues), not from its characteristic polynomial.
rt::PyResult closed_loop_poles(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& K);

}  // namespace ob::control

#pragma once
// The poles of a single-input state-feedback loop.

#include "runtime/value.h"

namespace ob::control {

// The eigenvalues of A - B K (matrix_eigenvalues), the closed loop formed exactly from the
// values given (the doubles of a gain are exact rationals), so each pole is shown to every
// digit as an eigenvalue of the closed loop of exactly that gain.
rt::PyResult closed_loop_poles(const rt::PyValue& A, const rt::PyValue& B, const rt::PyValue& K);

}  // namespace ob::control

#pragma once
// Whether a state matrix is Hurwitz, decided on its eigenvalues as they are shown.

#include "runtime/value.h"

namespace ob::control {

// True when the largest real part of A's eigenvalues (matrix_eigenvalues) is below 0, strictly:
// a pair on the imaginary axis, whose real part is shown as 0.0, is not.
rt::PyResult is_hurwitz_matrix(const rt::PyValue& A);

}  // namespace ob::control

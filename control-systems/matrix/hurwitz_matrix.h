#pragma once
// Whether a state matrix is Hurwitz, decided on its exact characteristic
// polynomial.

#include "runtime/value.h"

namespace ob::control {

// True when the largest real part of A's eigenvalues (the tidied `roots`) is
// below 0.
rt::PyResult is_hurwitz_matrix(const rt::PyValue& A);

}  // namespace ob::control

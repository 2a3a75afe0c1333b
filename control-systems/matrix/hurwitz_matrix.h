#pragma once
// Whether a state matrix is stable, decided on its exact characteristic polynomial (the entries'
// doubles as Fractions), never on its eigenvalues as they are shown: an eigenvalue within its
// rounding of the boundary is shown on either side of it, so a rounded verdict would contradict
// the exact solve that follows it.

#include "runtime/value.h"

namespace ob::control {

// True when every eigenvalue of A lies strictly left of the imaginary axis: Routh's array on the
// exact coefficients. A pair on the axis is not.
rt::PyResult is_hurwitz_matrix(const rt::PyValue& A);

// True when every eigenvalue of A lies strictly inside the unit circle: the Schur-Cohn reduction
// of the same polynomial. A singular table (a root on the circle, or one outside uncounted) is not.
rt::PyResult is_schur_matrix(const rt::PyValue& A);

}  // namespace ob::control

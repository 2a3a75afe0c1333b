#pragma once
// Whether a state matrix is stable, read from its eigenvalues as shown (exact_spectrum): the roots
// of its exact characteristic polynomial (the entries' doubles as Fractions), each part and
// modulus the certified root's own rounded to 12 digits. An eigenvalue shown on the imaginary
// axis or the unit circle is not stable, whichever side of it the entries' doubles put it.

#include "runtime/value.h"

namespace ob::control {

// True when every eigenvalue of A lies left of the imaginary axis: the largest real part, as
// shown, below 0. A pair shown on the axis is not.
rt::PyResult is_hurwitz_matrix(const rt::PyValue& A);

// True when every eigenvalue of A lies inside the unit circle: the largest modulus, to its 12
// digits, below 1.
rt::PyResult is_schur_matrix(const rt::PyValue& A);

}  // namespace ob::control

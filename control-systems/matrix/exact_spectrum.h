#pragma once
// The spectrum of a state matrix decided exactly: its characteristic polynomial is formed in the
// entries' own arithmetic (Fractions, so with no rounding) and only its coefficients become
// floats for the root finder.

#include "runtime/value.h"

namespace ob::control {

// [float(c) for c in char_poly(M)[0]]: det(sI - M), highest power first, leading 1.0.
rt::PyResult char_poly_floats(const rt::PyValue& M);
// max(complex(z).real for z in roots): the stability margin of a non-empty root list.
rt::PyResult largest_real_part(const rt::PyValue& roots);

}  // namespace ob::control

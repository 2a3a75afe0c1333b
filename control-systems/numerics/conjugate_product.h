#pragma once
// The imaginary part of A(jw) conj B(jw) as a polynomial in w. It vanishes where A(jw) and B(jw)
// have the same or opposite phase: the frequencies at which a loop's value is real, or at which
// a gain can put a closed-loop root on the imaginary axis.

#include "runtime/value.h"

namespace ob::control {

// Ai Br - Ar Bi, trimmed, with (Ar, Ai) and (Br, Bi) the parts of A(jw) and B(jw) (coef_jw_parts).
rt::PyResult im_conj_product(const rt::PyValue& a, const rt::PyValue& b);

}  // namespace ob::control

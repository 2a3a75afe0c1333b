#pragma once
// The exact Routh stability test: whether every root of a real polynomial lies strictly in the
// open left half-plane, decided on a Routh array of exact fractions without tolerance.

#include "runtime/value.h"

namespace ob::control {

// True when stable, False otherwise (roots on the imaginary axis included). A polynomial that
// is a constant once its leading zeros are removed has no roots to judge and is refused with
// "the polynomial needs degree 1 or more".
rt::PyResult routh_stable(const rt::PyValue& p);

}  // namespace ob::control

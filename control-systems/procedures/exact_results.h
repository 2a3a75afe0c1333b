#pragma once
// Closed-form results evaluated exactly and rounded once. The tuning rules chain products and
// quotients of inputs that may span the whole float range: in floats an intermediate (T/(K L),
// theta/tau, wn^2) can overflow or fall into the subnormals while the result itself is an
// ordinary number, which then came out refused, 0.0 or with its digits lost. On the exact
// rationals of the inputs no step rounds, and each result is rounded to the nearest float once.

#include "runtime/value.h"

namespace ob::control {

// `outputs` (a dict of exact rationals and floats) with each value shown to 12 significant
// digits: an exact value's digits decided on the value itself (never on its nearest float, which
// can lie across a 12-digit tie), a float's rounded. A nonzero value beyond the double range or
// below the smallest normal float, where a float no longer carries its digits, makes the whole
// answer the out-of-range refusal.
rt::PyResult rounded_once(const rt::PyValue& outputs);
// What one exact value shows, under the same rules.
rt::PyResult shown_once(const rt::Rational& value);
// The same for an exact runtime number (an int or a Fraction).
rt::PyResult shown_once(const rt::PyValue& exact);

}  // namespace ob::control

#pragma once
// The exact Schur-Cohn (Jury) reduction of a real polynomial against the unit circle, on exact
// fractions and without tolerance. Each step takes q to q - (a_n / a_0) q reversed, one degree
// lower; every root of q lies strictly inside the circle exactly when |a_n| < |a_0| at every
// step. The first step where that fails decides: |a_n| > |a_0| proves a root outside, and
// |a_n| = |a_0| leaves the roots on the circle and outside it uncounted (the Jury table is
// singular) while it already proves that not every root lies strictly inside.

#include "runtime/value.h"

namespace ob::control {

enum class UnitCircleVerdict { Inside, RootOutside, Singular };

// The verdict on the coefficients a (highest power first, degree 1 or more, a[0] != 0), each
// taken as the exact number it is (a float or a Fraction).
rt::Result<UnitCircleVerdict> schur_cohn_verdict(const rt::PyValue& a);

}  // namespace ob::control

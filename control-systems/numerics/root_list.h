#pragma once
// The roots of a coefficient list as the procedures report them: poles, zeros, closed-loop
// poles and the roots the stability verdicts read. They are the certified roots that
// shown_roots shows (the exact polynomial of the numbers given, each root rounded once to 12
// digits), read with the report's two thresholds, each on the roots' own moduli: a root below
// 1e-12 of the largest root and below 1e-12 itself becomes 0.0, and a pair whose imaginary part
// is within 1e-9 max(1, |z|) is shown as two real roots.

#include <vector>

#include "numerics/exact_polynomial.h"
#include "numerics/shown_roots.h"
#include "runtime/value.h"

namespace ob::control {

// Every root of p (degree 1 or more) as reported, counted with multiplicity, ascending by (real
// part, imaginary part), each with its own modulus to 12 digits (0.0 for a root reported 0.0).
// A part or modulus beyond the float range is infinite: such a root is still on its side of the
// axis and outside the unit circle.
rt::Result<std::vector<ShownRoot>> reported_roots(const ExactPolynomial& p);

// The roots of the polynomial with these coefficients (highest power first; ints, floats or
// Fractions; the zeros it leads with dropped) as reported, as runtime values: a real root as a
// float, a member of a conjugate pair as a complex value; the empty list for a constant. The
// Overflow error when a root lies beyond the float range, which the procedures refuse as out of
// range.
rt::PyResult roots(const rt::PyValue& coefficients);

}  // namespace ob::control

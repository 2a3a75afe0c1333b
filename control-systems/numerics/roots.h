#pragma once
// The root search on doubles that the breakaway points and the pole-size test of the holds still
// take, and its tidy form. Coefficient lists hold real numbers, highest power first.

#include "runtime/value.h"

namespace ob::control {

// Every root, counted with multiplicity: the roots found by the Aberth-Ehrlich iteration as
// complex values in the order of their starting points, then the roots at the origin as 0.0.
// The result has as many entries as the trimmed polynomial's degree; it is not sorted.
rt::PyResult poly_roots(const rt::PyValue& coefficients);

// How poly_roots treats an Aberth sweep that starts from estimates equal, bit for bit, to those
// of an earlier sweep: every later sweep then repeats an earlier one, so kSkipped takes the end
// estimates and the work-meter steps from the sweeps already made, while kMade makes every
// sweep. Both give the same result, error and work count; poly_roots skips.
enum class RepeatedSweeps { kSkipped, kMade };
rt::PyResult poly_roots(const rt::PyValue& coefficients, RepeatedSweeps repeated);

// The last step of poly_roots: estimates lying close together are replaced by copies of one
// refined centre when the polynomial's derivatives confirm a root of that multiplicity there;
// otherwise they keep their own values. `a` is the monic coefficient list.
rt::PyResult coef_polish(const rt::PyValue& a, const rt::PyValue& estimates);

// Roots as procedures report them: real roots as floats, complex roots as exact conjugate
// pairs, every part rounded to 12 significant digits, ascending by (real, imaginary) part.
// tol is the relative size below which an imaginary part is dropped.
rt::PyResult tidy_roots(const rt::PyValue& raw, const rt::PyValue& tol);

}  // namespace ob::control

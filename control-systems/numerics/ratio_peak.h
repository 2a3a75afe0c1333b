#pragma once
// The peak over frequency of a ratio of two magnitudes, |A(jw)| / |B(jw)|: the peak gain of a
// transfer function and the peak of a loop's sensitivity both reduce to it. The stationary points
// come from the squared magnitudes as polynomials in w; the value at each is the ratio of the two
// magnitudes themselves, which does not square the cancellation inside A(jw) and B(jw).

#include "runtime/value.h"

namespace ob::control {

// f'g - fg', trimmed: its roots are the stationary points of f/g. It is summed as
// (j - i) (f[i] g[j] - f[j] g[i]) at the entry i + j over the pairs i < j of the lists padded to
// one length: terms of equal powers, which cancel in value, are never formed, and a difference
// of two products of the same coefficients is an exact zero. So where f and g share their
// leading coefficients (a loop's |D|^2 and |D + N|^2) or have the same degree, the leading
// coefficients vanish exactly and are trimmed, instead of leaving a rounding residue that the
// root search would take for roots far out.
rt::PyResult stationary_polynomial(const rt::PyValue& f, const rt::PyValue& g);

struct RatioPeak {
  rt::PyValue value;  // abs(A(jw)) / abs(B(jw))
  rt::PyValue w;
};
// The largest abs(A(jw)) / abs(B(jw)) among w = 0.0 and the positive stationary points of f/g,
// f = |A(jw)|^2 and g = |B(jw)|^2 (the crossings of f'g - fg'), examined in ascending order, the
// earlier one kept on a tie. A supremum approached only as w grows without bound is not among
// them. A and B are coefficient lists in s, highest power first.
rt::Result<RatioPeak> peak_of_ratio(const rt::PyValue& A, const rt::PyValue& B);

}  // namespace ob::control

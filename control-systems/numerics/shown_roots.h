#pragma once
// The roots of a polynomial with rational coefficients as the program shows them: behind every
// pole, zero and eigenvalue it reports or tests. They are the roots of certified_roots (the roots
// at the origin counted exactly, each square-free factor's roots certified as clusters), with the
// clusters refined only until every one shows one value to the digits shown: a root is isolated
// only as far as its digits need, and a cluster narrower than its twelfth digit is only counted.
// The work is charged to the work meter and bounded (certified_work).

#include <functional>
#include <optional>
#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/exact_polynomial.h"
#include "numerics/shown_balls.h"
#include "runtime/value.h"

namespace ob::control {

// A root as shown: its parts rounded to 12 significant digits; `complex` for a member of a
// conjugate pair. `modulus` is the root's own modulus rounded to 12 digits, not one formed from
// the rounded parts: those lie either side of the true value within their rounding, and a verdict
// against the unit circle or a band scaled by the modulus reads it.
struct ShownRoot {
  double re;
  double im;
  bool complex;
  double modulus;
};

// Every root of p (degree 1 or more) counted with multiplicity: a real root
// as a float, a complex one in an exact conjugate pair, each part rounded to 12 significant
// digits from the certified value, ascending by (real part, imaginary part). A part below 1e-12
// of the root's modulus lies past its twelfth digit and is shown as 0.0 (so a pair on the
// imaginary axis has the real part 0.0, and a pair that close to the real axis shows as two
// real roots); a root 0.0 is an exact root at the origin. Each root's modulus is decided to its
// 12 digits as well.
// A Value error when certifying them would take more work than a request may.
rt::Result<std::vector<ShownRoot>> shown_roots(const ExactPolynomial& p);

// Which of a polynomial's roots to show, told by the box of their cluster at its precision:
// nothing while the box does not tell, and the box is refined further.
using RootsKept = std::function<std::optional<bool>(const acb_struct* box, long precision)>;

// The roots of p as above that `kept` keeps (those at 0 always), each box refined until it tells.
rt::Result<std::vector<ShownRoot>> shown_roots(const ExactPolynomial& p, const RootsKept& kept);

// Whether every part and modulus of the roots is finite: a root beyond the float range shows
// infinite parts.
bool within_float_range(const std::vector<ShownRoot>& roots);

// The roots of every real polynomial in the balls `ascending` (lowest power first, its leading
// coefficient exact), shown as shown_roots shows an exact polynomial's, at the precision the
// balls were formed at: the exact zeros the coefficients begin with are roots 0.0, the others the
// clusters of ball_root_clusters, each shown where every point of its box shows the same. Where a
// cluster does not decide, nothing and the bits that would bring its box to 2^-64 of its size
// (infinite where no cluster could be formed): the balls must be narrowed first. Never a tie
// decided exactly: the balls' polynomial is not known exactly.
rt::Result<PassOutcome<std::vector<ShownRoot>>> shown_ball_roots(const ArbVector& ascending, slong precision);

// A coefficient list (highest power first; ints, floats or Fractions) as the exact polynomial its
// numbers are (its leading zeros no part of it); a float that is not finite is an error.
rt::Result<ExactPolynomial> exact_polynomial(const rt::PyValue& coefficients);

// The shown roots as runtime values: a real root as a float, a member of a pair as a complex.
rt::PyValue shown_root_values(const std::vector<ShownRoot>& roots);

}  // namespace ob::control

#pragma once
// The root finder's Aberth sweep and Newton clean-up computed on plain doubles: the same
// operations in the same order as the runtime's (roots.cpp), through the runtime's own complex arithmetic, so
// the estimates come out bit for bit the same and the work meter is charged the same steps, at
// once. It saves the runtime's per-operation dispatch, which is most of a root finding's time.

#include <optional>
#include <vector>

#include "runtime/numeric_operands.h"
#include "runtime/value.h"

namespace ob::control {

// A monic polynomial and its derivative with float coefficients, held as plain doubles for the
// sweeps of one root finding.
class AberthOnDoubles {
 public:
  // Nothing when a coefficient of a or of da is not a float.
  static std::optional<AberthOnDoubles> of(const rt::PyValue& a, const rt::PyValue& da);

  // One Gauss-Seidel sweep over the estimates z (complex values as real and imaginary parts),
  // updated in place, and whether it settled (its largest relative step is below 1e-17), the
  // settling test's step counted. Nothing, and z and the meter untouched, when a step of the
  // sweep would fail (a zero divisor, an overflowing modulus, the work limit): the runtime's sweep
  // then runs and fails where it should.
  std::optional<bool> sweep(std::vector<rt::ComplexPair>& z);

  // The clean-up's guarded Newton steps on the estimate x, `attempts` of them, each taken only
  // when abs(step) < 0.001 * max(1.0, abs(x)); the meter charged their steps. Nothing, and the
  // meter untouched, when x is not complex or a step would fail.
  std::optional<rt::PyValue> clean_up(const rt::PyValue& x, int attempts) const;

 private:
  AberthOnDoubles(std::vector<double> a, std::vector<double> da) : a_(std::move(a)), da_(std::move(da)) {}

  std::vector<double> a_;
  std::vector<double> da_;
  // The sweeps' working values, kept from sweep to sweep: the estimates being corrected, p and
  // p' at each, and one estimate's distances to the others.
  std::vector<rt::ComplexPair> next_, pz_, dpz_, distances_;
};

}  // namespace ob::control

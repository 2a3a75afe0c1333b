/*
 * Turns a damping ratio into a frequency ratio: zeta 0.6 gives sqrt(0.4 * 1.6) = 0.8.
 */
#include "numerics/damped_fraction.h"

#include "framework/formula.h"

namespace ob::control {

using namespace formula;

rt::PyResult damped_fraction(const rt::PyValue& zeta) {
  return eval(sqrt((1 - zeta) * (1 + zeta)));
}

}  // namespace ob::control

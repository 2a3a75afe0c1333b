/*
 * Computes two step-response ratios from the logarithm of an overshoot fraction, both over the
 * same square root.
 */
#include "numerics/overshoot_damping.h"

#include "framework/formula.h"
#include "framework/result_rounding.h"

namespace ob::control {

using namespace formula;

rt::PyResult damping_from_overshoot(const rt::PyValue& mp) {
  const rt::PyValue pi = const_pi();
  OB_TRY(rt::PyValue L, eval(log(mp)));
  // mp below 1 makes L negative, hence the minus: L = -pi gives 1 / sqrt(2), about 0.707.
  return eval(-L / sqrt(pi * pi + L * L));
}

rt::PyResult damped_frequency_ratio(const rt::PyValue& mp) {
  const rt::PyValue pi = const_pi();
  OB_TRY(rt::PyValue L, eval(log(mp)));
  // L enters only squared, so its sign needs no correction here.
  return eval(pi / sqrt(pi * pi + L * L));
}

}  // namespace ob::control

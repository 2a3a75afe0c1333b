/*
 * Names the damping class from zeta and splits the roots at the origin off a trimmed polynomial.
 */
#include "numerics/system_classes.h"

#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "runtime/compare.h"

namespace ob::control {

PyResult damping_label(const PyValue& zeta) {
  // Zero is tested first because 0 also lies below 1 and would otherwise be called underdamped.
  if (is_zero(zeta)) return rt::make_str("undamped");
  OB_TRY(bool below_one, rt::value_lt(zeta, int_value(1)));
  if (below_one) return rt::make_str("underdamped");
  if (rt::value_eq(zeta, int_value(1))) return rt::make_str("critically damped");
  return rt::make_str("overdamped");
}

rt::Result<OriginRoots> count_zero_roots(const PyValue& p) {
  OB_TRY(PyValue trimmed, coef_trim(p));
  return coef_split_origin(trimmed.as_list());
}

}  // namespace ob::control

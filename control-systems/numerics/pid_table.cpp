#include "numerics/pid_table.h"

#include <utility>

#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"

namespace ob::control {

PyResult pid_gains_dict(const PyValue& Kp, const PyValue& Ti, const PyValue& Td) {
  // A rule without integral action passes Ti = 0.0: no division is made for it.
  PyValue Ki = PyValue::from_float(0.0);
  OB_TRY(bool integral, rt::value_lt(PyValue::from_int(0), Ti));
  if (integral) {
    OB_TRY(Ki, rt::value_truediv(Kp, Ti));
  }
  OB_TRY(PyValue Kd, rt::value_mul(Kp, Td));
  return tidy_result(rt::make_dict({{rt::make_str("Kp"), Kp},
                                    {rt::make_str("Ti"), Ti},
                                    {rt::make_str("Td"), Td},
                                    {rt::make_str("Ki"), std::move(Ki)},
                                    {rt::make_str("Kd"), std::move(Kd)}}));
}

}  // namespace ob::control

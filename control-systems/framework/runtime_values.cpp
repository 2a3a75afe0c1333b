#include "framework/runtime_values.h"

#include "runtime/arithmetic.h"
#include "runtime/compare.h"

namespace ob::control {

rt::PyResult max_of(const rt::PyValue& a, const rt::PyValue& b) {
  OB_TRY(bool larger, rt::value_lt(a, b));
  return larger ? b : a;
}

rt::PyResult scaled_tolerance(const rt::PyValue& tolerance, const rt::PyValue& size) {
  OB_TRY(rt::PyValue scale, max_of(float_value(1.0), size));
  return rt::value_mul(tolerance, scale);
}

}  // namespace ob::control

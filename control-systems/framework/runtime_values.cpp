#include "framework/runtime_values.h"

#include "runtime/arithmetic.h"
#include "runtime/iteration_builtins.h"

namespace ob::control {

rt::PyResult scaled_tolerance(const rt::PyValue& tolerance, const rt::PyValue& size) {
  OB_TRY(rt::PyValue scale, rt::builtin_min_max({float_value(1.0), size}, true));
  return rt::value_mul(tolerance, scale);
}

}  // namespace ob::control

#include "numerics/system_classes.h"

#include <cstdint>
#include <utility>

#include "framework/runtime_values.h"
#include "numerics/coefficients.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// The real part of complex(p).
PyResult real_part(const PyValue& p) {
  OB_TRY(PyValue c, rt::builtin_complex({p}));
  return float_value(c.real());
}

// The poles within the relative band 1e-9 of the imaginary axis, in order.
rt::Result<ValueList> axis_poles(const ValueList& poles) {
  ValueList axis;
  for (const PyValue& p : poles) {
    OB_TRY(PyValue re, real_part(p));
    OB_TRY(PyValue distance, rt::builtin_abs(re));
    OB_TRY(PyValue modulus, rt::builtin_abs(p));
    OB_TRY(PyValue band, scaled_tolerance(float_value(1e-9), modulus));
    OB_TRY(bool on_axis, rt::value_le(distance, band));
    if (on_axis) axis.push_back(p);
  }
  return axis;
}

rt::Result<bool> has_right_half_plane_pole(const ValueList& poles, const PyValue& axis) {
  for (const PyValue& p : poles) {
    OB_TRY(PyValue re, real_part(p));
    OB_TRY(bool right, rt::value_lt(int_value(0), re));
    if (!right) continue;
    OB_TRY(bool on_axis, rt::value_contains(axis, p));
    if (!on_axis) return true;
  }
  return false;
}

// Whether two axis poles lie within 1e-7 * max(1, |first|) of each other.
rt::Result<bool> has_repeated_axis_pole(const ValueList& axis) {
  for (std::size_t i = 0; i < axis.size(); ++i) {
    OB_TRY(PyValue a, rt::builtin_complex({axis[i]}));
    OB_TRY(PyValue modulus, rt::builtin_abs(a));
    OB_TRY(PyValue limit, scaled_tolerance(float_value(1e-7), modulus));
    for (std::size_t j = i + 1; j < axis.size(); ++j) {
      OB_TRY(PyValue b, rt::builtin_complex({axis[j]}));
      OB_TRY(PyValue difference, rt::value_sub(a, b));
      OB_TRY(PyValue distance, rt::builtin_abs(difference));
      OB_TRY(bool repeated, rt::value_le(distance, limit));
      if (repeated) return true;
    }
  }
  return false;
}

}  // namespace

PyResult damping_label(const PyValue& zeta) {
  if (is_zero(zeta)) return rt::make_str("undamped");
  OB_TRY(bool below_one, rt::value_lt(zeta, int_value(1)));
  if (below_one) return rt::make_str("underdamped");
  if (rt::value_eq(zeta, int_value(1))) return rt::make_str("critically damped");
  return rt::make_str("overdamped");
}

PyResult classify_stability(const PyValue& poles) {
  OB_TRY(ValueList entries, rt::value_to_list(poles));
  OB_TRY(ValueList axis, axis_poles(entries));
  const PyValue axis_list = rt::make_list(axis);
  OB_TRY(bool right_half_plane, has_right_half_plane_pole(entries, axis_list));
  if (right_half_plane) return rt::make_str("unstable");
  if (axis.empty()) return rt::make_str("asymptotically stable");
  OB_TRY(bool repeated, has_repeated_axis_pole(axis));
  return rt::make_str(repeated ? "unstable" : "marginally stable");
}

rt::Result<OriginRoots> count_zero_roots(const PyValue& p) {
  OB_TRY(PyValue trimmed, coef_trim(p));
  return coef_split_origin(trimmed.as_list());
}

}  // namespace ob::control

#include "numerics/angles.h"

#include <cmath>
#include <string>
#include <utility>

#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "runtime/arithmetic.h"
#include "runtime/cmath_module.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/format_spec.h"
#include "runtime/items.h"
#include "runtime/math_module.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// math.fmod: the float conversion, then the C remainder; an infinite dividend is a domain error.
PyResult math_fmod(const PyValue& x, double divisor) {
  OB_TRY(double dividend, rt::value_to_float(x));
  if (std::isinf(dividend)) return rt::math_domain_error();
  return float_value(std::fmod(dividend, divisor));
}

// A list of this many runtime values is refused, as the runtime refuses any such sequence,
// before it is allocated.
constexpr std::uint64_t kMaxListItems = (std::uint64_t{1} << 31) / sizeof(PyValue);

}  // namespace

PyResult wrap_degrees(const PyValue& angle) {
  OB_TRY(PyValue d, math_fmod(angle, 360.0));
  OB_TRY(bool below, rt::value_le(d, float_value(-180.0)));
  if (below) {
    OB_TRY(d, rt::value_iadd(d, float_value(360.0)));
  } else {
    OB_TRY(bool above, rt::value_lt(float_value(180.0), d));
    if (above) {
      OB_TRY(d, rt::value_sub(d, float_value(360.0)));
    }
  }
  return rt::value_add(d, float_value(0.0));
}

PyResult phase_degrees(const PyValue& z) {
  OB_TRY(PyValue real, rt::value_real(z));
  OB_TRY(PyValue re, rt::value_add(real, float_value(0.0)));
  OB_TRY(PyValue imag, rt::value_imag(z));
  OB_TRY(PyValue im, rt::value_add(imag, float_value(0.0)));
  OB_TRY(PyValue point, rt::builtin_complex({re, im}));
  OB_TRY(PyValue radians, rt::cmath_call("phase", point));
  return rt::math_call("degrees", radians);
}

PyResult require_one_conjugate_pair(const PyValue& roots, const PyValue& word) {
  OB_TRY(ValueList entries, rt::value_to_list(roots));
  ValueList upper;
  for (const PyValue& r : entries) {
    if (!r.is(Kind::Complex)) continue;
    OB_TRY(bool positive, rt::value_lt(PyValue::from_int(0), float_value(r.imag())));
    if (positive) upper.push_back(r);
  }
  OB_TRY(PyValue shown_word, rt::format_value(word, ""));
  const std::string message =
      "this capability needs exactly one complex-conjugate pair of " + shown_word.as_str();
  OB_CHECK(require(upper.size() == 1, message));
  return upper[0];
}

PyResult int_range_list(std::int64_t start, std::int64_t stop, std::int64_t step) {
  if (step == 0) return rt::PyError::value("range() arg 3 must not be zero");
  // The item count in unsigned arithmetic: the distance between two 64-bit bounds may exceed
  // the signed range.
  std::uint64_t count = 0;
  if (step > 0 && start < stop) {
    const auto distance = static_cast<std::uint64_t>(stop) - static_cast<std::uint64_t>(start);
    count = (distance - 1) / static_cast<std::uint64_t>(step) + 1;
  } else if (step < 0 && start > stop) {
    const auto distance = static_cast<std::uint64_t>(start) - static_cast<std::uint64_t>(stop);
    const std::uint64_t stride = 0 - static_cast<std::uint64_t>(step);
    count = (distance - 1) / stride + 1;
  }
  if (count > kMaxListItems) return rt::PyError::unsupported("a sequence beyond 2**31 bytes");
  ValueList items;
  items.reserve(count);
  for (std::uint64_t k = 0; k < count; ++k) {
    items.push_back(PyValue::from_int(
        static_cast<std::int64_t>(static_cast<std::uint64_t>(start) + k * static_cast<std::uint64_t>(step))));
  }
  return rt::make_list(std::move(items));
}

}  // namespace ob::control

#include "procedures/exact_results.h"

#include <utility>
#include <vector>

#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "numerics/shown_rationals.h"
#include "procedures/procedure_results.h"
#include "runtime/number_builtins.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// The float of one exact value, or the refusal when it has no float of its own digits.
PyResult nearest_normal_float(const PyValue& value) {
  PyResult converted = rt::builtin_float(value);
  if (!converted.ok() && converted.error().kind == rt::ErrorKind::Overflow) return out_of_range_refusal();
  OB_TRY(PyValue x, std::move(converted));
  if (!is_zero(value) && !all_normal({x.as_float()})) return out_of_range_refusal();
  return x;
}

}  // namespace

// Decided on the value itself by the finisher (an exact 12-digit tie rounded to even): its
// nearest double can lie across a tie, and its 12 digits with it.
PyResult shown_once(const rt::Rational& value) {
  if (value == 0) return PyValue::from_float(0.0);
  OB_TRY(const std::vector<double> shown, shown_rationals({value}));
  if (!all_normal({shown[0]})) return out_of_range_refusal();
  return PyValue::from_float(shown[0]);
}

PyResult shown_once(const PyValue& exact) {
  return shown_once(rt::to_rational(exact));
}

PyResult rounded_once(const PyValue& outputs) {
  std::vector<rt::ValuePair> shown;
  for (const rt::ValuePair& entry : outputs.as_dict()) {
    if (entry.second.is(rt::Kind::Float)) {
      OB_TRY(PyValue x, nearest_normal_float(entry.second));
      OB_TRY(PyValue rounded, round12(x));
      shown.emplace_back(entry.first, std::move(rounded));
    } else {
      OB_TRY(PyValue rounded, shown_once(entry.second));
      shown.emplace_back(entry.first, std::move(rounded));
    }
  }
  return rt::make_dict(std::move(shown));
}

}  // namespace ob::control

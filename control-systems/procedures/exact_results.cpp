#include "procedures/exact_results.h"

#include <utility>
#include <vector>

#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "procedures/procedure_results.h"
#include "runtime/number_builtins.h"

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

PyResult rounded_once(const PyValue& outputs) {
  std::vector<rt::ValuePair> shown;
  for (const rt::ValuePair& entry : outputs.as_dict()) {
    OB_TRY(PyValue x, nearest_normal_float(entry.second));
    OB_TRY(PyValue rounded, round12(x));
    shown.emplace_back(entry.first, std::move(rounded));
  }
  return rt::make_dict(std::move(shown));
}

}  // namespace ob::control

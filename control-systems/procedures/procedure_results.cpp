/*
 * Passes a computed result through unchanged or replaces it with one common range refusal. The
 * wrappers nest: refuse_breakdown catches a NaN ordering, refuse_out_of_range_or_underflow a
 * division by zero, and refuse_out_of_range an overflow error or a non-finite value, each handing
 * what it does not catch to the next. An error of another kind comes back as it was, so the
 * message of a failed input check survives.
 */
#include "procedures/procedure_results.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "framework/finite_values.h"
#include "framework/runtime_values.h"
#include "numerics/root_list.h"
#include "runtime/compare.h"

namespace ob::control {

PyValue output_dict(std::initializer_list<std::pair<std::string_view, PyValue>> outputs) {
  std::vector<rt::ValuePair> pairs;
  pairs.reserve(outputs.size());
  for (const auto& [name, value] : outputs) pairs.emplace_back(rt::make_str(name), value);
  return rt::make_dict(std::move(pairs));
}

rt::PyError out_of_range_refusal() {
  return rt::PyError::value(std::string(kOutOfRangeMessage));
}

bool all_normal(std::initializer_list<double> values) {
  // std::isnormal is false for 0, subnormals, infinities and NaN alike, so a single zero fails the
  // test; an empty list passes.
  return std::all_of(values.begin(), values.end(), [](double x) { return std::isnormal(x); });
}

rt::Status require_normal(double x) {
  if (!std::isnormal(x)) return out_of_range_refusal();
  return rt::Ok{};
}

rt::Status require_all_normal(std::initializer_list<PyValue> values) {
  for (const PyValue& x : values) OB_CHECK(require_normal(x.as_float()));
  return rt::Ok{};
}

rt::PyResult refuse_out_of_range(rt::PyResult result) {
  if (!result.ok()) {
    if (result.error().kind == rt::ErrorKind::Overflow) return out_of_range_refusal();
    return result;
  }
  if (holds_non_finite(result.value())) return out_of_range_refusal();
  return result;
}

rt::Result<std::vector<ShownRoot>> reported_poles(const ExactPolynomial& p) {
  OB_TRY(std::vector<ShownRoot> poles, reported_roots(p));
  if (!within_float_range(poles)) return out_of_range_refusal();
  return poles;
}

rt::PyResult refuse_out_of_range_or_underflow(rt::PyResult result) {
  // Tested before delegating, because refuse_out_of_range would return a ZeroDivision error
  // unchanged.
  if (!result.ok() && result.error().kind == rt::ErrorKind::ZeroDivision) return out_of_range_refusal();
  return refuse_out_of_range(std::move(result));
}

rt::PyResult refuse_breakdown(rt::PyResult result) {
  if (!result.ok() && rt::is_nan_ordering(result.error())) return out_of_range_refusal();
  return refuse_out_of_range_or_underflow(std::move(result));
}

}  // namespace ob::control

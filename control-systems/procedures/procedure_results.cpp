#include "framework/runtime_values.h"
#include "procedures/procedure_results.h"

#include <cmath>
#include <utility>
#include <vector>

namespace ob::control {
namespace {

bool all_finite(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Float: return std::isfinite(value.as_float());
    case Kind::Complex: return std::isfinite(value.real()) && std::isfinite(value.imag());
    case Kind::List:
      for (const PyValue& item : value.as_list()) {
        if (!all_finite(item)) return false;
      }
      return true;
    case Kind::Dict:
      for (const auto& [key, item] : value.as_dict()) {
        if (!all_finite(item)) return false;
      }
      return true;
    default: return true;
  }
}

}  // namespace

PyValue output_dict(std::initializer_list<std::pair<std::string_view, PyValue>> outputs) {
  std::vector<rt::ValuePair> pairs;
  pairs.reserve(outputs.size());
  for (const auto& [name, value] : outputs) pairs.emplace_back(rt::make_str(name), value);
  return rt::make_dict(std::move(pairs));
}

rt::PyError out_of_range_refusal() {
  return rt::PyError::value("the result is out of the floating-point range for these inputs");
}

rt::PyResult refuse_out_of_range(rt::PyResult result) {
  if (!result.ok()) {
    if (result.error().kind == rt::ErrorKind::Overflow) return out_of_range_refusal();
    return result;
  }
  if (!all_finite(result.value())) return out_of_range_refusal();
  return result;
}

rt::PyResult refuse_out_of_range_or_underflow(rt::PyResult result) {
  if (!result.ok() && result.error().kind == rt::ErrorKind::ZeroDivision) return out_of_range_refusal();
  return refuse_out_of_range(std::move(result));
}

}  // namespace ob::control

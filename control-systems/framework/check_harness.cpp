#include "framework/check_harness.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "core/answer.h"
#include "framework/finite_values.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/number_builtins.h"
#include "runtime/text_forms.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Looked up at each point where a diagnostic could be written.
void debug_line(const std::string& line) {
  if (std::getenv("OB_DEBUG") != nullptr) std::fprintf(stderr, "%s\n", line.c_str());
}

// The residual as the diagnostic writes it: shortest round-trip digits, no exponent.
std::string plain_decimal(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  char buffer[400];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  return std::string(buffer, end);
}

std::string key_text(const PyValue& key) {
  return key.is(Kind::Str) ? key.as_str() : rt::value_repr(key);
}

bool is_sequence(const PyValue& v) {
  return v.is(Kind::List) || v.is(Kind::Tuple);
}
const rt::ValueList& sequence_items(const PyValue& v) {
  return v.is(Kind::List) ? v.as_list() : v.as_tuple();
}

// An infinite or NaN float (or a fraction beyond the double range) would be written as null and, being equal
// to itself on the re-run when infinite, would pass the residual: such a result is refused, naming the
// output.
std::optional<std::string> overflowed_output(const PyValue& dict) {
  for (const rt::ValuePair& pair : dict.as_dict())
    if (holds_non_finite(pair.second))
      return "the output " + key_text(pair.first) +
             " overflowed (it is not a finite number for these inputs)";
  return std::nullopt;
}

std::vector<std::pair<std::string, json::Value>> output_items(const PyValue& dict) {
  std::vector<std::pair<std::string, json::Value>> items;
  items.reserve(dict.as_dict().size());
  for (const rt::ValuePair& pair : dict.as_dict())
    items.emplace_back(key_text(pair.first), rt::value_to_output(pair.second));
  return items;
}

const PyValue* dict_item(const PyValue& dict, const PyValue& key) {
  for (const rt::ValuePair& pair : dict.as_dict())
    if (rt::value_eq(pair.first, key)) return &pair.second;
  return nullptr;
}

// Python's max(a, b) of two floats: b replaces a only when it is greater, so NaN never wins.
rt::Result<double> running_max(double a, double b) {
  OB_TRY(bool greater, rt::value_lt(PyValue::from_float(a), PyValue::from_float(b)));
  return greater ? b : a;
}

rt::PyResult sequence_difference(const PyValue& a, const PyValue& b) {
  if (!is_sequence(a) || !is_sequence(b) || sequence_items(a).size() != sequence_items(b).size())
    return PyValue::from_float(kInfinity);
  double largest = 0.0;
  const rt::ValueList& left = sequence_items(a);
  const rt::ValueList& right = sequence_items(b);
  for (std::size_t i = 0; i < left.size(); ++i) {
    OB_TRY(PyValue difference, value_difference(left[i], right[i]));
    OB_TRY(largest, running_max(largest, difference.as_float()));
  }
  return PyValue::from_float(largest);
}

bool is_conversion_refusal(const rt::PyError& error) {
  return error.kind == rt::ErrorKind::Type || error.kind == rt::ErrorKind::Value ||
         (error.kind == rt::ErrorKind::Other && error.message == "TypeError");
}

rt::PyResult magnitude(const PyValue& z) {
  OB_TRY(PyValue size, rt::builtin_abs(z));
  return rt::builtin_float(size);
}

rt::PyResult number_difference(const PyValue& a, const PyValue& b) {
  rt::PyResult x = rt::builtin_complex({a});
  rt::PyResult y = rt::builtin_complex({b});
  for (const rt::PyResult* converted : {&x, &y}) {
    if (converted->ok()) continue;
    if (is_conversion_refusal(converted->error())) return PyValue::from_float(kInfinity);
    return converted->error();
  }
  if (rt::value_eq(x.value(), y.value())) return PyValue::from_float(0.0);
  OB_TRY(PyValue gap, rt::value_sub(x.value(), y.value()));
  OB_TRY(PyValue distance, magnitude(gap));
  if (std::isnan(distance.as_float())) return PyValue::from_float(kInfinity);
  OB_TRY(PyValue size_x, magnitude(x.value()));
  OB_TRY(PyValue size_y, magnitude(y.value()));
  OB_TRY(double larger, running_max(size_x.as_float(), size_y.as_float()));
  OB_TRY(PyValue relative, rt::value_truediv(distance, PyValue::from_float(larger)));
  // An infinite side gives inf / inf: the two runs disagree, however the quotient comes out.
  if (std::isnan(relative.as_float())) return PyValue::from_float(kInfinity);
  return relative;
}

// The residual of the re-run against the first result, or the error that ended its measuring.
rt::Result<double> measure_residual(const PyValue& first, const rt::PyResult& second) {
  if (!second.ok()) return second.error();
  if (!second.value().is(Kind::Dict)) return rt::PyError::type("object has no attribute 'items'");
  double residual = 0.0;
  for (const rt::ValuePair& pair : second.value().as_dict()) {
    const PyValue* earlier = dict_item(first, pair.first);
    if (earlier == nullptr) return kInfinity;
    OB_TRY(PyValue difference, value_difference(*earlier, pair.second));
    OB_TRY(residual, running_max(residual, difference.as_float()));
  }
  return residual;
}

double residual_of_rerun(ProcedureBody body, std::span<const DeclaredInput> inputs, const PyValue& first,
                         const core::ProcedureArgs& args) {
  const rt::RequestWork rerun;  // a budget of its own, as the first run's (dispatcher.cpp)
  std::optional<rt::ValueList> values = input_values(inputs, args);
  if (!values) return kInfinity;  // a required input vanished between the runs: cannot happen
  rt::PyResult again = body(*values);
  if (again.ok() && again.value().is(Kind::Dict)) again = shown_in_normal_range(again.value());
  const rt::Result<double> residual = measure_residual(first, again);
  if (residual.ok()) return residual.value();
  if (residual.error().kind != rt::ErrorKind::Unsupported) return kInfinity;
  debug_line("check error: " + residual.error().debug_text());
  return kNaN;
}

}  // namespace

rt::PyResult value_difference(const PyValue& a, const PyValue& b) {
  if (a.is(Kind::Str) || b.is(Kind::Str) || a.is(Kind::Bool) || b.is(Kind::Bool))
    return PyValue::from_float(rt::value_eq(a, b) ? 0.0 : kInfinity);
  if (is_sequence(a) || is_sequence(b)) return sequence_difference(a, b);
  if (a.is_none() || b.is_none()) return PyValue::from_float(a.is_none() && b.is_none() ? 0.0 : kInfinity);
  return number_difference(a, b);
}

core::ProcedureOutcome check_procedure(ProcedureBody body, std::span<const DeclaredInput> inputs,
                                       rt::PyResult first, const core::ProcedureArgs& args) {
  if (!first.ok()) {
    if (first.error().kind == rt::ErrorKind::Value) return core::ProcedureRefused{first.error().message};
    debug_line("internal error: " + first.error().debug_text());
    return core::ProcedureDeclined{};
  }
  const PyValue& result = first.value();
  if (!result.is(Kind::Dict)) return core::ProcedureDeclined{};
  if (std::optional<std::string> overflow = overflowed_output(result))
    return core::ProcedureRefused{*overflow};
  // Whatever route a body took, no nonzero number below the normal doubles is shown: it no
  // longer carries the 12 digits every result is shown with.
  const rt::PyResult shown = shown_in_normal_range(result);
  if (!shown.ok()) return core::ProcedureRefused{shown.error().message};
  core::ProcedureDone done{output_items(shown.value()), residual_of_rerun(body, inputs, shown.value(), args)};
  if (!(done.residual <= core::kResidualLimit))
    debug_line("check failed: residual " + plain_decimal(done.residual));
  return done;
}

}  // namespace ob::control

/*
 * Turns machine doubles into runtime lists and back, and wraps the runtime's own equality,
 * comparison and multiplication for the numeric routines.
 */
#include "framework/runtime_values.h"

#include "runtime/arithmetic.h"
#include "runtime/compare.h"

namespace ob::control {

PyValue float_list(const std::vector<double>& values) {
  ValueList items;
  items.reserve(values.size());
  for (double x : values) items.push_back(PyValue::from_float(x));
  return rt::make_list(std::move(items));
}

PyValue float_rows(const std::vector<std::vector<double>>& rows) {
  ValueList items;
  items.reserve(rows.size());
  for (const std::vector<double>& row : rows) items.push_back(float_list(row));
  return rt::make_list(std::move(items));
}

// The plain vector returned cannot carry an error, so the caller must pass a list whose items
// as_float accepts.
std::vector<double> doubles_of(const PyValue& list) {
  std::vector<double> out;
  out.reserve(list.as_list().size());
  for (const PyValue& x : list.as_list()) out.push_back(x.as_float());
  return out;
}

bool is_zero(const PyValue& x) {
  return rt::value_eq(x, int_value(0));
}

PyValue unary_function(UnaryBody body, const char* wrong_arity) {
  // Only the pointer wrong_arity is captured, so its text must outlive the function value, as a
  // string literal does.
  return rt::make_function([body = std::move(body), wrong_arity](const ValueList& args) -> PyResult {
    if (args.size() != 1) return rt::PyError::type(wrong_arity);
    return body(args[0]);
  });
}

PyResult max_of(const PyValue& a, const PyValue& b) {
  OB_TRY(bool larger, rt::value_lt(a, b));
  return larger ? b : a;
}

PyResult scaled_tolerance(const PyValue& tolerance, const PyValue& size) {
  // A size of 0.5 gives scale 1.0 and keeps the tolerance; size 20 turns 1e-9 into 2e-8.
  OB_TRY(PyValue scale, max_of(float_value(1.0), size));
  return rt::value_mul(tolerance, scale);
}

}  // namespace ob::control

#include "matrix/negligible_entries.h"

#include <utility>

#include "framework/result_rounding.h"
#include "framework/runtime_values.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// The largest magnitude over every entry of every row and every bare entry; 0.0 for none.
PyResult reference_magnitude(const ValueList& items) {
  ValueList magnitudes;
  for (const PyValue& x : items) {
    if (!x.is(Kind::List)) {
      OB_TRY(PyValue a, rt::builtin_abs(x));
      magnitudes.push_back(std::move(a));
      continue;
    }
    for (const PyValue& y : ValueList(x.as_list())) {
      OB_TRY(PyValue a, rt::builtin_abs(y));
      magnitudes.push_back(std::move(a));
    }
  }
  if (magnitudes.empty()) return float_value(0.0);
  return max_of(std::move(magnitudes));
}

// 0.0 when abs(x) <= tol * reference, else x itself. Beside an overflowed entry nothing is
// negligible: the infinity itself must stay, to be refused as out of range.
PyResult cleaned(const PyValue& x, const PyValue& tol, const PyValue& reference) {
  OB_TRY(PyValue size, rt::builtin_abs(x));
  OB_TRY(PyValue threshold, rt::value_mul(tol, reference));
  if (is_nonfinite_float(threshold)) return x;
  OB_TRY(bool negligible, rt::value_le(size, threshold));
  return negligible ? float_value(0.0) : x;
}

}  // namespace

PyResult clean_matrix(const PyValue& M, const PyValue& tol) {
  OB_TRY(ValueList items, items_of(M));
  OB_TRY(PyValue reference, reference_magnitude(items));
  ValueList result;
  result.reserve(items.size());
  for (const PyValue& x : items) {
    if (!x.is(Kind::List)) {
      OB_TRY(PyValue y, cleaned(x, tol, reference));
      result.push_back(std::move(y));
      continue;
    }
    ValueList row;
    for (const PyValue& y : ValueList(x.as_list())) {
      OB_TRY(PyValue z, cleaned(y, tol, reference));
      row.push_back(std::move(z));
    }
    result.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(result));
}

PyResult tidy_matrix(const PyValue& M) {
  OB_TRY(PyValue clean, clean_matrix(M, float_value(1e-11)));
  return tidy_result(clean);
}

}  // namespace ob::control

#pragma once
// What the runtime's conversions, comparisons and text forms ask of Expr and Poly values.

#include <string>

#include "runtime/value.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"

namespace ob::sym {

// Numeric evaluation with no symbol values; every failure is Type
// "Cannot convert expression to float".
rt::Result<double> expr_to_float(const Expr& e);
// The printed expression, or "Poly({}, {}, domain='QQ')".
std::string symbolic_repr(const rt::PyValue& value);
// Equal generators, rational coefficients and expression coefficients.
bool poly_eq(const Poly& a, const Poly& b);
// Expr equality against any value: both exact expressions and structurally equal.
bool expr_value_eq(const rt::PyValue& a, const rt::PyValue& b);

}  // namespace ob::sym

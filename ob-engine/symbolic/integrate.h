#pragma once
// Symbolic integration of polynomials in the variable (with coefficients free of it) and of
// constant multiples of sin, cos and exp of a linear function of it.

#include <string>

#include "runtime/value.h"
#include "symbolic/expr.h"
#include "symbolic/work_budget.h"

namespace ob::sym {

// The sum of c_i * x**(i+1) / (i+1); no constant of integration.
Expr integrate_coeffs(const ExprList& coeffs, const std::string& x);
// The antiderivative of f by x, or Unsupported "integrate of a non-polynomial".
rt::Result<Expr> integrate_expr(const Expr& f, const std::string& x, WorkBudget& work);
// Integrates by each argument in turn: a symbol (str or symbol Expr) indefinitely, a
// 3-tuple (x, a, b) between the limits; the result expanded, as an Expr value.
rt::PyResult sym_integrate(const Expr& f, const rt::ValueList& args);

}  // namespace ob::sym

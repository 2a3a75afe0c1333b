#pragma once
// Expressions and polynomials as runtime values (kinds Expr and Poly), and the conversions
// of runtime values to expressions.

#include <optional>

#include "runtime/value.h"
#include "symbolic/expr.h"
#include "symbolic/poly.h"

namespace ob::sym {

// The runtime's names that the symbolic module, its methods and operands work with.
using rt::Kind;
using rt::PyError;
using rt::PyResult;
using rt::PyValue;
using rt::ValueList;

struct ExprPayload : rt::Payload {
  explicit ExprPayload(Expr e) : expr(std::move(e)) {}
  Expr expr;
  // Everything but the exact number zero is true.
  bool truthy() const override { return !expr.is_zero(); }
};

struct PolyPayload : rt::Payload {
  explicit PolyPayload(Poly p) : poly(std::move(p)) {}
  Poly poly;
  // A polynomial with expression coefficients always has a non-zero one.
  bool truthy() const override { return !poly.is_zero() || poly.has_expr_coeffs(); }
};

rt::PyValue make_expr_value(Expr e);
rt::PyValue poly_to_value(Poly p);
const Expr& value_as_expr(const rt::PyValue& value);  // the value is an Expr
const Poly& value_as_poly(const rt::PyValue& value);  // the value is a Poly

// The exact expression of a bool, int, big int, finite float (the double's exact value),
// Fraction or Expr; nothing for every other kind.
std::optional<Expr> value_to_exact_expr(const rt::PyValue& value);
// As value_to_exact_expr, and a Poly as its expression; otherwise Type
// "cannot use {} as an expression" with the value's type name.
rt::Result<Expr> value_to_expr(const rt::PyValue& value);

}  // namespace ob::sym

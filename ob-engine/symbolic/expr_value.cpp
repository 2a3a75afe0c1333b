/*
 * Wraps expressions and polynomials as runtime values and converts runtime values back, with
 * value_to_expr adding polynomials and an error message to what value_to_exact_expr accepts.
 */
#include "symbolic/expr_value.h"

#include <string>

#include "symbolic/value_slots.h"

namespace ob::sym {

rt::PyValue make_expr_value(Expr e) {
  // Runs before the value is made, here and in poly_to_value, so no value of these kinds leaves
  // this code before the installing call.
  install_value_slots();
  return rt::PyValue::from_payload(rt::Kind::Expr, new ExprPayload(std::move(e)));
}

rt::PyValue poly_to_value(Poly p) {
  install_value_slots();
  return rt::PyValue::from_payload(rt::Kind::Poly, new PolyPayload(std::move(p)));
}

const Expr& value_as_expr(const rt::PyValue& value) {
  return value.payload_as<ExprPayload>().expr;
}

const Poly& value_as_poly(const rt::PyValue& value) {
  return value.payload_as<PolyPayload>().poly;
}

std::optional<Expr> value_to_exact_expr(const rt::PyValue& value) {
  switch (value.kind()) {
    case rt::Kind::Bool:
    case rt::Kind::Int: return Expr::integer(value.as_int());
    case rt::Kind::BigInt: return Expr::number(Rational(value.as_bigint()));
    // An infinity or NaN gives nothing here, so value_to_expr reports it with the same type error
    // as an unsupported kind.
    case rt::Kind::Float: return Expr::from_double(value.as_float());
    case rt::Kind::Fraction: return Expr::number(value.as_fraction());
    case rt::Kind::Expr: return value_as_expr(value);
    default: return std::nullopt;
  }
}

rt::Result<Expr> value_to_expr(const rt::PyValue& value) {
  // Polynomials are taken first because value_to_exact_expr answers nothing for them.
  if (value.is(rt::Kind::Poly)) return poly_as_expr(value_as_poly(value));
  if (auto e = value_to_exact_expr(value)) return *std::move(e);
  return rt::PyError::type("cannot use " + std::string(rt::type_name(value.kind())) + " as an expression");
}

}  // namespace ob::sym

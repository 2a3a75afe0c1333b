/*
 * Fills one table of operations for Expr and one for Poly and registers them with the runtime.
 * Both kinds share the repr, binary and negation functions; conversion, equality, methods and
 * output differ. The small adapters here unwrap the runtime value before passing it on.
 */
#include "symbolic/value_slots.h"

#include "runtime/convert.h"
#include "runtime/extension_slots.h"
#include "symbolic/expr_value.h"
#include "symbolic/free_symbols.h"
#include "symbolic/printer.h"
#include "symbolic/symbolic_methods.h"
#include "symbolic/symbolic_operands.h"
#include "symbolic/value_forms.h"

namespace ob::sym {
namespace {

rt::Result<double> expr_value_to_float(const PyValue& value) {
  return expr_to_float(value_as_expr(value));
}

std::optional<Rational> expr_exact_number(const PyValue& value) {
  const Expr& e = value_as_expr(value);
  // Only a number node counts: a constant still written as an operation gives nothing here, even
  // if it evaluates to a float.
  if (!e.is_number()) return std::nullopt;
  return e.number_value();
}

std::optional<Rational> no_exact_number(const PyValue&) {
  return std::nullopt;
}

// A constant expression that evaluates is written as its value, anything else as its text.
json::Value expr_output(const PyValue& value) {
  const Expr& e = value_as_expr(value);
  if (is_constant(e)) {
    // A failed evaluation is dropped, and the text below is used instead.
    if (auto x = expr_to_float(e)) return rt::float_output(x.value());
  }
  return json::Value::string(expr_to_text(e));
}

// Writes the polynomial's expression alone, without the generator and domain that symbolic_repr
// adds.
json::Value poly_output(const PyValue& value) {
  return json::Value::string(expr_to_text(poly_as_expr(value_as_poly(value))));
}

// A Poly equals only a Poly.
bool poly_value_eq(const PyValue& a, const PyValue& b) {
  return a.is(Kind::Poly) && b.is(Kind::Poly) && poly_eq(value_as_poly(a), value_as_poly(b));
}

const rt::ExtensionSlots expr_slots{
    .to_float = expr_value_to_float,
    .exact_number = expr_exact_number,
    .repr = symbolic_repr,
    .equals = expr_value_eq,
    .binary_op = sym_binary_op,
    .negate = sym_negate,
    .call_method = expr_method,
    .output = expr_output,
};

const rt::ExtensionSlots poly_slots{
    .to_float = nullptr,
    .exact_number = no_exact_number,
    .repr = symbolic_repr,
    .equals = poly_value_eq,
    .binary_op = sym_binary_op,
    .negate = sym_negate,
    .call_method = poly_method,
    .output = poly_output,
};

}  // namespace

void install_value_slots() {
  // The static's initialiser runs once even when threads race, so repeated calls are cheap and
  // later ones find both tables installed.
  static const bool installed = [] {
    rt::install_extension_slots(Kind::Expr, expr_slots);
    rt::install_extension_slots(Kind::Poly, poly_slots);
    return true;
  }();
  (void)installed;
}

}  // namespace ob::sym

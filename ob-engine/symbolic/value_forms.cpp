/*
 * Converts, prints and compares symbolic values by handing them to the evaluator, the printer and
 * structural equality.
 */
#include "symbolic/value_forms.h"

#include "symbolic/evaluate.h"
#include "symbolic/expr_value.h"
#include "symbolic/printer.h"

namespace ob::sym {
namespace {

bool lists_eq(const ExprList& a, const ExprList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!expr_eq(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

rt::Result<double> expr_to_float(const Expr& e) {
  auto x = expr_eval_float(e, no_symbol_lookup);
  if (!x) return rt::PyError::type("Cannot convert expression to float");
  return x.value();
}

std::string symbolic_repr(const rt::PyValue& value) {
  if (value.is(rt::Kind::Expr)) return expr_to_text(value_as_expr(value));
  // Whatever is not an Expr is read as a Poly, so callers pass only these two kinds.
  const Poly& p = value_as_poly(value);
  return "Poly(" + expr_to_text(poly_as_expr(p)) + ", " + p.gen + ", domain='QQ')";
}

bool poly_eq(const Poly& a, const Poly& b) {
  if (a.gen != b.gen || a.coeffs != b.coeffs || a.has_expr_coeffs() != b.has_expr_coeffs()) return false;
  // The lists are dereferenced only when both sides have them; the line above has already settled
  // the mixed case.
  return !a.has_expr_coeffs() || lists_eq(*a.expr_coeffs, *b.expr_coeffs);
}

bool expr_value_eq(const rt::PyValue& a, const rt::PyValue& b) {
  auto x = value_to_exact_expr(a);
  auto y = value_to_exact_expr(b);
  // A value with no exact expression equals nothing, not even itself.
  return x && y && expr_eq(*x, *y);
}

}  // namespace ob::sym

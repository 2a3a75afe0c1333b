/*
 * Runs a sympy function, picked by name, on argument values. The entry point rejects unknown
 * names, fetches the first argument and hands it to one helper; Poly and diff take the whole
 * argument list instead. Helpers mostly turn values into expressions and wrap the result again,
 * and a failure at any step comes back as the PyError of the PyResult.
 */
#include "sym_module/sympy_module.h"

#include "formula/read_formula.h"
#include "runtime/arithmetic.h"
#include "runtime/convert.h"
#include "symbolic/canonical.h"
#include "symbolic/derivative_values.h"
#include "symbolic/evaluate.h"
#include "symbolic/expr_value.h"
#include "symbolic/functions.h"
#include "symbolic/numeric_value.h"
#include "symbolic/poly_terms.h"
#include "symbolic/powers.h"
#include "symbolic/sympy_args.h"

namespace ob::sym {
namespace {

PyResult sympify(const PyValue& x) {
  if (x.is(Kind::Poly)) return x;
  if (x.is(Kind::Str)) {
    auto read = formula::read_formula(x.as_str());
    if (!read) return PyError::value(std::move(read).error());
    return make_expr_value(std::move(read).value());
  }
  OB_TRY(Expr e, value_to_expr(x));
  return make_expr_value(std::move(e));
}

// An exact number gives its sign directly; anything else is evaluated without symbol values, so
// sqrt(2)-2 gives -1, while an expression that cannot be evaluated is unsupported.
PyResult sign(const PyValue& x) {
  auto e = value_to_exact_expr(x);
  if (!e) return type_error("sign() of this value");
  if (e->is_number()) return make_expr_value(Expr::integer(sgn(e->number_value())));
  auto value = expr_eval_numeric(*e, no_symbol_lookup);
  if (!value) return PyError::unsupported("sign");
  const double v = value.value();
  return make_expr_value(Expr::integer(v > 0 ? 1 : v < 0 ? -1 : 0));
}

// Multiplies from the left starting at 1, so [2, 3, 4] runs through 2, 6 and 24, and an empty
// iterable gives 1.
PyResult product(const PyValue& iterable) {
  PyValue acc = make_expr_value(Expr::integer(1));
  OB_TRY(ValueList items, rt::value_to_list(iterable));
  for (const PyValue& item : items) {
    OB_TRY(acc, rt::value_mul(acc, item));
  }
  return acc;
}

PyResult polynomial(const ValueList& args) {
  if (args.size() < 2) return PyError::unsupported("Poly without a generator");
  OB_TRY(std::string gen, arg_symbol_name(args[1]));
  if (args[0].is(Kind::Poly)) {
    const Poly& p = value_as_poly(args[0]);
    // Only a Poly in the same generator with plain coefficients is returned as it is; others are
    // rebuilt from their expression.
    if (p.gen == gen && !p.has_expr_coeffs()) return poly_to_value(p);
  }
  OB_TRY(Expr e, value_to_expr(args[0]));
  auto p = poly_from_expr(e, gen);
  if (p) return poly_to_value(std::move(p).value());
  if (p.error() == PolyFailure::NotPolynomial) return PyError::other("PolynomialError");
  // Reached when the expression is polynomial in the generator but its coefficients need
  // expressions; zeros at the back of the list are then dropped.
  ExprList coeffs = *expr_poly_terms(e, gen);
  while (!coeffs.empty() && coeffs.back().is_zero()) coeffs.pop_back();
  return poly_to_value(Poly{{}, std::move(gen), std::move(coeffs)});
}

PyResult elementary(FuncKind kind, const PyValue& x) {
  OB_TRY(Expr e, value_to_expr(x));
  return make_expr_value(make_func(kind, std::move(e)));
}

PyResult square_root(const PyValue& x) {
  OB_TRY(Expr e, value_to_expr(x));
  return make_expr_value(sym_sqrt(std::move(e)));
}

}  // namespace

PyResult sympy_call(std::string_view name, const ValueList& args) {
  auto kind = func_kind_named(name);
  // The last return takes whatever name no branch caught as diff, so a name added here needs its
  // own branch below.
  const bool known = kind || name == "N" || name == "S" || name == "sqrt" || name == "sign" ||
                     name == "prod" || name == "Poly" || name == "diff";
  if (!known) return PyError::unsupported("sympy." + std::string(name));
  OB_TRY(PyValue first, sympy_first_arg(name, args));
  if (kind) return elementary(*kind, first);
  if (name == "N") return numeric_value(first);
  if (name == "S") return sympify(first);
  if (name == "sqrt") return square_root(first);
  if (name == "sign") return sign(first);
  if (name == "prod") return product(first);
  if (name == "Poly") return polynomial(args);
  return derivative_of_values(args);
}

}  // namespace ob::sym

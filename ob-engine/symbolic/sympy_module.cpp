/*
 * Carries out the symbolic module's functions by name. The entry point refuses unknown names,
 * requires a first argument and then hands over to one helper, which reads its arguments, computes
 * and wraps the result as a runtime value. Repeated differentiation is the one path with running
 * state: a single work budget serves all variables of a call, and each derivative starts from the
 * result of the one before.
 */
#include "symbolic/sympy_module.h"

#include <cmath>
#include <limits>
#include <optional>

#include "runtime/arithmetic.h"
#include "runtime/convert.h"
#include "symbolic/canonical.h"
#include "symbolic/differentiate.h"
#include "symbolic/evaluate.h"
#include "symbolic/expr_value.h"
#include "symbolic/functions.h"
#include "symbolic/poly_terms.h"
#include "symbolic/powers.h"
#include "symbolic/read_formula.h"
#include "symbolic/sympy_args.h"
#include "symbolic/tan_polynomial.h"

namespace ob::sym {
namespace {

PyResult numeric_value(const PyValue& x) {
  // Plain numbers are converted directly, without building an expression.
  if (x.is_integer() || x.is(Kind::Float)) {
    OB_TRY(double value, rt::value_to_float(x));
    return PyValue::from_float(value);
  }
  OB_TRY(Expr e, value_to_expr(x));
  auto value = expr_eval_numeric(e, no_symbol_lookup);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (value) return PyValue::from_float(value.value());
  // A failed evaluation becomes a value and not an error: NaN in both complex parts when the
  // result is not real, a float NaN for other failures.
  if (value.error() == FloatEvalError::NotReal) return PyValue::from_complex(nan, nan);
  return PyValue::from_float(nan);
}

PyResult sympify(const PyValue& x) {
  // Returned before value_to_expr is reached, so a polynomial stays a polynomial.
  if (x.is(Kind::Poly)) return x;
  if (x.is(Kind::Str)) {
    auto read = read_formula(x.as_str());
    if (!read) return PyError::value(std::move(read).error());
    return make_expr_value(std::move(read).value());
  }
  OB_TRY(Expr e, value_to_expr(x));
  return make_expr_value(std::move(e));
}

PyResult sign(const PyValue& x) {
  auto e = value_to_exact_expr(x);
  if (!e) return type_error("sign() of this value");
  // Numbers are decided exactly, so a fraction too small for a double still gives 1 or -1 and not
  // 0.
  if (e->is_number()) return make_expr_value(Expr::integer(sgn(e->number_value())));
  auto value = expr_eval_numeric(*e, no_symbol_lookup);
  if (!value) return PyError::unsupported("sign");
  const double v = value.value();
  return make_expr_value(Expr::integer(v > 0 ? 1 : v < 0 ? -1 : 0));
}

PyResult product(const PyValue& iterable) {
  // An empty iterable gives this 1, as an expression. The first item that cannot be multiplied
  // ends the product with its error.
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
    // A polynomial already in this generator with rational coefficients needs no trip through an
    // expression.
    if (p.gen == gen && !p.has_expr_coeffs()) return poly_to_value(p);
  }
  OB_TRY(Expr e, value_to_expr(args[0]));
  auto p = poly_from_expr(e, gen);
  if (p) return poly_to_value(std::move(p).value());
  if (p.error() == PolyFailure::NotPolynomial) return PyError::other("PolynomialError");
  // NotPolynomial has been dealt with above, so here the terms exist but their coefficients stay
  // expressions. Zeros at the high end are dropped because the degree is read from the list's
  // length: a, 1, 0 becomes a, 1, of degree 1.
  ExprList coeffs = *expr_poly_terms(e, gen);
  while (!coeffs.empty() && coeffs.back().is_zero()) coeffs.pop_back();
  return poly_to_value(Poly{{}, std::move(gen), std::move(coeffs)});
}

// A count argument: truncated toward zero; negative and NaN give 0, beyond 64 bits the largest.
rt::Result<std::uint64_t> derivative_count(const PyValue& count) {
  OB_TRY(double n, rt::value_to_float(count));
  if (std::isnan(n) || n <= 0) return std::uint64_t{0};
  // The bound is 2 to the power 64, the first double that does not fit; casting it or anything
  // larger would be undefined.
  if (n >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(std::trunc(n));
}

// One derivative by x of e, or of its form as a polynomial in tan(x) when it has one (the same
// steps and result, without forming the expression); whether the derivatives have settled:
// zero, or equal to their predecessor.
rt::Result<bool> next_derivative(Expr& e, std::optional<TanPolynomial>& tan_form, const std::string& x, WorkBudget& work) {
  // The form is sought again at each step until one is found. From then on tan_form carries the
  // current derivative and e keeps an older one, so the caller has to read the result from
  // tan_form.
  if (!tan_form) tan_form = TanPolynomial::of(e, x);
  if (tan_form) {
    // The budget is charged by the size of the form before the work is done.
    OB_CHECK(work.steps(tan_form->node_count()));
    TanPolynomial d = tan_form->derivative();
    // Compared before the move below overwrites the predecessor; the expression path keeps the
    // same order.
    const bool settled = d.is_zero() || d == *tan_form;
    *tan_form = std::move(d);
    return settled;
  }
  OB_TRY(Expr d, sym_diff(e, x, work));
  const bool settled = d.is_zero() || expr_eq(d, e);
  e = std::move(d);
  return settled;
}

// n derivatives by x. Once a derivative is zero or equals its predecessor, the rest are known.
rt::Result<Expr> repeated_derivative(Expr e, const std::string& x, std::uint64_t n, WorkBudget& work) {
  std::optional<TanPolynomial> tan_form;
  for (std::uint64_t i = 0; i < n; ++i) {
    // Only a function that has not settled after the allowed number of steps gets here. For x**2 a
    // count of a million is fine: the derivatives are 2*x, 2 and 0, and the loop ends at the
    // third.
    if (i == kMaxDerivativeCount) return PyError::unsupported("a derivative count beyond 10000");
    OB_TRY(bool settled, next_derivative(e, tan_form, x, work));
    if (settled) break;
  }
  return tan_form ? tan_form->to_expr() : e;
}

PyResult derivative(const ValueList& args) {
  OB_TRY(Expr e, value_to_expr(args[0]));
  if (args.size() < 2) return type_error("diff() needs a variable");
  WorkBudget work;
  for (std::size_t i = 1; i < args.size(); ++i) {
    OB_TRY(std::string name, arg_symbol_name(args[i]));
    std::uint64_t n = 1;
    // A number after a variable is its count and is consumed here; without one the count is 1. For
    // the arguments e, x, 2, y this gives two derivatives by x and then one by y.
    if (i + 1 < args.size() && (args[i + 1].is_small_int() || args[i + 1].is(Kind::BigInt) || args[i + 1].is(Kind::Float))) {
      OB_TRY(n, derivative_count(args[++i]));
    }
    OB_TRY(e, repeated_derivative(std::move(e), name, n, work));
  }
  return make_expr_value(std::move(e));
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
  const bool known = kind || name == "N" || name == "S" || name == "sqrt" || name == "sign" || name == "prod" ||
                     name == "Poly" || name == "diff";
  // Tested before the arguments are read, so an unknown name is reported as unsupported even when
  // the call has no arguments.
  if (!known) return PyError::unsupported("sympy." + std::string(name));
  OB_TRY(PyValue first, sympy_first_arg(name, args));
  if (kind) return elementary(*kind, first);
  if (name == "N") return numeric_value(first);
  if (name == "S") return sympify(first);
  if (name == "sqrt") return square_root(first);
  if (name == "sign") return sign(first);
  if (name == "prod") return product(first);
  if (name == "Poly") return polynomial(args);
  // Only "diff" is left, since every other known name has returned above.
  return derivative(args);
}

}  // namespace ob::sym

/*
 * Integrates sums term by term after expanding them, covering polynomials in the variable and
 * constant multiples of sin, cos or exp of a linear argument. sym_integrate applies its arguments
 * from left to right, feeding each result into the next, and definite integrals substitute the
 * limits into the antiderivative. One work budget is shared by the whole chain, so its steps add
 * up over all variables. Terms of other shapes end the call with an unsupported error.
 */
#include "symbolic/integrate.h"

#include "symbolic/canonical.h"
#include "symbolic/expand.h"
#include "symbolic/expr_value.h"
#include "symbolic/free_symbols.h"
#include "symbolic/functions.h"
#include "symbolic/poly_terms.h"
#include "symbolic/powers.h"
#include "symbolic/substitute.h"
#include "symbolic/sympy_args.h"

namespace ob::sym {
namespace {

rt::PyError non_polynomial() {
  return rt::PyError::unsupported("integrate of a non-polynomial");
}

// sin(u), cos(u), exp(u) or E**u: the function and u.
std::optional<std::pair<FuncKind, Expr>> integrable_function(const Expr& q) {
  if (q.is(ExprKind::Pow) && q.base().is(ExprKind::E)) return std::pair{FuncKind::Exp, q.exponent()};
  if (q.is_func(FuncKind::Sin) || q.is_func(FuncKind::Cos) || q.is_func(FuncKind::Exp)) {
    return std::pair{q.func(), q.argument()};
  }
  return std::nullopt;
}

// k * f(a*x + b) integrates to k * F(a*x + b) / a.
rt::Result<Expr> integrate_function_term(const Expr& term, const std::string& x, WorkBudget& work) {
  const ExprList single{term};
  const ExprList& factors = term.is(ExprKind::Mul) ? term.operands() : single;
  ExprList constants;
  std::optional<Expr> varying;
  for (const Expr& f : factors) {
    if (!expr_has_symbol(f, x)) {
      constants.push_back(f);
    } else if (varying) {
      // A second factor containing x, as in x*sin(x), is refused.
      return non_polynomial();
    } else {
      varying = f;
    }
  }
  if (!varying) return non_polynomial();
  auto function = integrable_function(*varying);
  if (!function) return non_polynomial();
  const auto& [kind, u] = *function;
  // Expansion leaves exponents alone, so the u of E**u may still hold unexpanded products and is
  // expanded here before its coefficients are read.
  OB_TRY(Expr expanded_u, expr_expand(u, work));
  auto linear = expr_poly_terms(expanded_u, x);
  // Coefficients run from the constant upwards, so exactly two of them with a non-zero second
  // means a*x + b, and the division by a below is never by zero.
  if (!linear || linear->size() != 2 || (*linear)[1].is_zero()) return non_polynomial();
  Expr antiderivative = kind == FuncKind::Sin   ? sym_neg(make_func(FuncKind::Cos, u))
                        : kind == FuncKind::Cos ? make_func(FuncKind::Sin, u)
                                                : make_func(FuncKind::Exp, u);
  return sym_div(make_mul_pair(make_mul(std::move(constants)), std::move(antiderivative)), (*linear)[1]);
}

rt::Result<Expr> definite(const Expr& integrand, const rt::ValueList& limits, WorkBudget& work) {
  OB_TRY(std::string name, arg_symbol_name(limits[0]));
  OB_TRY(Expr lower, value_to_expr(limits[1]));
  OB_TRY(Expr upper, value_to_expr(limits[2]));
  OB_TRY(Expr antiderivative, integrate_expr(integrand, name, work));
  // The value at the upper limit minus the value at the lower one. limits must hold three items,
  // which sym_integrate checks before calling.
  return expr_sub2(sym_subs(antiderivative, {{name, std::move(upper)}}),
                   sym_subs(antiderivative, {{name, std::move(lower)}}));
}

}  // namespace

Expr integrate_coeffs(const ExprList& coeffs, const std::string& x) {
  const Expr variable = Expr::symbol(x);
  ExprList terms;
  terms.reserve(coeffs.size());
  for (std::size_t i = 0; i < coeffs.size(); ++i) {
    // coeffs[i] belongs to x**i, so its term becomes coeffs[i]/(i + 1) * x**(i + 1): [5, 0, 3]
    // gives 5*x + x**3. The divisor is at least 1.
    const auto power = static_cast<std::int64_t>(i + 1);
    terms.push_back(
        make_mul_pair(make_mul_pair(coeffs[i], Expr::rational(1, static_cast<std::uint64_t>(power))),
                      make_pow(variable, Expr::integer(power))));
  }
  return make_add(std::move(terms));
}

rt::Result<Expr> integrate_expr(const Expr& f, const std::string& x, WorkBudget& work) {
  OB_TRY(Expr e, expr_expand(f, work));
  // Lets an expression that is not a sum pass through the loop as a single term. terms refers into
  // e or single, so both must outlive it.
  const ExprList single{e};
  const ExprList& terms = e.is(ExprKind::Add) ? e.operands() : single;
  // Each term integrated is a step, as each term an expansion forms is.
  OB_CHECK(work.steps(terms.size()));
  if (auto coeffs = expr_poly_terms(e, x)) return integrate_coeffs(*coeffs, x);
  ExprList integrals, polynomial_terms;
  for (const Expr& term : terms) {
    if (expr_poly_terms(term, x)) {
      // Polynomial terms are set aside and integrated together: in x**2 + sin(x) + x the sine goes
      // alone, and x**2 + x becomes the one list [0, 1, 1].
      polynomial_terms.push_back(term);
      continue;
    }
    OB_TRY(Expr integral, integrate_function_term(term, x, work));
    integrals.push_back(std::move(integral));
  }
  if (!polynomial_terms.empty()) {
    auto coeffs = expr_poly_terms(make_add(std::move(polynomial_terms)), x);
    // Read without a check, on the ground that a sum of terms each accepted as polynomial is
    // accepted too.
    integrals.push_back(integrate_coeffs(*coeffs, x));
  }
  return make_add(std::move(integrals));
}

rt::PyResult sym_integrate(const Expr& f, const rt::ValueList& args) {
  if (args.empty()) return rt::PyError::unsupported("integrate without a variable");
  WorkBudget work;
  Expr current = f;
  for (const rt::PyValue& arg : args) {
    // Only a tuple of three is taken as variable, lower and upper limit; everything else must
    // yield a symbol name. With (x, 0, 1) and then y, x*y becomes y/2 and then y**2/4.
    if (arg.is(rt::Kind::Tuple) && arg.as_tuple().size() == 3) {
      OB_TRY(current, definite(current, arg.as_tuple(), work));
    } else {
      OB_TRY(std::string name, arg_symbol_name(arg));
      OB_TRY(current, integrate_expr(current, name, work));
    }
  }
  OB_TRY(Expr expanded, expr_expand(current, work));
  return make_expr_value(std::move(expanded));
}

}  // namespace ob::sym

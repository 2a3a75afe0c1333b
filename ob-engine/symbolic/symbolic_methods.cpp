/*
 * Answers method calls on symbolic expressions and polynomials by matching the method name and
 * handing the receiver to the routine for it. Arguments are turned into expressions or symbol
 * names where a method needs them, and a failed conversion ends the call with that error. Results
 * are wrapped as runtime values again, so a further method can be called on them. Polynomials with
 * expression coefficients are turned away before the routines that read the rational coefficient
 * list.
 */
#include "symbolic/symbolic_methods.h"

#include <algorithm>
#include <limits>
#include <string>

#include "runtime/convert.h"
#include "symbolic/derivative_values.h"
#include "symbolic/expand.h"
#include "symbolic/expr_value.h"
#include "symbolic/integrate.h"
#include "symbolic/numeric_value.h"
#include "symbolic/poly.h"
#include "symbolic/substitute.h"
#include "symbolic/sympy_args.h"

namespace ob::sym {
namespace {

// Puts the receiver in front, so that the arguments of e.diff(x, 2) become the list e, x, 2.
ValueList with_receiver(const PyValue& receiver, const ValueList& args) {
  ValueList all{receiver};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

PyResult has(const Expr& e, const ValueList& args) {
  const bool found = std::any_of(args.begin(), args.end(), [&](const PyValue& arg) {
    // The kind test guards value_as_expr. An argument of another kind, such as a plain int,
    // therefore never counts as found, and neither does an empty argument list.
    return arg.is(Kind::Expr) && expr_has(e, value_as_expr(arg));
  });
  return PyValue::from_bool(found);
}

PyResult substitute(const Expr& e, const ValueList& args) {
  if (args.empty()) return type_error(".subs() missing an argument");
  std::vector<SubsPair> pairs;
  // A single argument has to be a dict of replacements; otherwise the first two arguments are one
  // symbol and its value.
  if (args.size() == 1) {
    if (!args[0].is(Kind::Dict)) return type_error("subs() arguments");
    OB_TRY(pairs, subs_pairs_from_args(args[0].as_dict()));
  } else {
    OB_TRY(std::string name, arg_symbol_name(args[0]));
    OB_TRY(Expr value, value_to_expr(args[1]));
    pairs.push_back({std::move(name), std::move(value)});
  }
  return make_expr_value(sym_subs(e, pairs));
}

PyResult expand(const Expr& e) {
  WorkBudget work;
  OB_TRY(Expr expanded, expr_expand(e, work));
  return make_expr_value(std::move(expanded));
}

// The result is a pair of the leading number, as an expression, and a list of (factor,
// multiplicity) tuples in the order of the list given.
PyValue sqf_list_to_value(const SqfList& list) {
  ValueList factors;
  factors.reserve(list.factors.size());
  for (const auto& [factor, multiplicity] : list.factors) {
    factors.push_back(rt::make_tuple({poly_to_value(factor), PyValue::from_int(multiplicity)}));
  }
  return rt::make_tuple({make_expr_value(Expr::number(list.leading)), rt::make_list(std::move(factors))});
}

PyResult degree(const Poly& p) {
  // The coefficients are in one of two lists, and the degree is the length of that list less one:
  // three coefficients give 2. The zero polynomial has none; it gets minus infinity as a float,
  // which also keeps the unsigned n - 1 from wrapping round.
  const std::size_t n = p.has_expr_coeffs() ? p.expr_coeffs->size() : p.coeffs.size();
  if (n == 0) return PyValue::from_float(-std::numeric_limits<double>::infinity());
  return PyValue::from_int(static_cast<std::int64_t>(n - 1));
}

PyResult evaluate_at(const Poly& p, const ValueList& args) {
  if (args.empty()) return eval_needs_point_error();
  const PyValue& x = args[0];
  // A point that reads as an exact number gives an exact result. Floats, and values without such a
  // reading, take the floating-point path below.
  if (!x.is(Kind::Float)) {
    auto exact = value_to_exact_expr(x);
    if (exact && exact->is_number()) {
      return make_expr_value(Expr::number(poly_eval_rational(p.coeffs, exact->number_value())));
    }
  }
  OB_TRY(double point, rt::value_to_float(x));
  double acc = 0.0;
  // Horner's rule from the highest coefficient down; the index is tested before it is decremented,
  // so the unsigned count ends after 0. Coefficients 1, 0, 2 at 3.0 give 2, then 6, then 19. An
  // empty list gives 0.0.
  for (std::size_t i = p.coeffs.size(); i-- > 0;)
    acc = acc * point + rt::rational_to_double_nearest(p.coeffs[i]);
  return PyValue::from_float(acc);
}

// Expects rational coefficients, which poly_method has checked before it calls this.
PyResult rational_poly_method(const Poly& p, std::string_view name, const ValueList& args) {
  if (name == "diff") return poly_to_value(poly_diff(p));
  if (name == "integrate") return poly_to_value(poly_integrate(p));
  if (name == "monic") return poly_to_value(poly_monic(p));
  if (name == "sqf_part") return poly_to_value(poly_sqf_part(p));
  if (name == "sqf_list") return sqf_list_to_value(poly_sqf_list(p));
  if (name == "eval") return evaluate_at(p, args);
  return PyError::unsupported("polynomial method ." + std::string(name));
}

}  // namespace

// Looks for the target node by node and never for part of a node's operand list: x + y is not
// found in a sum whose operands are x, y and z.
bool expr_has(const Expr& e, const Expr& target) {
  if (expr_eq(e, target)) return true;
  switch (e.kind()) {
    case ExprKind::Add:
    case ExprKind::Mul:
    case ExprKind::Pow:
    case ExprKind::Func:
      return std::any_of(e.operands().begin(), e.operands().end(),
                         [&](const Expr& m) { return expr_has(m, target); });
    default: return false;
  }
}

PyResult expr_method(const PyValue& receiver, std::string_view name, const ValueList& args) {
  const Expr& e = value_as_expr(receiver);
  if (name == "has") return has(e, args);
  if (name == "subs") return substitute(e, args);
  if (name == "diff") return derivative_of_values(with_receiver(receiver, args));
  if (name == "evalf") return numeric_value(receiver);
  if (name == "expand") return expand(e);
  if (name == "as_expr") return receiver;
  if (name == "integrate") return sym_integrate(e, args);
  return PyError::unsupported("expression method ." + std::string(name));
}

PyResult poly_method(const PyValue& receiver, std::string_view name, const ValueList& args) {
  const Poly& p = value_as_poly(receiver);
  if (name == "degree") return degree(p);
  if (name == "as_expr") return make_expr_value(poly_as_expr(p));
  // The two methods above come before this test because they accept both kinds of coefficients;
  // everything after it reads p.coeffs.
  if (p.has_expr_coeffs()) {
    return PyError::unsupported("method ." + std::string(name) +
                                " of a polynomial with irrational coefficients");
  }
  return rational_poly_method(p, name, args);
}

}  // namespace ob::sym

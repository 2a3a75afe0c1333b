/*
 * Computes a tree from its leaves upward in complex doubles: eval_expr chooses by node kind, and
 * the helpers call it back for their children. The first message from a child ends the evaluation
 * and becomes the result. Two shapes are recognised on the unevaluated tree, a power with exponent
 * 1/3 or -1/3 and the log of a power, because their special handling is impossible once the
 * children are plain numbers. Power nodes must have two children; this is not checked here.
 */
#include "expr_tree/expr_tree_eval.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "expr_tree/lambert_w.h"

namespace ob::tree {
namespace {

using Value = TreeOr<Complex>;

Value symbol_value(const std::string& name, const SymbolValues& values) {
  const auto found = values.find(name);
  if (found == values.end()) return "no value for " + name;
  return Complex{found->second, 0.0};
}

// x^(1/3) and x^(-1/3) of a real, non-negative base by the cube root, so 8^(1/3) is exactly 2.
Value cube_root_power(const ExprTree& power, const SymbolValues& values) {
  OB_TRY(const Complex base, eval_expr(power.children[0], values));
  // The caller has checked the exponent, so p is 1 or -1 over a denominator of 3.
  const double p = power.children[1].first;
  // Written as "not below zero" so that a NaN base also takes this path and yields NaN. Negative
  // and complex bases go to the general power.
  if (base.im == 0.0 && !(base.re < 0.0)) {
    const double root = std::cbrt(base.re);
    // A zero base with p = -1 gives 1/0, an infinity that flows on like other non-finite values.
    return Complex{p == 1.0 ? root : 1.0 / root, 0.0};
  }
  return tree_pow(base, Complex{p / 3.0, 0.0});
}

bool is_cube_root_exponent(const ExprTree& exponent) {
  // The comparison is on the stored numerator and denominator, so 2/6 or a decimal 0.333 takes the
  // general power.
  return exponent.kind == NodeKind::Ratio && exponent.second == 3.0 &&
         (exponent.first == 1.0 || exponent.first == -1.0);
}

Value power_value(const ExprTree& power, const SymbolValues& values) {
  if (is_cube_root_exponent(power.children[1])) return cube_root_power(power, values);
  OB_TRY(const Complex base, eval_expr(power.children[0], values));
  OB_TRY(const Complex exponent, eval_expr(power.children[1], values));
  return tree_pow(base, exponent);
}

// log of a power without forming the power: w log z for a real positive z and a real w, so
// log(10^400) is 400 log 10 although 10^400 overflows.
Value log_of_power(const ExprTree& power, const SymbolValues& values) {
  OB_TRY(const Complex z, eval_expr(power.children[0], values));
  OB_TRY(const Complex w, eval_expr(power.children[1], values));
  // For 10^400 this gives 400 * 2.302585, about 921.03. Any other base or exponent has to form the
  // power first.
  if (z.re > 0.0 && z.im == 0.0 && w.im == 0.0) return Complex{w.re * std::log(z.re), 0.0};
  return tree_log(tree_pow(z, w));
}

Value lambert_value(Complex z, bool lower) {
  // An imaginary part this small is treated as rounding and dropped. For a real part of 5 the
  // limit is 5e-12, so 1e-13 passes and 1e-11 is refused.
  if (std::fabs(z.im) > std::max(std::fabs(z.re), 1.0) * 1e-12)
    return std::string("LambertW of a complex number");
  OB_TRY(const double w, lambert_w(z.re, lower));
  return Complex{w, 0.0};
}

Value function_value(TreeFunc func, Complex z) {
  const double a = z.re;
  const double b = z.im;
  switch (func) {
    case TreeFunc::Sin: return tree_sin(z);
    case TreeFunc::Cos: return tree_cos(z);
    case TreeFunc::Tan: return tree_tan(z);
    case TreeFunc::Asin: return tree_asin(z);
    case TreeFunc::Acos: return tree_acos(z);
    case TreeFunc::Atan:
      if (b != 0.0) return std::string("complex atan");
      return Complex{std::atan(a), 0.0};
    case TreeFunc::Exp: return tree_exp(z);
    case TreeFunc::Expm1: {
      // For a tiny real argument e^a - 1 would lose everything: with a = 1e-20 it gives 0, while
      // expm1 gives 1e-20.
      if (b == 0.0) return Complex{std::expm1(a), 0.0};
      const Complex e = tree_exp(z);
      return Complex{e.re - 1.0, e.im};
    }
    case TreeFunc::Log: return tree_log(z);
    case TreeFunc::Log1p:
      // The real log1p keeps small arguments exact in the same way, but has no real value below
      // -1, so those arguments go through the complex logarithm.
      if (a > -1.0 && b == 0.0) return Complex{std::log1p(a), 0.0};
      return tree_log(Complex{1.0 + a, b});
    case TreeFunc::Abs: return Complex{magnitude(z), 0.0};
    // The hyperbolic functions use the real part only.
    case TreeFunc::Sinh: return Complex{std::sinh(a), 0.0};
    case TreeFunc::Cosh: return Complex{std::cosh(a), 0.0};
    case TreeFunc::Tanh: return Complex{std::tanh(a), 0.0};
    case TreeFunc::LambertW: return lambert_value(z, false);
    case TreeFunc::LambertWLower: return lambert_value(z, true);
  }
  return std::string("unsupported function");
}

Value call_value(const ExprTree& call, const SymbolValues& values) {
  if (call.children.empty()) return std::string(kCallWithoutArguments);
  const ExprTree& argument = call.children[0];
  // This test must come before the argument is evaluated; afterwards the power could already have
  // overflowed.
  if (call.func == TreeFunc::Log && argument.kind == NodeKind::Power) return log_of_power(argument, values);
  OB_TRY(const Complex z, eval_expr(argument, values));
  return function_value(call.func, z);
}

}  // namespace

TreeOr<Complex> eval_expr(const ExprTree& tree, const SymbolValues& values) {
  switch (tree.kind) {
    case NodeKind::Num: return Complex{tree.first, 0.0};
    // A zero denominator is no error: it gives an infinity or NaN.
    case NodeKind::Ratio: return Complex{tree.first / tree.second, 0.0};
    case NodeKind::Complex: return Complex{tree.first, tree.second};
    case NodeKind::Sym: return symbol_value(tree.name, values);
    case NodeKind::Sum: {
      Complex sum{0.0, 0.0};
      for (const ExprTree& term : tree.children) {
        OB_TRY(const Complex v, eval_expr(term, values));
        sum = Complex{sum.re + v.re, sum.im + v.im};
      }
      return sum;
    }
    case NodeKind::Product: {
      Complex product{1.0, 0.0};
      for (const ExprTree& factor : tree.children) {
        OB_TRY(const Complex v, eval_expr(factor, values));
        product = tree_mul(product, v);
      }
      return product;
    }
    case NodeKind::Power: return power_value(tree, values);
    case NodeKind::Call: return call_value(tree, values);
  }
  // Reached only when the kind holds a value outside the enumeration.
  return std::string("unknown expression node");
}

}  // namespace ob::tree

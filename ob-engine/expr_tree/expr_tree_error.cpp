/*
 * Computes a node's value together with an estimate of its absolute rounding error. Leaves get one
 * relative epsilon; sums, products and powers combine the bounds of their children; calls carry
 * the argument's bound through the slope of the function. The recursion runs through
 * eval_expr_with_error, while leaves and calls take their value from eval_expr. An infinite bound
 * is a valid result meaning that nothing is known about the accuracy, so callers must test the
 * bound as well as the success.
 */
#include "expr_tree/expr_tree_error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace ob::tree {
namespace {

using Bounded = TreeOr<BoundedValue>;

constexpr double kEps = 2.220446049250313e-16;           // 2^-52
constexpr double kCallRounding = 4.440892098500626e-16;  // 2^-51
// Lower limit for divisors in carried_bound, so that a slope with a zero denominator gives a huge
// bound instead of a division by zero.
constexpr double kSmallestNormal = 2.2250738585072014e-308;
constexpr double kTwoE = 5.43656365691809;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

BoundedValue rounded(Complex v) {
  return {v, magnitude(v) * kEps};
}

Bounded sum_bound(const ExprTree& sum, const SymbolValues& values) {
  Complex total{0.0, 0.0};
  double bounds = 0.0;
  double magnitudes = 0.0;
  for (const ExprTree& term : sum.children) {
    OB_TRY(const BoundedValue t, eval_expr_with_error(term, values));
    total = Complex{total.re + t.value.re, total.im + t.value.im};
    bounds += t.bound;
    magnitudes += magnitude(t.value);
  }
  // The rounding share is scaled by the sizes of the terms, not by the total, so cancellation
  // stays visible. For 1e16 + 1 - 1e16 the computed sum is 0, but the terms' bounds give about 4.4
  // and this share another 4.4.
  return BoundedValue{total, bounds + kEps * magnitudes};
}

Bounded product_bound(const ExprTree& product, const SymbolValues& values) {
  if (product.children.empty()) return BoundedValue{Complex{1.0, 0.0}, kEps};
  std::vector<BoundedValue> factors;
  factors.reserve(product.children.size());
  Complex total{1.0, 0.0};
  for (const ExprTree& factor : product.children) {
    OB_TRY(const BoundedValue f, eval_expr_with_error(factor, values));
    total = tree_mul(total, f.value);
    factors.push_back(f);
  }
  double relative = kEps;
  double absolute = 0.0;  // from the zero factors, whose relative error means nothing
  for (std::size_t k = 0; k < factors.size(); ++k) {
    const double size = magnitude(factors[k].value);
    if (size > 0.0) {
      // Relative errors of the factors add up in a product; they are turned back into an absolute
      // error at the end.
      relative += factors[k].bound / size;
      continue;
    }
    // A zero factor can be wrong by its own bound, which the other factors scale: 0 with bound 0.1
    // times 5 adds 0.5. The relative share cannot show this, because the total is 0.
    double others = factors[k].bound;
    for (std::size_t j = 0; j < factors.size(); ++j)
      if (j != k) others *= magnitude(factors[j].value);
    absolute += others;
  }
  return BoundedValue{total, magnitude(total) * relative + absolute};
}

Bounded power_bound(const ExprTree& power, const SymbolValues& values) {
  OB_TRY(const BoundedValue base, eval_expr_with_error(power.children[0], values));
  OB_TRY(const BoundedValue exponent, eval_expr_with_error(power.children[1], values));
  const Complex v = tree_pow(base.value, exponent.value);
  const double z = magnitude(base.value);
  // The base cannot be told from zero here, and a negative power of a number near zero can be
  // arbitrarily large, so no finite bound holds.
  if (exponent.value.re < 0.0 && z <= base.bound) return BoundedValue{v, kInfinity};
  const double size = magnitude(v);
  double bound = size * kEps;
  // The relative error of z^w is the exponent's error times |log z| plus |w| times the base's
  // relative error. Base 10 with bound 0.01 and an exact exponent 2 gives 100 * 0.01 * 2 / 10 =
  // 0.2. A zero base has no logarithm, so its bound itself is raised to the exponent.
  if (z > 0.0)
    bound += size * (exponent.bound * std::fabs(std::log(z)) + base.bound * magnitude(exponent.value) / z);
  else if (base.bound > 0.0)
    bound += std::pow(base.bound, std::max(exponent.value.re, 0.0));
  return BoundedValue{v, bound};
}

// The argument's error d carried through the function: m is the argument, v the result.
double carried_bound(TreeFunc func, Complex m, double d, Complex v) {
  switch (func) {
    // The slope of tan is 1 + tan^2, taken from the result already at hand.
    case TreeFunc::Tan: return d * (magnitude(v) * magnitude(v) + 1.0);
    case TreeFunc::Asin:
    case TreeFunc::Acos: {
      // The slope 1/sqrt(1 - x^2) grows without limit at x = 1 and -1, where the result really
      // moves by about sqrt(2d). The smaller estimate is used: at x = 1 with d = 2e-16 that is
      // 2e-8 instead of about 9e291.
      const double r = d / std::max(std::sqrt(std::fabs(1.0 - m.re * m.re)), kSmallestNormal);
      const double root = std::sqrt(2.0 * d);
      return std::isnan(root) ? r : std::min(r, root);
    }
    case TreeFunc::Atan: return d / (m.re * m.re + 1.0);
    case TreeFunc::Exp: return d * magnitude(v);
    case TreeFunc::Expm1: {
      // The slope of expm1 is e^x, which is also v + 1; the larger of the two estimates is taken.
      const double grown = std::exp(m.re);
      return d * (std::isnan(grown) ? magnitude(v) + 1.0 : std::max(magnitude(v) + 1.0, grown));
    }
    // A logarithm turns the relative error of its argument into an absolute error of the result.
    case TreeFunc::Log: return d / magnitude(m);
    case TreeFunc::Log1p: return d / std::max(std::fabs(m.re + 1.0), kSmallestNormal);
    case TreeFunc::Sinh:
    case TreeFunc::Cosh: return d * std::cosh(m.re);
    case TreeFunc::LambertW:
    case TreeFunc::LambertWLower: {
      const double w = v.re;
      // The slope of W is 1 / ((w + 1) e^w), which has no limit at the branch point w = -1. Close
      // to it the result moves by about sqrt(2e d), so the smaller estimate is used, as for asin.
      const double r = d / std::max(std::fabs((w + 1.0) * std::exp(w)), kSmallestNormal);
      const double root = std::sqrt(kTwoE * d);
      return std::isnan(root) ? r : std::min(r, root);
    }
    // For real arguments these slopes never exceed 1 in size, so the argument's error is not
    // enlarged.
    case TreeFunc::Sin:
    case TreeFunc::Cos:
    case TreeFunc::Abs:
    case TreeFunc::Tanh: return d;
  }
  return kInfinity;
}

Bounded call_bound(const ExprTree& call, const SymbolValues& values) {
  if (call.children.empty()) return std::string(kCallWithoutArguments);
  OB_TRY(const BoundedValue argument, eval_expr_with_error(call.children[0], values));
  // The value comes from evaluating the whole call, not from argument.value, so it matches
  // eval_expr also where that treats the log of a power specially.
  OB_TRY(const Complex v, eval_expr(call, values));
  const double carried = carried_bound(call.func, argument.value, argument.bound, v);
  return BoundedValue{v, carried + magnitude(v) * kCallRounding};
}

}  // namespace

TreeOr<BoundedValue> eval_expr_with_error(const ExprTree& tree, const SymbolValues& values) {
  switch (tree.kind) {
    case NodeKind::Num:
    case NodeKind::Ratio:
    case NodeKind::Complex:
    case NodeKind::Sym: {
      OB_TRY(const Complex v, eval_expr(tree, values));
      return rounded(v);
    }
    case NodeKind::Sum: return sum_bound(tree, values);
    case NodeKind::Product: return product_bound(tree, values);
    case NodeKind::Power: return power_bound(tree, values);
    case NodeKind::Call: return call_bound(tree, values);
  }
  return std::string("unknown expression node");
}

std::optional<RealSum> eval_terms_at(const std::vector<ExprTree>& terms, const SymbolValues& values,
                                     std::string_view symbol, double x) {
  SymbolValues trial = values;
  // A value already present for the symbol is replaced, so x wins over the caller's entry.
  trial.insert_or_assign(std::string(symbol), x);
  RealSum total;
  for (const ExprTree& term : terms) {
    const TreeOr<BoundedValue> t = eval_expr_with_error(term, trial);
    // Only the value is tested: a term with an infinite bound still counts and makes the total
    // bound infinite. An empty list gives 0 with bound 0.
    if (!t.ok() || !std::isfinite(t.value().value.re) || t.value().value.im != 0.0) return std::nullopt;
    total.sum += t.value().value.re;
    total.bound += t.value().bound;
  }
  return total;
}

}  // namespace ob::tree

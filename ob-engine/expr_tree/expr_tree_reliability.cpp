/*
 * Judges whether rounding leaves a tree's value meaningful, and finds its size and sign even where
 * the value itself overflows. Sizes are decimal logarithms: products add them, powers multiply
 * them and exp divides its argument by ln 10, so exp(1000) has size 434.3 although it is infinite
 * as a double. expr_is_reliable combines these sizes with the bounds from eval_expr_with_error,
 * and expr_sign uses them to find the term that decides a sum. An empty optional means that no
 * answer could be found, and it is passed up.
 */
#include "expr_tree/expr_tree_reliability.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "expr_tree/expr_tree_error.h"

namespace ob::tree {
namespace {

constexpr double kLn10 = 2.302585092994046;
// A dominant term must exceed every other by more than this many decades.
constexpr double kDominanceDecades = 17.0;

bool is_exp_call(const ExprTree& tree) {
  return tree.kind == NodeKind::Call && tree.func == TreeFunc::Exp;
}

// A finite real value of the tree, or nothing.
std::optional<double> finite_real(const ExprTree& tree, const SymbolValues& values) {
  const TreeOr<Complex> v = eval_expr(tree, values);
  if (!v.ok() || v.value().im != 0.0 || !std::isfinite(v.value().re)) return std::nullopt;
  return v.value().re;
}

// Size of a sum that could not be measured directly, taken from one term that outweighs the rest.
// A single term without a size makes the sum unknown, since that term might be the largest.
std::optional<double> dominant_term_magnitude(const ExprTree& sum, const SymbolValues& values) {
  if (sum.children.empty()) return std::nullopt;
  std::vector<double> logs;
  logs.reserve(sum.children.size());
  for (const ExprTree& term : sum.children) {
    const std::optional<double> l = expr_is_well_conditioned(term, values);
    if (!l) return std::nullopt;
    logs.push_back(*l);
  }
  double largest = -std::numeric_limits<double>::infinity();
  for (double l : logs)
    if (l > largest) largest = l;
  // This is the largest size strictly below the maximum, so terms tied for the maximum do not show
  // here; the count in the test below catches them.
  double next = -std::numeric_limits<double>::infinity();
  for (double l : logs)
    if (l < largest && l > next) next = l;
  // Two equally large terms could cancel, so the maximum must occur once. Sizes 434 and 400 differ
  // by 34 and give 434; 434 and 420 differ by only 14 and give nothing. A sum of one term passes,
  // as its gap is infinite.
  if (std::count(logs.begin(), logs.end(), largest) == 1 && largest - next > kDominanceDecades)
    return largest;
  return std::nullopt;
}

std::optional<double> power_magnitude(const ExprTree& power, const SymbolValues& values) {
  const std::optional<double> exponent = finite_real(power.children[1], values);
  if (!exponent) return std::nullopt;
  const std::optional<double> base = expr_is_well_conditioned(power.children[0], values);
  if (!base) return std::nullopt;
  // log10 |b^x| is x * log10 |b|, so 10^400 gets size 400 without being formed. A zero base has no
  // size and gives nothing.
  return *exponent * *base;
}

bool power_is_reliable(const ExprTree& power, const SymbolValues& values) {
  const TreeOr<BoundedValue> exponent = eval_expr_with_error(power.children[1], values);
  if (!exponent.ok() || exponent.value().value.im != 0.0 || !std::isfinite(exponent.value().value.re))
    return false;
  const double x = exponent.value().value.re;
  // An error ew in the exponent shifts the result's decimal exponent by ew * |l|. For 10^400, x =
  // 400 and l = 1, so the allowance is max(4e-7, 0.5) = 0.5; the relative share 1e-9 takes over
  // once |x * l| passes 5e8.
  const double ew = exponent.value().bound;
  // A base without a size counts as 0 here, which makes the final comparison pass, so its
  // reliability check on the next line decides.
  const double l = expr_is_well_conditioned(power.children[0], values).value_or(0.0);
  if (!expr_is_reliable(power.children[0], values) || !std::isfinite(ew)) return false;
  // The exponent's error may move the result's decimal exponent by half a decade at most.
  return std::max(std::fabs(x * l) * 1e-9, 0.5) >= ew * std::fabs(l);
}

bool exp_is_reliable(const ExprTree& call, const SymbolValues& values) {
  if (call.children.empty()) return false;
  const TreeOr<BoundedValue> argument = eval_expr_with_error(call.children[0], values);
  if (!argument.ok()) return false;
  const BoundedValue& m = argument.value();
  if (!std::isfinite(m.value.re) || !std::isfinite(m.bound) || m.value.im != 0.0) return false;
  // The same allowance as for a power, with the decimal exponent of exp(m) being m / ln 10. For m
  // = 1000 that is 434.3, and the argument's bound may reach 0.5 * 2.3026, about 1.15.
  return std::max(std::fabs(m.value.re / kLn10) * 1e-9, 0.5) >= m.bound / kLn10;
}

std::optional<double> value_sign(const ExprTree& tree, const SymbolValues& values) {
  const std::optional<double> v = finite_real(tree, values);
  // A zero has no sign, so it gives nothing, just like a failed, complex or non-finite value.
  if (!v || *v == 0.0) return std::nullopt;
  return *v > 0.0 ? 1.0 : -1.0;
}

std::optional<double> sum_sign(const ExprTree& sum, const SymbolValues& values) {
  // The sum takes the sign of the term whose size equals its own. The exact comparison works
  // because a dominant term's size is returned unchanged and computed again the same way; if no
  // term matches, the sign stays unknown.
  const std::optional<double> m = expr_is_well_conditioned(sum, values);
  if (!m) return std::nullopt;
  for (const ExprTree& term : sum.children)
    if (expr_is_well_conditioned(term, values) == m) return expr_sign(term, values);
  return std::nullopt;
}

std::optional<double> power_sign(const ExprTree& power, const SymbolValues& values) {
  const std::optional<double> base = expr_sign(power.children[0], values);
  if (!base) return std::nullopt;
  // A positive base decides the sign alone, so the exponent is not evaluated and need not have a
  // value.
  if (*base > 0.0) return 1.0;
  const std::optional<double> x = finite_real(power.children[1], values);
  // A negative base has a real power only for a whole exponent, and its parity gives the sign: for
  // 3 and for -3 the remainder is not 0, so the result is -1.
  if (!x || std::trunc(*x) != *x) return std::nullopt;
  return std::fmod(*x, 2.0) == 0.0 ? 1.0 : -1.0;
}

}  // namespace

std::optional<double> expr_log10_magnitude(const ExprTree& tree, const SymbolValues& values) {
  const TreeOr<Complex> v = eval_expr(tree, values);
  if (!v.ok() || !std::isfinite(v.value().re) || !std::isfinite(v.value().im)) return std::nullopt;
  const double size = magnitude(v.value());
  // Zero has no logarithm; the negated form turns away a NaN size as well.
  if (!(size > 0.0)) return std::nullopt;
  return std::log10(size);
}

bool expr_error_is_small(const ExprTree& tree, const SymbolValues& values) {
  const TreeOr<BoundedValue> v = eval_expr_with_error(tree, values);
  if (!v.ok()) return false;
  const Complex value = v.value().value;
  const double bound = v.value().bound;
  if (!std::isfinite(value.re) || !std::isfinite(value.im) || !std::isfinite(bound)) return false;
  const double size = magnitude(value);
  // The error may reach half the value. A value of 0 passes only with a bound of exactly 0, so a
  // written 0 passes while a sum that cancelled to 0 with a positive bound does not.
  return bound <= size / 2.0 || (size == 0.0 && bound == 0.0);
}

// Despite the name, the result is the decimal logarithm of the value's size. Callers must test
// whether it is present, not whether it is nonzero: a tree with value 1 has size 0.
std::optional<double> expr_is_well_conditioned(const ExprTree& tree, const SymbolValues& values) {
  switch (tree.kind) {
    case NodeKind::Sum:
      // The directly computed sum is preferred; the dominant term is the fallback when the sum is
      // zero or not finite.
      if (const std::optional<double> whole = expr_log10_magnitude(tree, values)) return whole;
      return dominant_term_magnitude(tree, values);
    case NodeKind::Product: {
      double total = 0.0;
      for (const ExprTree& factor : tree.children) {
        const std::optional<double> l = expr_is_well_conditioned(factor, values);
        if (!l) return std::nullopt;
        // Adding logarithms keeps products measurable whose value would overflow or underflow. An
        // empty product keeps 0, the size of 1.
        total += *l;
      }
      return total;
    }
    case NodeKind::Power: return power_magnitude(tree, values);
    case NodeKind::Call:
      if (is_exp_call(tree)) {
        if (tree.children.empty()) return std::nullopt;
        // Only the argument has to be a finite real number; the exponential itself is never formed
        // here.
        const std::optional<double> a = finite_real(tree.children[0], values);
        if (!a) return std::nullopt;
        return *a / kLn10;
      }
      return expr_log10_magnitude(tree, values);
    default: return expr_log10_magnitude(tree, values);
  }
}

bool expr_is_reliable(const ExprTree& tree, const SymbolValues& values) {
  switch (tree.kind) {
    case NodeKind::Sum:
      if (expr_error_is_small(tree, values)) return true;
      // The sum's own bound was too large or not finite. It can still pass if its size is known
      // and its terms are reliable one by one.
      if (!expr_is_well_conditioned(tree, values)) return false;
      return std::all_of(tree.children.begin(), tree.children.end(),
                         [&](const ExprTree& term) { return expr_is_reliable(term, values); });
    case NodeKind::Product:
      // Multiplication cannot cancel digits as a sum can, so the factors are judged separately and
      // the product may overflow.
      return std::all_of(tree.children.begin(), tree.children.end(),
                         [&](const ExprTree& factor) { return expr_is_reliable(factor, values); });
    case NodeKind::Power: return power_is_reliable(tree, values);
    case NodeKind::Call:
      if (is_exp_call(tree)) return exp_is_reliable(tree, values);
      return expr_error_is_small(tree, values);
    default: return expr_error_is_small(tree, values);
  }
}

std::optional<double> expr_sign(const ExprTree& tree, const SymbolValues& values) {
  switch (tree.kind) {
    // Multiplying the signs of the factors avoids forming the product, so overflow and underflow
    // do not matter. One factor without a sign, such as a zero, leaves the whole unknown.
    case NodeKind::Product: {
      double sign = 1.0;
      for (const ExprTree& factor : tree.children) {
        const std::optional<double> s = expr_sign(factor, values);
        if (!s) return std::nullopt;
        sign *= *s;
      }
      return sign;
    }
    case NodeKind::Power: return power_sign(tree, values);
    case NodeKind::Sum:
      if (const std::optional<double> s = value_sign(tree, values)) return s;
      return sum_sign(tree, values);
    default:
      // A real exponential is positive, so the argument is not evaluated and exp(1000) still has a
      // sign.
      if (is_exp_call(tree)) return 1.0;
      return value_sign(tree, values);
  }
}

// Searches the whole tree, including call arguments and exponents, and stops at the first match.
bool expr_has_log1p(const ExprTree& tree) {
  if (tree.kind == NodeKind::Call && tree.func == TreeFunc::Log1p) return true;
  return std::any_of(tree.children.begin(), tree.children.end(),
                     [](const ExprTree& child) { return expr_has_log1p(child); });
}

}  // namespace ob::tree

/*
 * Walks a parsed formula tree and builds the matching symbolic expression, or returns the message
 * that refuses the formula. formula_to_sym picks a converter by the node's form, and the sign,
 * operator and call converters go back through it for their operands before they build anything. A
 * refusal inside an operand is handed up unchanged, so the user sees the one met first. Powers are
 * measured before they are built, because building one may compute a huge exact number. The
 * formula's text travels along only to be quoted in messages.
 */
#include "formula/formula_conversion.h"

#include <gmp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/text_forms.h"
#include "symbolic/canonical.h"
#include "symbolic/evaluate.h"
#include "symbolic/free_symbols.h"
#include "symbolic/functions.h"
#include "symbolic/powers.h"
#include "text/utf8.h"

namespace ob::formula {
namespace {

using sym::Expr;
using sym::ExprKind;
using sym::FuncKind;

using Converted = base::Expected<Expr, std::string>;

// Compared with a strict ">", so x**64 and x**-64 pass and x**65 is refused.
constexpr double kMaxExponentMagnitude = 64;
// The largest exact number, in bits, that a power in a formula may make. A formula has no use
// for more, and it keeps the exact roots' trial division (one pass over the number for each
// small divisor) far below a second even for the most roots 300 characters can hold.
constexpr double kMaxFormulaPowerBits = 8192;

// The order here is also the order in which symbol_list() names them to the user. "pi" and "e" are
// absent because name() turns them into constants.
constexpr std::array<std::string_view, 4> kSymbolNames = {"x", "y", "z", "t"};

// The function names a formula may call, and what each builds (sqrt is the power 1/2).
struct FormulaFunction {
  std::string_view name;
  // Empty only for sqrt, which call() builds with sym_sqrt instead of make_func.
  std::optional<FuncKind> kind;
};
// Aliases share a kind, so ln(x) and log(x) give the same expression. Keep the size equal to the
// number of rows: a larger one would add entries with an empty name and no kind.
constexpr std::array<FormulaFunction, 19> kFormulaFunctions = {{
    {"sin", FuncKind::Sin},     {"cos", FuncKind::Cos},     {"tan", FuncKind::Tan},
    {"sec", FuncKind::Sec},     {"csc", FuncKind::Csc},     {"cot", FuncKind::Cot},
    {"asin", FuncKind::Asin},   {"acos", FuncKind::Acos},   {"atan", FuncKind::Atan},
    {"arcsin", FuncKind::Asin}, {"arccos", FuncKind::Acos}, {"arctan", FuncKind::Atan},
    {"sinh", FuncKind::Sinh},   {"cosh", FuncKind::Cosh},   {"tanh", FuncKind::Tanh},
    {"exp", FuncKind::Exp},     {"log", FuncKind::Log},     {"ln", FuncKind::Log},
    {"sqrt", std::nullopt},
}};

std::string unsupported_syntax(std::string_view text) {
  return "unsupported syntax in " + rt::str_repr(ob::text::echo(text));
}

std::string symbol_list() {
  std::string list;
  for (std::string_view name : kSymbolNames) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

// log2 of |n|, also for integers beyond the double range: GMP splits n into a mantissa in [0.5, 1)
// and a power of two. For 8 that is 0.5 and 4, giving 4 - 1 = 3. Zero is answered first, since its
// logarithm would be minus infinity.
double log2_magnitude(const rt::BigInt& n) {
  if (n == 0) return 0;
  long exponent = 0;
  const double mantissa = mpz_get_d_2exp(&exponent, n.get_mpz_t());
  return static_cast<double>(exponent) + std::log2(std::fabs(mantissa));
}

// The bits of the largest exact number that make_pow(base, c) computes with, for |c| = m: a
// number raised, the coefficient of a product raised factor by factor, the base of a power
// whose exponents multiply. A root costs as much as its radicand, hence m of at least 1.
double raised_bits(const Expr& base, double m) {
  switch (base.kind()) {
    case ExprKind::Number: {
      const rt::Rational& q = base.number_value();
      // The larger of numerator and denominator decides: (3/2)**10 counts log2(3) * 10, about 15.8
      // bits. With the exponent 1/2 the factor stays 1, so the radicand counts in full.
      return std::max(log2_magnitude(q.get_num()), log2_magnitude(q.get_den())) * std::max(m, 1.0);
    }
    case ExprKind::Mul: {
      double most = 0;
      // The maximum and not the sum, as the factors are raised one at a time.
      for (const Expr& factor : base.operands()) most = std::max(most, raised_bits(factor, m));
      return most;
    }
    case ExprKind::Pow:
      if (!base.exponent().is_number()) return 0;
      // For 2**(1/3) raised to 60, m becomes 20 and the estimate is 20 bits.
      return raised_bits(base.base(),
                         m * std::fabs(rt::rational_to_double_nearest(base.exponent().number_value())));
    default: return 0;
  }
}

Converted power(Expr base, Expr exponent) {
  // Nothing comes back for an exponent with symbols, so x**y skips this limit; an infinite
  // magnitude exceeds it and is refused.
  const std::optional<double> magnitude = exponent_magnitude(exponent);
  if (magnitude && *magnitude > kMaxExponentMagnitude)
    return std::string("exponents are limited to 64 in size");
  if (exponent.is_number()) {
    const double m = std::fabs(rt::rational_to_double_nearest(exponent.number_value()));
    // Must come before make_pow, which would do the work being limited. (2**64)**64 needs 4096
    // bits and passes; raising that to 64 again would need 262144 and is refused.
    if (raised_bits(base, m) > kMaxFormulaPowerBits) return std::string("the expression is too complex");
  }
  return sym::make_pow(std::move(base), std::move(exponent));
}

Converted number(const FormulaFloat& literal, std::string_view text) {
  // A literal such as 1e999 arrives here as infinity, which no fraction can hold.
  if (!std::isfinite(literal.value)) return unsupported_syntax(text);
  // Going through the printed digits makes 0.1 the fraction 1/10 and not the long binary fraction
  // the double really stores.
  rt::Result<rt::Rational> exact = rt::fraction_from_text(rt::float_repr(literal.value));
  if (!exact.ok()) return unsupported_syntax(text);
  return Expr::number(std::move(exact).value());
}

Converted name(const FormulaName& node) {
  if (node.text == "pi") return Expr::pi();
  if (node.text == "e") return Expr::e();
  if (std::find(kSymbolNames.begin(), kSymbolNames.end(), node.text) != kSymbolNames.end()) {
    return Expr::symbol(node.text);
  }
  return "unknown name " + rt::str_repr(ob::text::echo(node.text)) + " (this capability uses " +
         symbol_list() + ")";
}

Converted binary(const FormulaBinOp& node, std::string_view text) {
  OB_TRY(Expr left, formula_to_sym(*node.left, text));
  OB_TRY(Expr right, formula_to_sym(*node.right, text));
  switch (node.op) {
    case '+': return sym::expr_add2(std::move(left), std::move(right));
    case '-': return sym::expr_sub2(std::move(left), std::move(right));
    case '*': return sym::make_mul_pair(std::move(left), std::move(right));
    case '/':
      // Tested on the converted divisor, so one that the constructors have reduced to zero is
      // refused like a written 0.
      if (right.is_zero()) return std::string("division by zero in the expression");
      return sym::sym_div(std::move(left), std::move(right));
    // The parser's only other operator is '^', its mark for "**".
    default: return power(std::move(left), std::move(right));
  }
}

Converted call(const FormulaCall& node, std::string_view text) {
  const auto* function = std::find_if(kFormulaFunctions.begin(), kFormulaFunctions.end(),
                                      [&](const FormulaFunction& f) { return f.name == node.name; });
  // Checked before the argument is converted. A nonzero keyword_size means at least one keyword
  // argument, so sin(x, y), sin() and sin(x=1) are refused here, as is a name outside the table.
  if (function == kFormulaFunctions.end() || node.args.size() != 1 || node.keyword_size != 0) {
    return unsupported_syntax(text);
  }
  OB_TRY(Expr argument, formula_to_sym(node.args.front(), text));
  if (!function->kind) return sym::sym_sqrt(std::move(argument));
  return sym::make_func(*function->kind, std::move(argument));
}

}  // namespace

Converted formula_to_sym(const FormulaNode& node, std::string_view text) {
  // One overload for each form of a node: std::visit does not compile when a form has none that
  // accepts it.
  struct Converter {
    std::string_view text;
    Converted operator()(const FormulaInt& n) const { return Expr::number(rt::Rational(n.value)); }
    Converted operator()(const FormulaFloat& n) const { return number(n, text); }
    Converted operator()(const FormulaOtherLiteral&) const { return unsupported_syntax(text); }
    Converted operator()(const FormulaName& n) const { return name(n); }
    Converted operator()(const FormulaBinOp& n) const { return binary(n, text); }
    Converted operator()(const FormulaUnaryOp& n) const {
      OB_TRY(Expr operand, formula_to_sym(*n.operand, text));
      // The other sign is "+", which leaves the operand as it is.
      if (n.op == '-') return sym::sym_neg(std::move(operand));
      return operand;
    }
    Converted operator()(const FormulaCall& n) const { return call(n, text); }
    Converted operator()(const FormulaUnsupported&) const { return unsupported_syntax(text); }
  };
  return std::visit(Converter{text}, node.form);
}

// Searches depth first and stops at the first hit; kinds without a case here count as defined.
bool expr_has_undefined(const Expr& e) {
  switch (e.kind()) {
    case ExprKind::ComplexInfinity:
    case ExprKind::NaN: return true;
    case ExprKind::Add:
    case ExprKind::Mul: return std::any_of(e.operands().begin(), e.operands().end(), expr_has_undefined);
    case ExprKind::Pow: return expr_has_undefined(e.base()) || expr_has_undefined(e.exponent());
    case ExprKind::Func: return expr_has_undefined(e.argument());
    default: return false;
  }
}

std::optional<double> exponent_magnitude(const Expr& e) {
  if (!is_constant(e)) return std::nullopt;
  // The numeric evaluation keeps infinite results: an exponent beyond the double range is
  // beyond the limit too.
  sym::EvalResult<double> value = sym::expr_eval_numeric(e, sym::no_symbol_lookup);
  // power() takes this empty result as "no limit applies", not as a refusal.
  if (!value.ok()) return std::nullopt;
  return std::fabs(value.value());
}

}  // namespace ob::formula

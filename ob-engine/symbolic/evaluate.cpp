/*
 * An expression is reduced to a double by a recursive walk with two sets of rules, chosen by one
 * flag. Both entry points run the same Evaluator, in which eval wraps eval_unchecked at every
 * node. In float mode it refuses non-finite values there, so an overflow deep in the tree is
 * caught where it arises. Errors travel up through OB_TRY, so the first operand to fail decides
 * which error the caller sees.
 */
#include "symbolic/evaluate.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/convert.h"
#include "symbolic/powers.h"

namespace ob::sym {
namespace {

using Value = EvalResult<double>;

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

// The two evaluators share their walk; `numeric` selects the rules of N and sign over those
// of the float conversion.
class Evaluator {
 public:
  Evaluator(const SymbolLookup& lookup, bool numeric) : lookup_(lookup), numeric_(numeric) {}

  Value eval(const Expr& e) {
    OB_TRY(double x, eval_unchecked(e));
    // For atan(exp(1000)) the float conversion stops at the infinite inner value, while the
    // numeric rules carry it on and get about 1.5708.
    if (!numeric_ && !std::isfinite(x) && !exempt_from_finiteness(e)) return FloatEvalError::Undefined;
    return x;
  }

 private:
  // The float conversion returns integer and square-root powers as the C library gives them.
  static bool exempt_from_finiteness(const Expr& e) {
    // The exemption covers the power node alone. pi**1000 overflows and is returned as infinity,
    // but pi**1000 + 1 is undefined because the enclosing sum is checked too.
    return e.is(ExprKind::Pow) && e.exponent().is_number() &&
           (e.exponent().is_integer() || e.exponent().number_value() == rational_from_ints(1, 2));
  }

  Value eval_unchecked(const Expr& e) {
    switch (e.kind()) {
      case ExprKind::Number: return rt::rational_to_double_nearest(e.number_value());
      case ExprKind::Pi: return kPi;
      case ExprKind::E: return kE;
      case ExprKind::Symbol: {
        auto value = lookup_(e.symbol_name());
        if (!value) return FloatEvalError::Undefined;
        return *value;
      }
      case ExprKind::Add: {
        // Terms are added in member order, so the rounding of the result depends on the canonical
        // order.
        double sum = 0.0;
        for (const Expr& t : e.operands()) {
          OB_TRY(double x, eval(t));
          sum += x;
        }
        return sum;
      }
      case ExprKind::Mul: {
        double product = 1.0;
        for (const Expr& f : e.operands()) {
          OB_TRY(double x, eval(f));
          product *= x;
        }
        return product;
      }
      case ExprKind::Pow: return power(e.base(), e.exponent());
      case ExprKind::Func: return function(e.func(), e.argument());
      case ExprKind::ComplexInfinity:
      case ExprKind::NaN: break;
    }
    return FloatEvalError::Undefined;
  }

  // An integer exponent as 32 bits: the float conversion refuses one beyond, N saturates.
  std::optional<int> integer_exponent(const Rational& q) const {
    const BigInt& n = q.get_num();
    // 2147483648 is one too large for an int: the numeric rules go on with 2147483647, the float
    // conversion gives up.
    if (n.fits_sint_p()) return static_cast<int>(n.get_si());
    if (!numeric_) return std::nullopt;
    return sgn(n) > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  }

  Value power(const Expr& b, const Expr& c) {
    OB_TRY(double base, eval(b));
    if (c.is_integer()) {
      auto n = integer_exponent(c.number_value());
      if (!n) return FloatEvalError::Undefined;
      // std::pow would return an infinity for this pole, and both modes want an error instead.
      if (base == 0.0 && *n < 0) return FloatEvalError::Undefined;
      return std::pow(base, static_cast<double>(*n));
    }
    // The exact rational is compared, not its double, so only a literal 1/2 takes the square root
    // path.
    if (c.is_number() && c.number_value() == rational_from_ints(1, 2)) {
      if (base < 0.0) return FloatEvalError::NotReal;
      return std::sqrt(base);
    }
    // What remains is a fraction or a non-numeric exponent, whose value may still turn out whole.
    OB_TRY(double m, eval(c));
    if (base == 0.0 && m < 0.0) return FloatEvalError::Undefined;
    const bool whole = m == std::trunc(m);
    // (-8)**(1/3) is reported as not real, although -8 has a real cube root. An infinite exponent
    // counts as whole, and under the numeric rules a nan exponent is left for std::pow to handle.
    if (base < 0.0 && (numeric_ ? std::isfinite(m) && !whole : !whole)) return FloatEvalError::NotReal;
    return std::pow(base, m);
  }

  Value function(FuncKind kind, const Expr& a) {
    OB_TRY(double x, eval(a));
    switch (kind) {
      case FuncKind::Sin: return std::sin(x);
      case FuncKind::Cos: return std::cos(x);
      case FuncKind::Tan: return std::tan(x);
      case FuncKind::Atan: return std::atan(x);
      case FuncKind::Sinh: return std::sinh(x);
      case FuncKind::Cosh: return std::cosh(x);
      case FuncKind::Tanh: return std::tanh(x);
      case FuncKind::Exp: return std::exp(x);
      case FuncKind::Abs: return std::fabs(x);
      case FuncKind::Sec: return 1.0 / std::cos(x);
      case FuncKind::Csc:
      case FuncKind::Cot: {
        const double s = std::sin(x);
        // Without this test the float conversion divides by zero, and eval then refuses the
        // infinity, so both modes report undefined.
        if (numeric_ && s == 0.0) return FloatEvalError::Undefined;
        return kind == FuncKind::Csc ? 1.0 / s : std::cos(x) / s;
      }
      case FuncKind::Asin:
      case FuncKind::Acos:
        // A nan fails this comparison and passes through asin or acos as nan.
        if (std::fabs(x) > 1.0) return FloatEvalError::NotReal;
        return kind == FuncKind::Asin ? std::asin(x) : std::acos(x);
      case FuncKind::Log:
        if (x < 0.0) return FloatEvalError::NotReal;
        if (x == 0.0) {
          if (!numeric_) return FloatEvalError::Undefined;
          return -std::numeric_limits<double>::infinity();
        }
        return std::log(x);
    }
    return FloatEvalError::Undefined;
  }

  const SymbolLookup& lookup_;
  bool numeric_;
};

}  // namespace

std::optional<double> no_symbol_lookup(const std::string&) {
  return std::nullopt;
}

EvalResult<double> expr_eval_float(const Expr& e, const SymbolLookup& lookup) {
  return Evaluator(lookup, false).eval(e);
}

EvalResult<double> expr_eval_numeric(const Expr& e, const SymbolLookup& lookup) {
  return Evaluator(lookup, true).eval(e);
}

}  // namespace ob::sym

/*
 * Builds function nodes, replacing them by exact values or simpler forms where it can. make_func
 * deals with infinity and nan, then asks special_value, and makes a plain node only when that has
 * no answer. The symmetry step calls make_func again with the negated argument, so the two recurse
 * into each other; negate_if_negative chooses one sign of each pair, which ends the recursion.
 * Trigonometric values at multiples of pi all derive from exact_sin_pi.
 */
#include "symbolic/functions.h"

#include "symbolic/canonical.h"
#include "symbolic/powers.h"

namespace ob::sym {
namespace {

// Also true for Acos, Exp and Log, which are not odd; special_value never sends those kinds to
// by_symmetry, the one user of this answer.
bool is_odd(FuncKind kind) {
  return kind != FuncKind::Cos && kind != FuncKind::Sec && kind != FuncKind::Cosh && kind != FuncKind::Abs;
}

Expr half() {
  return Expr::number(rational_from_ints(1, 2));
}

// sqrt(n)/2.
Expr half_root(long n) {
  return make_mul({sym_sqrt(Expr::integer(n)), make_pow(Expr::integer(2), Expr::integer(-1))});
}

Expr pi_over(long n) {
  return sym_div(Expr::pi(), Expr::integer(n));
}

// u with a = u*pi: pi, a product [n, pi], or the number 0.
std::optional<Rational> pi_multiple(const Expr& a) {
  if (a.is(ExprKind::Pi)) return Rational(1);
  if (a.is_zero()) return Rational(0);
  // Relies on the number standing first in a product: 3*pi/4 is stored as [3/4, pi] and gives 3/4.
  if (a.is(ExprKind::Mul) && a.operands().size() == 2 && a.operands()[0].is_number() &&
      a.operands()[1].is(ExprKind::Pi))
    return a.operands()[0].number_value();
  return std::nullopt;
}

// sym_neg(make_func(kind, -a)) or make_func(kind, -a) by the function's parity, when a looks
// negative; nothing otherwise.
std::optional<Expr> by_symmetry(FuncKind kind, const Expr& a) {
  auto negated = negate_if_negative(a);
  if (!negated) return std::nullopt;
  Expr f = make_func(kind, std::move(*negated));
  return is_odd(kind) ? sym_neg(std::move(f)) : f;
}

Expr ratio_or_infinity(const Expr& numerator, const Expr& denominator) {
  // Poles are caught before dividing: tan(pi/2) has sine 1 and cosine 0 and becomes complex
  // infinity.
  if (denominator.is_zero()) return Expr::complex_infinity();
  return sym_div(numerator, denominator);
}

std::optional<Expr> trigonometric_value(FuncKind kind, const Expr& a) {
  auto u = pi_multiple(a);
  if (!u) return std::nullopt;
  auto s = exact_sin_pi(*u);
  // cos(t) is sin(t + pi/2), so one table serves both. For u = 1/3 the sine is sqrt(3)/2, and the
  // cosine is looked up at 5/6, which gives 1/2.
  auto co = exact_sin_pi(*u + rational_from_ints(1, 2));
  if (!s || !co) return std::nullopt;
  const Expr one = Expr::integer(1);
  switch (kind) {
    case FuncKind::Sin: return *s;
    case FuncKind::Cos: return *co;
    case FuncKind::Tan: return ratio_or_infinity(*s, *co);
    case FuncKind::Sec: return ratio_or_infinity(one, *co);
    case FuncKind::Csc: return ratio_or_infinity(one, *s);
    default: return ratio_or_infinity(*co, *s);  // cot
  }
}

// asin, atan, sinh and tanh: 0 at 0; asin and atan known at 1 and -1.
std::optional<Expr> odd_inverse_value(FuncKind kind, const Expr& a) {
  if (a.is_zero()) return Expr::integer(0);
  if (kind == FuncKind::Asin || kind == FuncKind::Atan) {
    const long n = kind == FuncKind::Asin ? 2 : 4;
    if (a.is_one()) return pi_over(n);
    if (a.is_integer_value(-1)) return sym_neg(pi_over(n));
  }
  return std::nullopt;
}

std::optional<Expr> special_value(FuncKind kind, const Expr& a) {
  switch (kind) {
    case FuncKind::Asin:
    case FuncKind::Atan:
    case FuncKind::Sinh:
    case FuncKind::Tanh:
      // Known values come before symmetry; only an argument without one is tried with its sign
      // flipped.
      if (auto v = odd_inverse_value(kind, a)) return v;
      return by_symmetry(kind, a);
    case FuncKind::Acos:
      if (a.is_zero()) return pi_over(2);
      if (a.is_one()) return Expr::integer(0);
      if (a.is_integer_value(-1)) return Expr::pi();
      return std::nullopt;
    case FuncKind::Cosh:
      if (a.is_zero()) return Expr::integer(1);
      return by_symmetry(kind, a);
    case FuncKind::Exp:
      if (a.is_zero()) return Expr::integer(1);
      if (a.is_one()) return Expr::e();
      if (a.is_func(FuncKind::Log)) return a.argument();
      return std::nullopt;
    case FuncKind::Log:
      if (a.is_one()) return Expr::integer(0);
      if (a.is_zero()) return Expr::complex_infinity();
      if (a.is(ExprKind::E)) return Expr::integer(1);
      if (a.is_func(FuncKind::Exp)) return a.argument();
      return std::nullopt;
    case FuncKind::Abs:
      // Numbers are settled here, ahead of the symmetry and power tests, which then see only
      // symbolic arguments.
      if (a.is_number()) return Expr::number(abs(a.number_value()));
      if (auto v = by_symmetry(kind, a)) return v;
      if (a.is_func(FuncKind::Abs)) return a;
      // The whole-number test must come first, because the parity test looks at the numerator
      // alone: an exponent of 2/3 has an even numerator but is not an even power.
      if (a.is(ExprKind::Pow) && a.exponent().is_integer() &&
          mpz_even_p(a.exponent().number_value().get_num_mpz_t()))
        return a;
      return std::nullopt;
    default:
      if (auto v = trigonometric_value(kind, a)) return v;
      return by_symmetry(kind, a);
  }
}

}  // namespace

std::optional<Expr> exact_sin_pi(const Rational& u) {
  // m = u mod 2 in [0, 2).
  Rational m = u / 2;
  BigInt whole;
  // Floor division keeps m in range for negative u too. For u = -1/6, u/2 is -1/12 and its floor
  // is -1, so m becomes 11/6; the steps below turn that into 5/6 with sign -1, then 1/6, giving
  // -1/2.
  mpz_fdiv_q(whole.get_mpz_t(), m.get_num_mpz_t(), m.get_den_mpz_t());
  m = u - Rational(whole) * 2;
  long sign = 1;
  // sin(t + pi) = -sin(t) brings m into [0, 1).
  if (m >= 1) {
    m -= 1;
    sign = -1;
  }
  // sin(pi - t) = sin(t) folds m into [0, 1/2], which leaves just five values to recognise.
  if (m > rational_from_ints(1, 2)) m = 1 - m;
  Expr value;
  if (sgn(m) == 0) {
    value = Expr::integer(0);
  } else if (m == rational_from_ints(1, 6)) {
    value = half();
  } else if (m == rational_from_ints(1, 4)) {
    value = half_root(2);
  } else if (m == rational_from_ints(1, 3)) {
    value = half_root(3);
  } else if (m == rational_from_ints(1, 2)) {
    value = Expr::integer(1);
  } else {
    return std::nullopt;
  }
  return make_mul_pair(Expr::integer(sign), std::move(value));
}

bool looks_negative(const Expr& x) {
  if (sgn(split_coefficient(x).first) < 0) return true;
  if (!x.is(ExprKind::Add)) return false;
  for (const Expr& t : x.operands()) {
    // Only the first term that is not a number counts: 1 - x is judged by -x, whatever the sign of
    // the leading number.
    if (!t.is_number()) return sgn(split_coefficient(t).first) < 0;
  }
  return false;
}

std::optional<Expr> negate_if_negative(const Expr& x) {
  if (!looks_negative(x)) return std::nullopt;
  Expr y = sym_neg(x);
  // Negating a sum can reorder its terms so that both signs look negative. The one that comes
  // first under expr_cmp is then kept, so both signs lead to the same choice and by_symmetry
  // cannot flip back and forth.
  if (looks_negative(y) && expr_cmp(y, x) > 0) return std::nullopt;
  return y;
}

Expr make_func(FuncKind kind, Expr a) {
  // Infinity and nan are handled before special_value, whose rules do not test for them.
  if (a.is(ExprKind::ComplexInfinity)) {
    return kind == FuncKind::Log || kind == FuncKind::Abs ? Expr::complex_infinity() : Expr::nan();
  }
  if (a.is(ExprKind::NaN)) return Expr::nan();
  if (auto v = special_value(kind, a)) return *v;
  return Expr::func_node(kind, std::move(a));
}

}  // namespace ob::sym

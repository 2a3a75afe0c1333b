/*
 * Builds canonical powers through make_pow, a chain of special cases whose order matters. Numeric
 * bases go through rational_power to integer_power or root_power, which give up when an exponent
 * or result is too large, and make_pow then keeps an unevaluated node. root_power takes out exact
 * roots with split_perfect_power and leaves radicals with exponents between 0 and 1.
 */
#include "symbolic/powers.h"

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/numeric_operands.h"
#include "symbolic/canonical.h"
#include "symbolic/free_symbols.h"
#include "symbolic/functions.h"

namespace ob::sym {
namespace {

constexpr unsigned long kTrialDivisorLimit = 100000;

std::optional<std::int64_t> to_i64(const BigInt& n) {
  if (!n.fits_slong_p()) return std::nullopt;
  return static_cast<std::int64_t>(n.get_si());
}

// An upper estimate of log2 |x| for a non-zero integer.
double log2_magnitude(const BigInt& x) {
  // The exponent is returned apart from the mantissa, so integers beyond the range of a double
  // work too. 8 is 0.5 * 2**4, giving 4 - 1 = 3.
  long exponent = 0;
  const double mantissa = mpz_get_d_2exp(&exponent, x.get_mpz_t());
  return static_cast<double>(exponent) + std::log2(std::fabs(mantissa));
}

// x**n for n >= 0 when the result fits the exact-power budget.
std::optional<BigInt> bounded_int_pow(const BigInt& x, std::uint64_t n) {
  // These bases stay small for every n, so they skip the budget. Testing n first makes 0**0 equal
  // 1.
  if (n == 0 || x == 1) return BigInt(1);
  if (x == 0) return BigInt(0);
  if (x == -1) return BigInt(n % 2 == 0 ? 1 : -1);
  // The size is estimated before anything is computed, so a huge power costs no memory.
  if (log2_magnitude(x) * static_cast<double>(n) > static_cast<double>(rt::kMaxExactIntegerBits))
    return std::nullopt;
  BigInt result;
  mpz_pow_ui(result.get_mpz_t(), x.get_mpz_t(), n);
  return result;
}

// q**n exactly for any signed n (q non-zero when n < 0), or nothing beyond the budget.
std::optional<Rational> bounded_rational_pow(const Rational& q, std::int64_t n) {
  // Negating as unsigned gives the lowest 64-bit value its magnitude, 2**63, where signed negation
  // would overflow.
  const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  auto num = bounded_int_pow(q.get_num(), magnitude);
  auto den = bounded_int_pow(q.get_den(), magnitude);
  if (!num || !den) return std::nullopt;
  // A negative n swaps the two parts, which can put the sign below: (-2/3)**-3 is first 27/-8, and
  // canonicalize makes it -27/8.
  Rational result = n < 0 ? Rational(*den, *num) : Rational(*num, *den);
  result.canonicalize();
  return result;
}

bool is_even_integer(const Expr& c) {
  return c.is_integer() && mpz_even_p(c.number_value().get_num_mpz_t());
}

bool is_positive_even_integer(const Expr& c) {
  return is_even_integer(c) && sgn(c.number_value()) > 0;
}

std::optional<Expr> integer_power(const Rational& b, const BigInt& exponent) {
  auto n = to_i64(exponent);
  if (!n) return std::nullopt;
  if (sgn(b) == 0) return *n > 0 ? Expr::integer(0) : Expr::complex_infinity();
  auto value = bounded_rational_pow(b, *n);
  if (!value) return std::nullopt;
  return Expr::number(std::move(*value));
}

std::optional<Expr> root_power(const Rational& b, const Rational& c) {
  if (sgn(b) == 0) return sgn(c) > 0 ? Expr::integer(0) : Expr::complex_infinity();
  // A negative base is left to make_pow as a node, so (-8)**(1/3) does not become -2.
  if (sgn(b) < 0) return std::nullopt;
  const BigInt& p = c.get_num();
  const BigInt& q_big = c.get_den();
  if (q_big >= (BigInt(1) << 32)) return std::nullopt;
  const unsigned long q = q_big.get_ui();
  BigInt k;
  // Floor division splits c into k + r/q with 0 < r < q, for negative exponents too: -3/2 gives k
  // = -2 and r = 1. b**k is then exact and only b**(r/q) needs roots.
  mpz_fdiv_q(k.get_mpz_t(), p.get_mpz_t(), q_big.get_mpz_t());
  const unsigned long r = BigInt(p - k * q_big).get_ui();
  auto k64 = to_i64(k);
  if (!k64) return std::nullopt;
  auto whole = bounded_rational_pow(b, *k64);
  if (!whole) return std::nullopt;
  // For (8/3)**(1/2), 8 splits into 2 outside and 2 inside, and 3 stays inside. The factor 2 is
  // divided by 3, giving 2/3 * sqrt(2) * sqrt(3).
  auto [nout, nin] = split_perfect_power(b.get_num(), q_big);
  auto [dout, din] = split_perfect_power(b.get_den(), q_big);
  *whole *= Rational(*bounded_int_pow(nout, r), *bounded_int_pow(dout, r));
  // A root left in the denominator moves up: din**(-r/q) = din**((q-r)/q) / din.
  if (din != 1) *whole /= Rational(din);
  whole->canonicalize();
  if (nin == 1 && din == 1) return Expr::number(std::move(*whole));
  ExprList radicals;
  // The nodes are made directly: make_pow would come back here with the same radical and never
  // end.
  if (nin != 1) radicals.push_back(Expr::pow_node(Expr::number(Rational(nin)), Expr::number(Rational(r, q))));
  if (din != 1)
    radicals.push_back(Expr::pow_node(Expr::number(Rational(din)), Expr::number(Rational(q - r, q))));
  // Sorting here gives the two radicals one fixed order, so equal values get the same form.
  std::stable_sort(radicals.begin(), radicals.end(), ExprLess{});
  Expr radical = radicals.size() == 1 ? radicals.front() : Expr::mul_node(std::move(radicals));
  return scale_term(*whole, std::move(radical));
}

}  // namespace

Rational rational_from_ints(long numerator, unsigned long denominator) {
  Rational q(numerator, denominator);
  q.canonicalize();
  return q;
}

std::pair<BigInt, BigInt> split_perfect_power(const BigInt& n, const BigInt& q_big) {
  BigInt outside(1), rest(n);
  // The size of q is checked before get_ui, which would keep only the low bits of a larger value.
  const std::size_t q_bits = mpz_sizeinbase(q_big.get_mpz_t(), 2);
  // A degree beyond the bit length of n leaves nothing to extract: 2**q alone exceeds n.
  if (q_bits > 40 || q_big.get_ui() >= mpz_sizeinbase(rest.get_mpz_t(), 2)) return {outside, rest};
  const unsigned long q = q_big.get_ui();
  BigInt power;
  // Once d*d exceeds the rest, no d**q with q at least 2 can divide it. For n = 72 and q = 3, d =
  // 2 takes out 8 and leaves 9; at d = 3 the cube is too large, so the result is (2, 9).
  for (unsigned long d = 2; d < kTrialDivisorLimit && BigInt(d) * d <= rest; ++d) {
    if (!mpz_divisible_ui_p(rest.get_mpz_t(), d)) continue;
    // d**q is only formed when it can still divide the rest.
    if (std::log2(static_cast<double>(d)) * static_cast<double>(q) >
        static_cast<double>(mpz_sizeinbase(rest.get_mpz_t(), 2)))
      break;
    mpz_ui_pow_ui(power.get_mpz_t(), d, q);
    while (mpz_divisible_p(rest.get_mpz_t(), power.get_mpz_t())) {
      rest /= power;
      outside *= d;
    }
  }
  // Primes above the trial limit are caught only if the whole rest is an exact q-th power, which a
  // non-zero mpz_root reports: 100003**2 with q = 2 gives 100003 outside.
  if (rest != 1 && q < mpz_sizeinbase(rest.get_mpz_t(), 2)) {
    BigInt root;
    if (mpz_root(root.get_mpz_t(), rest.get_mpz_t(), q) != 0) {
      outside *= root;
      rest = 1;
    }
  }
  return {outside, rest};
}

std::optional<Expr> rational_power(const Rational& b, const Rational& c) {
  if (c.get_den() == 1) return integer_power(b, c.get_num());
  return root_power(b, c);
}

ExprList pow_each(const ExprList& factors, const Expr& n) {
  ExprList powers;
  powers.reserve(factors.size());
  for (const Expr& f : factors) powers.push_back(make_pow(f, n));
  return powers;
}

Expr sym_sqrt(Expr x) {
  return make_pow(std::move(x), Expr::number(rational_from_ints(1, 2)));
}

Expr make_pow(Expr b, Expr c) {
  // Tested before the zero exponent, so nan**0 is nan, whereas complex infinity to the power 0 is
  // 1.
  if (b.is(ExprKind::NaN) || c.is(ExprKind::NaN)) return Expr::nan();
  if (c.is_zero()) return Expr::integer(1);
  if (c.is_one()) return b;
  if (b.is(ExprKind::E)) return make_func(FuncKind::Exp, std::move(c));
  if (b.is(ExprKind::ComplexInfinity)) {
    if (!c.is_number()) return Expr::nan();
    return sgn(c.number_value()) > 0 ? Expr::complex_infinity() : Expr::integer(0);
  }
  if (b.is_one()) return Expr::integer(1);
  // From here on the exponent is a number, which the calls to number_value below depend on.
  if (!c.is_number()) return Expr::pow_node(std::move(b), std::move(c));
  if (b.is_func(FuncKind::Abs) && is_even_integer(c)) return make_pow(b.argument(), std::move(c));
  // The root of an even power is a power of the absolute value: (x**6)**(1/2) becomes abs(x)**3.
  // For (x**4)**(1/2) the inner call sees abs(x)**2, which the case above turns into x**2.
  if (b.is(ExprKind::Pow) && c.number_value() == rational_from_ints(1, 2) &&
      is_positive_even_integer(b.exponent()) && !is_constant(b.base())) {
    return make_pow(make_func(FuncKind::Abs, b.base()), Expr::number(b.exponent().number_value() / 2));
  }
  if (b.is_number()) {
    if (auto exact = rational_power(b.number_value(), c.number_value())) return *exact;
    // Reached with a zero base only when the integer exponent exceeds 64 bits; its sign alone
    // settles the result.
    if (b.is_zero()) return sgn(c.number_value()) > 0 ? Expr::integer(0) : Expr::complex_infinity();
  }
  // Exponents are multiplied and products split only for integer exponents, because (x**2)**(1/2)
  // is not x in general. (x**(1/2))**2 gives x and (2*x)**3 gives 8*x**3.
  if (c.is_integer()) {
    if (b.is_func(FuncKind::Exp)) return make_func(FuncKind::Exp, make_mul_pair(b.argument(), std::move(c)));
    if (b.is(ExprKind::Pow)) return make_pow(b.base(), make_mul_pair(b.exponent(), std::move(c)));
    if (b.is(ExprKind::Mul)) return make_mul(pow_each(b.operands(), c));
  }
  // Sums are not expanded: (x + 1)**2 stays a power node.
  return Expr::pow_node(std::move(b), std::move(c));
}

}  // namespace ob::sym

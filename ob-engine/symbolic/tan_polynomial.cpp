/*
 * Recognises a sum of products of powers of tan(x) and tan(x)**2 + 1, differentiates it by moving
 * integers between map entries, and builds an expression only on request. of() passes each term
 * through add_term(), then scales the rational coefficients to integers. derivative() can be
 * repeated, since its result keeps the same base expressions and denominator. node_count() counts
 * nodes without building anything, so it has to stay in step with the shape to_expr() produces.
 */
#include "symbolic/tan_polynomial.h"

#include "symbolic/canonical.h"
#include "symbolic/functions.h"
#include "symbolic/powers.h"

namespace ob::sym {
namespace {

// Exponents kept well inside 64 bits while ten thousand derivatives add to them.
constexpr std::uint64_t kLargestExponent = std::uint64_t{1} << 32;

// n for base**n with a whole n >= 2, 1 for base itself, 0 for any other factor.
std::uint64_t power_of(const Expr& factor, const Expr& base) {
  if (expr_eq(factor, base)) return 1;
  if (!factor.is(ExprKind::Pow) || !expr_eq(factor.base(), base) || !factor.exponent().is_integer()) return 0;
  const BigInt& n = factor.exponent().number_value().get_num();
  // The bound is tested on the BigInt first, because get_ui would keep only the low bits of a
  // larger value.
  return n >= 2 && n <= kLargestExponent ? n.get_ui() : 0;
}

Expr power(const Expr& base, std::uint64_t n) {
  return make_pow(base, Expr::number(Rational(n)));
}

// The nodes of tan(x), of tan(x)**2 + 1, and those a whole power adds to its base.
constexpr std::uint64_t kTanNodes = 2;
// The sum, its 1, the power, its exponent 2 and the two nodes of tan(x): 1 + 1 + 1 + 1 + 2 = 6.
constexpr std::uint64_t kSquarePlusOneNodes = 6;
constexpr std::uint64_t kPowerNodes = 2;

// The nodes of S**n, or of T**n (none for n = 0).
std::uint64_t power_nodes(std::uint64_t base_nodes, std::uint64_t n) {
  if (n == 0) return 0;
  return base_nodes + (n > 1 ? kPowerNodes : 0);
}

}  // namespace

std::optional<TanPolynomial> TanPolynomial::of(const Expr& e, const std::string& x) {
  Expr tan = make_func(FuncKind::Tan, Expr::symbol(x));
  Expr square_plus_one = expr_add2(Expr::integer(1), make_pow(tan, Expr::integer(2)));
  TanPolynomial p(std::move(tan), std::move(square_plus_one));
  std::map<Exponents, Rational> coefficients;
  const ExprList alone{e};
  for (const Expr& term : e.is(ExprKind::Add) ? e.operands() : alone) {
    if (!p.add_term(term, coefficients)) return std::nullopt;
  }
  // Coefficients 1/2 and 2/3 give the denominator 6 and the numerators 3 and 4; the division below
  // is exact because 6 is a multiple of each denominator.
  for (const auto& [exponents, c] : coefficients)
    mpz_lcm(p.denominator_.get_mpz_t(), p.denominator_.get_mpz_t(), c.get_den_mpz_t());
  for (const auto& [exponents, c] : coefficients)
    p.numerators_.emplace(exponents, c.get_num() * (p.denominator_ / c.get_den()));
  return p;
}

// c * S**b * T**a with b >= 1, as a canonical product has it: c first unless 1, then the
// power of S, then that of T.
bool TanPolynomial::add_term(const Expr& term, std::map<Exponents, Rational>& coefficients) const {
  const ExprList alone{term};
  const ExprList& factors = term.is(ExprKind::Mul) ? term.operands() : alone;
  Rational c(1);
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    const Expr& f = factors[i];
    // A number standing alone is not taken as a coefficient; it matches neither base and the term
    // is refused.
    if (i == 0 && f.is_number() && factors.size() > 1) {
      c = f.number_value();
    } else if (const std::uint64_t n = power_of(f, square_plus_one_); b == 0 && n != 0) {
      b = n;
    } else if (const std::uint64_t m = power_of(f, tan_); a == 0 && m != 0) {
      a = m;
    } else {
      return false;
    }
  }
  if (b == 0 || (a == 0 && b == 1)) return false;
  // A second term with the same exponents makes emplace fail, and of() then gives up rather than
  // merging the two.
  return coefficients.emplace(Exponents{b, a}, std::move(c)).second;
}

void TanPolynomial::add(Exponents exponents, const BigInt& numerator, std::uint64_t factor) {
  // A new entry starts at zero and an existing one is kept, so contributions from different terms
  // add up.
  BigInt& sum = numerators_.try_emplace(exponents).first->second;
  mpz_addmul_ui(sum.get_mpz_t(), numerator.get_mpz_t(), factor);
}

TanPolynomial TanPolynomial::derivative() const {
  TanPolynomial d(tan_, square_plus_one_);
  d.denominator_ = denominator_;
  for (const auto& [exponents, numerator] : numerators_) {
    const auto [b, a] = exponents;
    // 2 * S * T, the pair (1, 1), gives 2 * S**2 and 4 * S * T**2. The guard keeps the unsigned a
    // - 1 from wrapping. Neither branch can produce the pair (1, 0) that add_term() refuses: the
    // first has b >= 2, the second a >= 1.
    if (a > 0) d.add({b + 1, a - 1}, numerator, a);
    d.add({b, a + 1}, numerator, 2 * b);
  }
  // Cancelled terms have to go, since is_zero() tests for an empty map and node_count() counts
  // every entry.
  std::erase_if(d.numerators_, [](const auto& term) { return sgn(term.second) == 0; });
  return d;
}

std::uint64_t TanPolynomial::node_count() const {
  if (numerators_.empty()) return 1;
  std::uint64_t nodes = numerators_.size() > 1 ? 1 : 0;  // the sum
  for (const auto& [exponents, numerator] : numerators_) {
    const auto [b, a] = exponents;
    // Equal numerator and denominator mean a coefficient of 1, which is not written. 2 * S * T
    // counts 1 + 1 + 6 + 2 = 10.
    const bool coefficient = numerator != denominator_;
    const bool product = coefficient || a > 0;
    nodes += (product ? 1 : 0) + (coefficient ? 1 : 0) + power_nodes(kSquarePlusOneNodes, b) +
             power_nodes(kTanNodes, a);
  }
  return nodes;
}

Expr TanPolynomial::to_expr() const {
  ExprList terms;
  terms.reserve(numerators_.size());
  for (const auto& [exponents, numerator] : numerators_) {
    const auto [b, a] = exponents;
    terms.push_back(make_mul(
        {Expr::number(Rational(numerator, denominator_)), power(square_plus_one_, b), power(tan_, a)}));
  }
  return make_add(std::move(terms));
}

}  // namespace ob::sym

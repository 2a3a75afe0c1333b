/*
 * Real roots are counted from sign changes of a chain of polynomials evaluated in exact rationals,
 * so no rounding can alter a count. The constructor builds the chain once and the counting methods
 * only read it. exact_ends turns a ball into the rational interval such a count takes.
 */
#include "numerics/sturm_sequence.h"

#include <cstdlib>
#include <utility>

namespace ob::control {
namespace {

// Sign changes along a sequence of signs, zeros skipped.
int sign_changes(const std::vector<int>& signs) {
  int changes = 0;
  int last = 0;
  for (int s : signs) {
    if (s == 0) continue;
    // Signs +, 0, -, -, + give 2 changes.
    if (last != 0 && s != last) ++changes;
    last = s;
  }
  return changes;
}

rt::Rational real_value_at(const ExactPolynomial& p, const rt::Rational& x) {
  return value_at(p, ExactComplex{x, 0}).re;
}

}  // namespace

SturmSequence::SturmSequence(const ExactPolynomial& p) : sequence_{p} {
  if (p.degree() < 1) return;
  sequence_.push_back(derivative(p));
  while (sequence_.back().degree() > 0) {
    ExactPolynomial r;
    fmpq_poly_rem(r.get(), sequence_[sequence_.size() - 2].get(), sequence_.back().get());
    if (r.is_zero()) break;
    // The negation gives a member's neighbours opposite signs where it vanishes, so the count does
    // not move there. For x^2 - 2 the chain is x^2 - 2, 2x, 2: one change at 0, none at 2, hence
    // one root between.
    fmpq_poly_neg(r.get(), r.get());
    sequence_.push_back(std::move(r));
  }
}

int SturmSequence::roots_between(const rt::Rational& lo, const rt::Rational& hi) const {
  // The changes count the roots in (lo, hi]; a root at lo itself is counted apart.
  const int at_lo = real_value_at(sequence_.front(), lo) == 0 ? 1 : 0;
  return changes_at(lo) - changes_at(hi) + at_lo;
}

int SturmSequence::negative_roots() const {
  const int at_zero = real_value_at(sequence_.front(), rt::Rational(0)) == 0 ? 1 : 0;
  // The difference counts roots up to and including 0, so a root at 0 is taken off.
  return changes_at_minus_infinity() - changes_at(rt::Rational(0)) - at_zero;
}

int SturmSequence::changes_at(const rt::Rational& x) const {
  std::vector<int> signs;
  for (const ExactPolynomial& p : sequence_) signs.push_back(sgn(real_value_at(p, x)));
  return sign_changes(signs);
}

int SturmSequence::changes_at_minus_infinity() const {
  std::vector<int> signs;
  for (const ExactPolynomial& p : sequence_) {
    // Far to the left the leading term decides the sign, flipped for odd degree.
    signs.push_back(p.is_zero() ? 0 : sgn(p.coefficient(p.degree())) * (p.degree() % 2 == 0 ? 1 : -1));
  }
  return sign_changes(signs);
}

int common_roots_between(const ExactPolynomial& p, const ExactPolynomial& q, const rt::Rational& lo,
                         const rt::Rational& hi) {
  const ExactPolynomial shared = common_divisor(p, q);
  if (shared.degree() < 1) return 0;
  return SturmSequence(shared).roots_between(lo, hi);
}

std::pair<rt::Rational, rt::Rational> exact_ends(const arb_struct* x) {
  Fmpz low, high, exponent;
  arb_get_interval_fmpz_2exp(low.get(), high.get(), exponent.get(), x);
  mpz_class a, b, power = 1;
  fmpz_get_mpz(a.get_mpz_t(), low.get());
  fmpz_get_mpz(b.get_mpz_t(), high.get());
  const long shift = fmpz_get_si(exponent.get());
  mpz_mul_2exp(power.get_mpz_t(), power.get_mpz_t(), static_cast<mp_bitcnt_t>(std::labs(shift)));
  if (shift >= 0) return {rt::Rational(a * power), rt::Rational(b * power)};
  rt::Rational lo(a, power), hi(b, power);
  // Ends 4 and 7 with exponent -3 are 4/8 and 7/8; GMP's rational arithmetic and comparisons need
  // the reduced 1/2.
  lo.canonicalize();
  hi.canonicalize();
  return {lo, hi};
}

}  // namespace ob::control

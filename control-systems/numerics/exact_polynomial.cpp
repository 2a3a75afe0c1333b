#include "numerics/exact_polynomial.h"

#include <flint/fmpq.h>
#include <flint/fmpz_vec.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace ob::control {
namespace {

rt::Rational value_at_real(const ExactPolynomial& p, const rt::Rational& x) {
  Fmpq at, value;
  fmpq_set_mpq(at.get(), x.get_mpq_t());
  fmpq_poly_evaluate_fmpq(value.get(), p.get(), at.get());
  rt::Rational out;
  fmpq_get_mpq(out.get_mpq_t(), value.get());
  return out;
}

}  // namespace

ExactPolynomial::ExactPolynomial(std::initializer_list<rt::Rational> ascending)
    : ExactPolynomial(std::span<const rt::Rational>(ascending.begin(), ascending.size())) {}

// Over the coefficients' common denominator at once: set one by one, each would rescale the rest.
// FLINT's integers hold a double's numerator and denominator without an allocation.
ExactPolynomial::ExactPolynomial(std::span<const rt::Rational> ascending) {
  const auto length = static_cast<slong>(ascending.size());
  fmpq_poly_fit_length(p_.get(), length);
  fmpz* denominator = fmpq_poly_denref(p_.get());
  Fmpz d;
  for (const rt::Rational& c : ascending) {
    fmpz_set_mpz(d.get(), c.get_den_mpz_t());
    fmpz_lcm(denominator, denominator, d.get());
  }
  for (slong k = 0; k < length; ++k) {
    const rt::Rational& c = ascending[static_cast<std::size_t>(k)];
    fmpz* coefficient = fmpq_poly_numref(p_.get()) + k;
    fmpz_set_mpz(d.get(), c.get_den_mpz_t());
    fmpz_divexact(d.get(), denominator, d.get());
    fmpz_set_mpz(coefficient, c.get_num_mpz_t());
    fmpz_mul(coefficient, coefficient, d.get());
  }
  // FLINT's canonical form as it is: a prime of the least common denominator divides the
  // denominator of some coefficient fully, and so neither that coefficient's numerator nor the
  // scale it takes; the zero polynomial has the denominator 1.
  _fmpq_poly_set_length(p_.get(), length);
  _fmpq_poly_normalise(p_.get());
}

ExactPolynomial::ExactPolynomial(const fmpz_poly_struct* integer) {
  fmpq_poly_set_fmpz_poly(p_.get(), integer);
}

rt::Rational ExactPolynomial::coefficient(long k) const {
  rt::Rational out;
  fmpq_poly_get_coeff_mpq(out.get_mpq_t(), p_.get(), k);
  return out;
}

void ExactPolynomial::set_coefficient(long k, const rt::Rational& c) {
  fmpq_poly_set_coeff_mpq(p_.get(), k, c.get_mpq_t());
}

long ExactPolynomial::zero_roots() const {
  long k = 0;
  while (k < degree() && fmpz_is_zero(fmpq_poly_numref(p_.get()) + k)) ++k;
  return k;
}

ExactPolynomial operator*(const ExactPolynomial& a, const ExactPolynomial& b) {
  ExactPolynomial out;
  fmpq_poly_mul(out.get(), a.get(), b.get());
  return out;
}

ExactPolynomial operator+(const ExactPolynomial& a, const ExactPolynomial& b) {
  ExactPolynomial out;
  fmpq_poly_add(out.get(), a.get(), b.get());
  return out;
}

ExactPolynomial operator-(const ExactPolynomial& a, const ExactPolynomial& b) {
  ExactPolynomial out;
  fmpq_poly_sub(out.get(), a.get(), b.get());
  return out;
}

ExactPolynomial derivative(const ExactPolynomial& p) {
  ExactPolynomial out;
  fmpq_poly_derivative(out.get(), p.get());
  return out;
}

ExactPolynomial common_divisor(const ExactPolynomial& a, const ExactPolynomial& b) {
  ExactPolynomial out;
  fmpq_poly_gcd(out.get(), a.get(), b.get());
  return out;
}

ExactPolynomial exact_quotient(const ExactPolynomial& a, const ExactPolynomial& b) {
  ExactPolynomial out;
  fmpq_poly_div(out.get(), a.get(), b.get());
  return out;
}

ExactPolynomial without_roots_of(const ExactPolynomial& q, const ExactPolynomial& p) {
  ExactPolynomial rest = q;
  // Each pass takes every shared root once; a root of q repeated more often than in p stays
  // shared with the last divisor.
  for (ExactPolynomial shared = common_divisor(rest, p); shared.degree() >= 1;
       shared = common_divisor(rest, shared))
    rest = exact_quotient(rest, shared);
  return rest;
}

ExactPolynomial without_zero_roots(const ExactPolynomial& p) {
  ExactPolynomial out;
  fmpq_poly_shift_right(out.get(), p.get(), p.zero_roots());
  return out;
}

ExactComplex value_at(const ExactPolynomial& p, const ExactComplex& s) {
  if (s.im == 0) return ExactComplex{value_at_real(p, s.re), 0};
  // p = m t + (a x + b) with m = (x - s)(x - conj s), so p(s) = a s + b.
  const ExactPolynomial m{s.re * s.re + s.im * s.im, -2 * s.re, 1};
  ExactPolynomial remainder;
  fmpq_poly_rem(remainder.get(), p.get(), m.get());
  const rt::Rational a = remainder.coefficient(1);
  return ExactComplex{a * s.re + remainder.coefficient(0), a * s.im};
}

long coefficient_bits(const ExactPolynomial& p) {
  const slong numerators =
      std::labs(_fmpz_vec_max_bits(fmpq_poly_numref(p.get()), fmpq_poly_length(p.get())));
  return std::max<long>(numerators, static_cast<long>(fmpz_bits(fmpq_poly_denref(p.get()))));
}

std::uint64_t evaluation_products(const ExactPolynomial& p) {
  return 2 * static_cast<std::uint64_t>(std::max<long>(p.degree() + 1, 1));
}

}  // namespace ob::control

#include "numerics/exact_polynomial.h"

#include <flint/fmpq.h>
#include <flint/fmpz_vec.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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

ExactPolynomial::ExactPolynomial(const RationalPolynomial& coefficients) {
  for (std::size_t k = 0; k < coefficients.size(); ++k)
    fmpq_poly_set_coeff_mpq(p_.get(), static_cast<slong>(k), coefficients[k].get_mpq_t());
}

RationalPolynomial ExactPolynomial::coefficients() const {
  RationalPolynomial out(static_cast<std::size_t>(fmpq_poly_length(p_.get())));
  for (std::size_t k = 0; k < out.size(); ++k)
    fmpq_poly_get_coeff_mpq(out[k].get_mpq_t(), p_.get(), static_cast<slong>(k));
  return out;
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
  return exact_quotient(q, common_divisor(q, p));
}

ExactComplex value_at(const ExactPolynomial& p, const ExactComplex& s) {
  if (s.im == 0) return ExactComplex{value_at_real(p, s.re), 0};
  // p = m t + (a x + b) with m = (x - s)(x - conj s), so p(s) = a s + b.
  const ExactPolynomial m(RationalPolynomial{s.re * s.re + s.im * s.im, -2 * s.re, 1});
  ExactPolynomial remainder;
  fmpq_poly_rem(remainder.get(), p.get(), m.get());
  RationalPolynomial ab = remainder.coefficients();
  ab.resize(2);
  return ExactComplex{ab[1] * s.re + ab[0], ab[1] * s.im};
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

/*
 * Does exact arithmetic on rational polynomials through FLINT, and holds a real root in a ball
 * that can be narrowed on demand. The ball's state is q, its derivative, the enclosure and a
 * working precision: values_of evaluates other polynomials over the current enclosure, while
 * tighten doubles the precision and takes a Newton step. Both charge their work before evaluating,
 * so a refused charge leaves that state unchanged.
 */
#include "numerics/exact_polynomial_balls.h"

#include <flint/fmpq.h>
#include <flint/fmpz_vec.h>
#include <mpfr.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "numerics/certified_work.h"

namespace ob::control {

ExactPolynomial::ExactPolynomial(const RationalPolynomial& coefficients) {
  for (std::size_t k = 0; k < coefficients.size(); ++k)
    fmpq_poly_set_coeff_mpq(p_.get(), static_cast<slong>(k), coefficients[k].get_mpq_t());
}

// The length is the degree plus one, so the zero polynomial gives an empty list.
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

// fmpq_poly_div drops any remainder, so b must be nonzero and divide a for the result to be exact.
ExactPolynomial exact_quotient(const ExactPolynomial& a, const ExactPolynomial& b) {
  ExactPolynomial out;
  fmpq_poly_div(out.get(), a.get(), b.get());
  return out;
}

ExactPolynomial without_roots_of(const ExactPolynomial& q, const ExactPolynomial& p) {
  return exact_quotient(q, common_divisor(q, p));
}

rt::Rational value_at(const ExactPolynomial& p, const rt::Rational& x) {
  Fmpq at, value;
  fmpq_set_mpq(at.get(), x.get_mpq_t());
  fmpq_poly_evaluate_fmpq(value.get(), p.get(), at.get());
  rt::Rational out;
  fmpq_get_mpq(out.get_mpq_t(), value.get());
  return out;
}

long coefficient_bits(const ExactPolynomial& p) {
  // _fmpz_vec_max_bits returns a negated count when any entry is negative; labs recovers the size.
  const slong numerators =
      std::labs(_fmpz_vec_max_bits(fmpq_poly_numref(p.get()), fmpq_poly_length(p.get())));
  return std::max<long>(numerators, static_cast<long>(fmpz_bits(fmpq_poly_denref(p.get()))));
}

namespace {

// p(x) as a ball at the given precision.
Arb value_at(const ExactPolynomial& p, const Arb& x, long precision) {
  ArbPoly balls;
  arb_poly_set_fmpq_poly(balls.get(), p.get(), precision);
  Arb out;
  arb_poly_evaluate(out.get(), balls.get(), x.get(), precision);
  return out;
}

}  // namespace

std::uint64_t evaluation_products(const ExactPolynomial& p) {
  // The zero polynomial has degree -1, so the floor of 1 still prices it at 2 products; degree 3
  // costs 8.
  return 2 * static_cast<std::uint64_t>(std::max<long>(p.degree() + 1, 1));
}

RealRootBall::RealRootBall(const ExactPolynomial& q, const CertifiedRoot& root)
    : q_(q), dq_(derivative(q)), precision_(kCertifiedRootBits) {
  arb_set(x_.get(), acb_realref(root.box.get()));  // the box holds the real root
}

rt::Result<RealRootBall::Values> RealRootBall::values_of(const ExactPolynomial& a,
                                                         const ExactPolynomial& b) const {
  OB_CHECK(
      charge_certified_work((evaluation_products(a) + evaluation_products(b)) * product_steps(precision_)));
  return Values{value_at(a, x_, precision_), value_at(b, x_, precision_)};
}

rt::Result<bool> RealRootBall::tighten() {
  // Priced at the doubled precision, before precision_ changes.
  OB_CHECK(charge_certified_work((evaluation_products(q_) + evaluation_products(dq_)) *
                                 product_steps(2 * precision_)));
  precision_ *= 2;
  const Arb slope = value_at(dq_, x_, precision_);
  // Newton's step divides by the slope over the whole ball, so a slope ball containing 0 gives no
  // bound. x_ stays as it was, but precision_ remains doubled for the next call.
  if (arb_contains_zero(slope.get())) return false;
  Arb mid;
  // The midpoint is taken with radius 0. By the mean value theorem the root is mid - q(mid) /
  // q'(t) for some t in x_, so the quotient of balls below encloses it.
  arb_get_mid_arb(mid.get(), x_.get());
  const Arb at_mid = value_at(q_, mid, precision_);
  Arb step;
  arb_div(step.get(), at_mid.get(), slope.get(), precision_);
  Arb newton;
  arb_sub(newton.get(), mid.get(), step.get(), precision_);
  // The root lies in both, so they meet; the intersection keeps the narrower enclosure.
  return arb_intersection(x_.get(), x_.get(), newton.get(), precision_) != 0;
}

long deciding_precision(const ExactPolynomial& q, const ExactPolynomial& a, const ExactPolynomial& b) {
  const ExactPolynomial product = q * a * b;
  // One more than the degree, so a zero product gives 0 here and 256 bits in all. A cubic product
  // with 5-bit coefficients gives 4, hence 2 * 16 * (5 + 8) + 256 = 672.
  const long degree = product.degree() + 1;
  return 2 * degree * degree * (coefficient_bits(product) + 2 * degree) + 256;
}

}  // namespace ob::control

#include "numerics/roots_on_line.h"

#include <cstdint>
#include <utility>

#include "numerics/certified_work.h"
#include "numerics/sturm_sequence.h"

namespace ob::control {
namespace {

// Forming q(z(t)) takes about d^2 products, its divisor and Sturm's sequence about d^2 more, of
// coefficients that grow by the value's length at each power.
std::uint64_t line_steps(const ExactPolynomial& q, const rt::Rational& value) {
  const auto d = static_cast<std::uint64_t>(q.degree());
  const long value_bits =
      static_cast<long>(mpz_sizeinbase(value.get_num_mpz_t(), 2) + mpz_sizeinbase(value.get_den_mpz_t(), 2));
  return 2 * (d + 1) * (d + 1) * product_steps(coefficient_bits(q) + q.degree() * value_bits);
}

}  // namespace

rt::Result<int> roots_on_line(const ExactPolynomial& q, FixedPart part, const rt::Rational& value,
                              const rt::Rational& lo, const rt::Rational& hi) {
  OB_CHECK(charge_certified_work(line_steps(q, value)));
  const ExactPolynomial t{0, 1};
  const ExactPolynomial fixed{value};
  // z(t) = u + i v.
  const ExactPolynomial& u = part == FixedPart::real ? fixed : t;
  const ExactPolynomial& v = part == FixedPart::real ? t : fixed;
  // q(z(t)) = a + i b by Horner's scheme.
  ExactPolynomial a, b;
  for (long k = q.degree(); k >= 0; --k) {
    ExactPolynomial next_a = a * u - b * v + ExactPolynomial{q.coefficient(k)};
    b = a * v + b * u;
    a = std::move(next_a);
  }
  return common_roots_between(a, b, lo, hi);
}

}  // namespace ob::control

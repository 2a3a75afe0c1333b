#include "numerics/roots_in_disk.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "numerics/exact_polynomial.h"
#include "numerics/routh.h"
#include "numerics/sturm_sequence.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

// (1 - x)^m q(R (1 + x) / (1 - x)) = sum of q_k R^k (1 + x)^k (1 - x)^(m - k), m the degree of q.
ExactPolynomial moebius_image(const RationalPolynomial& q, const rt::Rational& R) {
  const std::size_t m = q.size() - 1;
  const ExactPolynomial plus(RationalPolynomial{1, 1});
  const ExactPolynomial minus(RationalPolynomial{1, -1});
  ExactPolynomial out;
  rt::Rational power = 1;
  for (std::size_t k = 0; k <= m; ++k) {
    ExactPolynomial term(RationalPolynomial{q[k] * power});
    for (std::size_t i = 0; i < k; ++i) term = term * plus;
    for (std::size_t i = k; i < m; ++i) term = term * minus;
    out = out + term;
    power *= R;
  }
  return out;
}

// Whether every root of K (simple roots, K(0) != 0) is real and negative.
bool all_roots_real_negative(const ExactPolynomial& K) {
  return K.degree() < 1 || SturmSequence(K).negative_roots() == K.degree();
}

// Whether every root of H lies in the open left half-plane (a constant has none to place).
rt::Result<bool> hurwitz(const RationalPolynomial& H) {
  if (H.size() < 2) return true;
  rt::ValueList highest_first;
  for (std::size_t k = H.size(); k-- > 0;) highest_first.push_back(rt::PyValue::from_rational(H[k]));
  OB_TRY(rt::PyValue stable, routh_stable(rt::make_list(std::move(highest_first))));
  return stable.as_bool();
}

}  // namespace

rt::Result<bool> roots_within_closed_disk(const RationalPolynomial& q, const rt::Rational& R) {
  const ExactPolynomial H = moebius_image(q, R);
  RationalPolynomial mirrored = H.coefficients();  // H(-x)
  for (std::size_t k = 1; k < mirrored.size(); k += 2) mirrored[k] = -mirrored[k];
  const RationalPolynomial D = common_divisor(H, ExactPolynomial(mirrored)).coefficients();
  // D = x^e K(x^2): D(-x) = +-D(x), its roots closed under negation and simple.
  const std::size_t e = D.front() == 0 ? 1 : 0;
  RationalPolynomial K;
  for (std::size_t k = e; k < D.size(); k += 2) K.push_back(D[k]);
  if (!all_roots_real_negative(ExactPolynomial(K))) return false;
  return hurwitz(exact_quotient(H, ExactPolynomial(D)).coefficients());
}

}  // namespace ob::control

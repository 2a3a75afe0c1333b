#include "numerics/roots_in_disk.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "numerics/exact_polynomial_balls.h"
#include "numerics/routh.h"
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

// Sign changes along a sequence of signs, zeros skipped.
int sign_changes(const std::vector<int>& signs) {
  int changes = 0;
  int last = 0;
  for (int s : signs) {
    if (s == 0) continue;
    if (last != 0 && s != last) ++changes;
    last = s;
  }
  return changes;
}

// Whether every root of K (simple roots, K(0) != 0) is real and negative: the Sturm sequence's
// sign changes at -infinity less those at 0 count its distinct real roots below 0.
bool all_roots_real_negative(const ExactPolynomial& K) {
  if (K.degree() < 1) return true;
  std::vector<ExactPolynomial> sturm{K, derivative(K)};
  while (sturm.back().degree() > 0) {
    ExactPolynomial r;
    fmpq_poly_rem(r.get(), sturm[sturm.size() - 2].get(), sturm.back().get());
    if (r.is_zero()) break;
    fmpq_poly_neg(r.get(), r.get());
    sturm.push_back(std::move(r));
  }
  std::vector<int> at_minus_infinity, at_zero;
  for (const ExactPolynomial& p : sturm) {
    const RationalPolynomial c = p.coefficients();
    at_minus_infinity.push_back(sgn(c.back()) * (p.degree() % 2 == 0 ? 1 : -1));
    at_zero.push_back(sgn(c.front()));
  }
  return sign_changes(at_minus_infinity) - sign_changes(at_zero) == K.degree();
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

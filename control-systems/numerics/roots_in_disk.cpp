#include "numerics/roots_in_disk.h"

#include "numerics/exact_polynomial.h"
#include "numerics/routh.h"
#include "numerics/sturm_sequence.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

// (1 - x)^m q(R (1 + x) / (1 - x)) = sum of q_k R^k (1 + x)^k (1 - x)^(m - k), m the degree of q.
ExactPolynomial moebius_image(const ExactPolynomial& q, const rt::Rational& R) {
  const long m = q.degree();
  const ExactPolynomial plus{1, 1};
  const ExactPolynomial minus{1, -1};
  ExactPolynomial out;
  rt::Rational power = 1;
  for (long k = 0; k <= m; ++k) {
    ExactPolynomial term{q.coefficient(k) * power};
    for (long i = 0; i < k; ++i) term = term * plus;
    for (long i = k; i < m; ++i) term = term * minus;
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
rt::Result<bool> hurwitz(const ExactPolynomial& H) {
  if (H.degree() < 1) return true;
  return routh_stable_polynomial(H);
}

}  // namespace

rt::Result<bool> roots_within_closed_disk(const ExactPolynomial& q, const rt::Rational& R) {
  const ExactPolynomial H = moebius_image(q, R);
  ExactPolynomial mirrored = H;  // H(-x)
  for (long k = 1; k <= H.degree(); k += 2) mirrored.set_coefficient(k, -H.coefficient(k));
  const ExactPolynomial D = common_divisor(H, mirrored);
  // D = x^e K(x^2): D(-x) = +-D(x), its roots closed under negation and simple.
  const long e = D.zero_roots();
  ExactPolynomial K;
  for (long k = e; k <= D.degree(); k += 2) K.set_coefficient((k - e) / 2, D.coefficient(k));
  if (!all_roots_real_negative(K)) return false;
  return hurwitz(exact_quotient(H, D));
}

}  // namespace ob::control

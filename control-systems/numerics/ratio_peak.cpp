#include "numerics/ratio_peak.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "numerics/certified_roots.h"
#include "numerics/exact_polynomial_balls.h"
#include "runtime/convert.h"

namespace ob::control {
namespace {

// Bits of a peak's value and frequency that make their nearest doubles the right ones.
constexpr long kPeakBits = 60;

// |A(jw)|^2 as a polynomial in u = w^2: A(jw) = R(u) + j w I(u) with R and I real, so the
// square is R(u)^2 + u I(u)^2, exactly.
ExactPolynomial squared_magnitude(const RationalPolynomial& A) {
  RationalPolynomial real_part((A.size() + 1) / 2);
  RationalPolynomial imaginary_part(A.size() / 2);
  for (std::size_t k = 0; k < A.size(); ++k) {
    const rt::Rational term = (k / 2) % 2 == 0 ? A[k] : rt::Rational(-A[k]);
    (k % 2 == 0 ? real_part : imaginary_part)[k / 2] = term;
  }
  const ExactPolynomial R(real_part);
  const ExactPolynomial I(imaginary_part);
  return R * R + ExactPolynomial(RationalPolynomial{0, 1}) * I * I;
}

struct Candidate {
  double u;  // orders the candidates
  double w;
  double value;
};

// The candidate at a certified positive root of q (simple roots, none shared with f or g):
// the root's ball is tightened until sqrt(f / g) and sqrt(u) there carry their digits.
rt::Result<Candidate> candidate_at(const ExactPolynomial& q, const CertifiedRoot& root,
                                   const ExactPolynomial& f, const ExactPolynomial& g) {
  RealRootBall u(q, root);
  const long deciding = deciding_precision(q, f, g);
  for (;;) {
    const long precision = u.precision();
    OB_TRY(const RealRootBall::Values at, u.values_of(f, g));
    const Arb& top = at.a;
    const Arb& bottom = at.b;
    if (!arb_contains_zero(bottom.get())) {
      Arb value;
      arb_div(value.get(), top.get(), bottom.get(), precision);
      arb_sqrt(value.get(), value.get(), precision);
      Arb w;
      arb_sqrt(w.get(), u.ball().get(), precision);
      if (arb_rel_accuracy_bits(value.get()) >= kPeakBits && arb_rel_accuracy_bits(w.get()) >= kPeakBits)
        return Candidate{nearest_double(u.ball()), nearest_double(w), nearest_double(value)};
    }
    bool tightened = false;
    if (precision < deciding) {
      OB_TRY(tightened, u.tighten());
    }
    if (!tightened) return rt::PyError::value("the peak's value could not be evaluated to its digits");
  }
}

// The stationary points of f / g with u > 0: the positive real roots of f'g - fg' but those
// where f vanishes (the value 0, never a peak) or g does (a root of B, none of which lies on
// the imaginary axis away from 0).
rt::Result<std::vector<Candidate>> stationary_candidates(const ExactPolynomial& f, const ExactPolynomial& g) {
  const ExactPolynomial h = derivative(f) * g - f * derivative(g);
  std::vector<Candidate> candidates;
  if (h.degree() < 1) return candidates;
  for (const SquarefreeFactor& factor : squarefree_factors(h.coefficients())) {
    RationalPolynomial c = without_roots_of(without_roots_of(ExactPolynomial(factor.q), f), g).coefficients();
    while (c.size() > 1 && c.front() == 0) c.erase(c.begin());
    if (c.size() < 2) continue;
    const ExactPolynomial roots_of(c);
    OB_TRY(std::vector<CertifiedRoot> roots, certified_roots(c));
    for (const CertifiedRoot& root : roots) {
      if (!root.real || arf_sgn(arb_midref(acb_realref(root.box.get()))) < 0) continue;
      OB_TRY(Candidate candidate, candidate_at(roots_of, root, f, g));
      candidates.push_back(candidate);
    }
  }
  std::ranges::sort(candidates, [](const Candidate& a, const Candidate& b) { return a.u < b.u; });
  return candidates;
}

// |A(0)| / |B(0)| from the exact constant terms.
rt::Result<double> value_at_zero(const RationalPolynomial& A, const RationalPolynomial& B) {
  if (B.empty() || B.front() == 0) return rt::PyError::zero_division();
  const rt::Rational a0 = A.empty() ? rt::Rational(0) : A.front();
  return rt::rational_to_double_nearest(abs(a0 / B.front()));
}

}  // namespace

rt::Result<RatioPeak> peak_of_ratio(const RationalPolynomial& A, const RationalPolynomial& B) {
  OB_TRY(double best, value_at_zero(A, B));
  double best_w = 0.0;
  OB_TRY(std::vector<Candidate> candidates,
         stationary_candidates(squared_magnitude(A), squared_magnitude(B)));
  for (const Candidate& c : candidates) {
    if (best < c.value) {
      best = c.value;
      best_w = c.w;
    }
  }
  return RatioPeak{float_value(best), float_value(best_w)};
}

}  // namespace ob::control

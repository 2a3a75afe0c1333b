#include "numerics/ratio_peak.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/runtime_values.h"
#include "numerics/certified_roots.h"
#include "numerics/certified_work.h"
#include "numerics/deciding_precision.h"
#include "numerics/exact_polynomial.h"
#include "numerics/ratio_values.h"
#include "numerics/root_ball.h"
#include "numerics/shown_balls.h"
#include "runtime/convert.h"

namespace ob::control {
namespace {

// The value at w = 0, its logarithm and its inverse, priced as products.
constexpr std::uint64_t kZeroValueProducts = 40;

// |A(jw)|^2 as a polynomial in u = w^2: A(jw) = R(u) + j w I(u) with R and I real, so the
// square is R(u)^2 + u I(u)^2, exactly.
ExactPolynomial squared_magnitude(const ExactPolynomial& A) {
  ExactPolynomial R, I;
  for (long k = 0; k <= A.degree(); ++k) {
    const rt::Rational c = A.coefficient(k);
    (k % 2 == 0 ? R : I).set_coefficient(k / 2, (k / 2) % 2 == 0 ? c : rt::Rational(-c));
  }
  return R * R + ExactPolynomial{0, 1} * I * I;
}

struct Candidate {
  double u;  // orders the candidates
  double w;
  double value;
  std::optional<double> db, inverse;
  double unrounded;
  RatioPoint at;  // where the exact comparison takes the value
};

// The balls of a peak value shown with it: the value, 20 log10 of it and its inverse.
std::vector<Arb> with_derived(const Arb& value, slong precision) {
  std::vector<Arb> out(3);
  arb_set(out[0].get(), value.get());
  arb_log_base_ui(out[1].get(), value.get(), 10, precision);
  arb_mul_ui(out[1].get(), out[1].get(), 20, precision);
  arb_inv(out[2].get(), value.get(), precision);
  return out;
}

// The candidate at a certified positive root of q (simple roots, none shared with f or g): the
// balls of u, sqrt(u), sqrt(f / g) and the values derived from it, at the root's ball tightened
// as far as the finisher asks, up to the precision at which g's ball must exclude zero.
rt::Result<Candidate> candidate_at(const ExactPolynomial& q, const CertifiedRoot& root,
                                   const ExactPolynomial& f, const ExactPolynomial& g) {
  const std::string_view refusal = "the peak's value could not be evaluated to its digits";
  RootBall u(q, root);
  double unrounded = 0.0;
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(
             u.precision(),
             [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
               OB_TRY(const bool tightened, u.tighten_to(bits));
               if (!tightened) return rt::PyError::value(std::string(refusal));
               OB_TRY(const Acb top, u.value_of(f));
               OB_TRY(const Acb bottom, u.value_of(g));
               if (acb_contains_zero(bottom.get())) return std::optional<std::vector<BallGroup>>();
               const long precision = u.precision();
               Arb value;
               arb_div(value.get(), acb_realref(top.get()), acb_realref(bottom.get()), precision);
               arb_sqrt(value.get(), value.get(), precision);
               unrounded = arf_get_d(arb_midref(value.get()), ARF_RND_NEAR);
               const Arb at = u.real_part();
               Arb w;
               arb_sqrt(w.get(), at.get(), precision);
               std::vector<Arb> balls = with_derived(value, precision);
               balls.push_back(at);
               balls.push_back(w);
               return std::optional(single_balls(balls));
             },
             deciding_precision(q, f, g)));
  if (!shown) return rt::PyError::value(std::string(refusal));
  const std::vector<double> v = single_values(*shown);
  return Candidate{v[3], v[4], v[0], v[1], v[2], unrounded, {&q, &root}};
}

// The stationary points of f / g with u > 0: the positive real roots of f'g - fg' but those
// where f vanishes (the value 0, never a peak) or g does (a root of B, none of which lies on
// the imaginary axis away from 0); `roots` keeps the roots the candidates point into.
rt::Result<std::vector<Candidate>> stationary_candidates(const PolynomialRoots& roots,
                                                         const ExactPolynomial& f, const ExactPolynomial& g) {
  std::vector<Candidate> candidates;
  for (const FactorRoots& factor : roots.factors) {
    for (const CertifiedRoot& root : factor.roots) {
      if (!root.real || arf_sgn(arb_midref(acb_realref(root.box.get()))) < 0) continue;
      OB_TRY(Candidate candidate, candidate_at(factor.q, root, f, g));
      candidates.push_back(candidate);
    }
  }
  std::ranges::sort(candidates, [](const Candidate& a, const Candidate& b) { return a.u < b.u; });
  return candidates;
}

// The candidate at w = 0: |A(0)| / |B(0)| from the exact constant terms, its derived values
// where it is not 0.
rt::Result<Candidate> candidate_at_zero(const ExactPolynomial& A, const ExactPolynomial& B) {
  const rt::Rational b0 = B.coefficient(0);
  if (b0 == 0) return rt::PyError::zero_division();
  const rt::Rational a0 = A.coefficient(0);
  if (a0 == 0) return Candidate{0.0, 0.0, 0.0, std::nullopt, std::nullopt, 0.0, {}};
  const rt::Rational value = abs(a0 / b0);
  Fmpz top, bottom;
  fmpz_set_mpz(top.get(), value.get_num_mpz_t());
  fmpz_set_mpz(bottom.get(), value.get_den_mpz_t());
  constexpr slong kFirstBits = 128;
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(kFirstBits, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
           OB_CHECK(charge_certified_work(kZeroValueProducts * product_steps(bits)));
           Arb x, y;
           arb_set_fmpz(x.get(), top.get());
           arb_set_fmpz(y.get(), bottom.get());
           arb_div(x.get(), x.get(), y.get(), bits);
           return std::optional(single_balls(with_derived(x, bits)));
         }));
  if (!shown) return rt::PyError::value("the peak's value could not be evaluated to its digits");
  const std::vector<double> v = single_values(*shown);
  return Candidate{0.0, 0.0, v[0], v[1], v[2], rt::rational_to_double_nearest(value), {}};
}

}  // namespace

rt::Result<RatioPeak> peak_of_ratio(const ExactPolynomial& A, const ExactPolynomial& B) {
  OB_TRY(Candidate best, candidate_at_zero(A, B));
  const ExactPolynomial f = squared_magnitude(A);
  const ExactPolynomial g = squared_magnitude(B);
  const ExactPolynomial h = derivative(f) * g - f * derivative(g);
  if (h.degree() >= 1) {
    const ExactPolynomial stationary = without_roots_of(without_roots_of(h, f), g);
    OB_TRY(const PolynomialRoots roots, certified_roots(stationary));
    OB_TRY(const std::vector<Candidate> candidates, stationary_candidates(roots, f, g));
    // The values themselves decide, not their shown digits: 1 + 5.6e-18 beside |G(0)| = 1 is the
    // peak, though both show 1.0. Of equal values the lower frequency is kept.
    RatioOrder order(f, g, stationary);
    for (const Candidate& c : candidates) {
      OB_TRY(const int higher, order.compare(c.at, best.at));
      if (higher > 0) best = c;
    }
  }
  return RatioPeak{float_value(best.value), best.db, best.inverse, float_value(best.w), best.unrounded};
}

}  // namespace ob::control

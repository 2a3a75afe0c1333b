#include "numerics/ratio_peak.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
#include "numerics/shown_digits.h"

namespace ob::control {
namespace {

constexpr std::string_view kUndecidedPeak = "the peak's value could not be evaluated to its digits";
constexpr slong kFirstPeakBits = 128;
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

// The numbers shown of the peak, in the order of their balls.
enum class PeakOutput { Value, Decibels, Inverse, Frequency };
constexpr std::array kPeakOutputs{PeakOutput::Value, PeakOutput::Decibels, PeakOutput::Inverse,
                                  PeakOutput::Frequency};

// The balls shown of the peak from those of u and of f / g at its point: sqrt(f / g), 20 log10 of
// it, its inverse and w = sqrt(u).
std::vector<Arb> peak_balls(const Arb& u, const Arb& ratio, slong precision) {
  std::vector<Arb> out(kPeakOutputs.size());
  arb_sqrt(out[0].get(), ratio.get(), precision);
  arb_log_base_ui(out[1].get(), out[0].get(), 10, precision);
  arb_mul_ui(out[1].get(), out[1].get(), 20, precision);
  arb_inv(out[2].get(), out[0].get(), precision);
  arb_sqrt(out[3].get(), u.get(), precision);
  return out;
}

// The polynomial in u that vanishes where an output is exactly t > 0: a value, its inverse or a
// frequency can be a rational 12-digit tie (the peak of 1 / (s + 577.5634765625) has that
// inverse). The decibels are none: 20 log10 v is rational only where v = 10^(p/q), and a tie asks
// for q in the millions, a degree no value at a root of these polynomials has.
std::optional<ExactPolynomial> tie_polynomial(PeakOutput output, const ExactPolynomial& f,
                                              const ExactPolynomial& g, const rt::Rational& t) {
  if (t <= 0) return std::nullopt;
  const ExactPolynomial square{rt::Rational(t * t)};
  switch (output) {
    case PeakOutput::Value: return f - square * g;
    case PeakOutput::Inverse: return square * f - g;
    case PeakOutput::Frequency: return ExactPolynomial{rt::Rational(-t * t), 1};
    case PeakOutput::Decibels: break;
  }
  return std::nullopt;
}

// Where the peak lies: the balls of u and of f(u) / g(u) at `bits` bits (none where g's ball holds
// 0 at that precision), and whether a polynomial vanishes there, decided exactly.
struct PeakPoint {
  std::function<rt::Result<std::optional<std::pair<Arb, Arb>>>(slong bits)> balls;
  std::function<rt::Result<bool>(const ExactPolynomial&)> vanishes;
  slong most_bits = kMostBits;
};

// A ball that straddles a 12-digit tie its output's exact value is: the tie's even neighbour's
// double in its place, for no ball around the tie ever decides it.
rt::Status settle_exact_tie(Arb& ball, PeakOutput output, const ExactPolynomial& f, const ExactPolynomial& g,
                            const PeakPoint& at) {
  const std::optional<std::pair<rt::Rational, double>> tie = straddled_tie(ball.get());
  if (!tie) return rt::Ok{};
  const std::optional<ExactPolynomial> p = tie_polynomial(output, f, g, tie->first);
  if (!p) return rt::Ok{};
  OB_TRY(const bool exact, at.vanishes(*p));
  if (exact) arb_set_d(ball.get(), tie->second);
  return rt::Ok{};
}

// The peak as shown at its point, f / g positive there: its balls tightened until each decides
// the digits it shows.
rt::Result<RatioPeak> shown_peak(const ExactPolynomial& f, const ExactPolynomial& g, const PeakPoint& at) {
  double unrounded = 0.0;
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(
             kFirstPeakBits,
             [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
               OB_TRY(const auto point, at.balls(bits));
               if (!point) return std::optional<std::vector<BallGroup>>();
               std::vector<Arb> balls = peak_balls(point->first, point->second, bits);
               unrounded = arf_get_d(arb_midref(balls[0].get()), ARF_RND_NEAR);
               for (std::size_t k = 0; k < balls.size(); ++k)
                 OB_CHECK(settle_exact_tie(balls[k], kPeakOutputs[k], f, g, at));
               return std::optional(single_balls(balls));
             },
             at.most_bits));
  if (!shown) return rt::PyError::value(std::string(kUndecidedPeak));
  const std::vector<double> v = single_values(*shown);
  return RatioPeak{float_value(v[0]), v[1], v[2], float_value(v[3]), unrounded};
}

// u = 0, f / g there exact.
PeakPoint point_at_zero(const ExactPolynomial& f, const ExactPolynomial& g) {
  return {[&](slong bits) -> rt::Result<std::optional<std::pair<Arb, Arb>>> {
            OB_CHECK(charge_certified_work(kZeroValueProducts * product_steps(bits)));
            Fmpq ratio;
            fmpq_set_mpq(ratio.get(), rt::Rational(f.coefficient(0) / g.coefficient(0)).get_mpq_t());
            std::pair<Arb, Arb> out;
            arb_set_fmpq(out.second.get(), ratio.get(), bits);
            return std::optional(std::move(out));
          },
          [&](const ExactPolynomial& p) -> rt::Result<bool> { return p.coefficient(0) == 0; }};
}

// A certified positive root of q (simple, no root of f or g), its ball tightened as far as the
// finisher asks, up to the precision at which g's ball must exclude zero.
PeakPoint point_at_root(RootBall& u, const ExactPolynomial& q, const ExactPolynomial& f,
                        const ExactPolynomial& g) {
  return {[&](slong bits) -> rt::Result<std::optional<std::pair<Arb, Arb>>> {
            OB_TRY(const bool tightened, u.tighten_to(bits));
            if (!tightened) return rt::PyError::value(std::string(kUndecidedPeak));
            OB_TRY(const Acb top, u.value_of(f));
            OB_TRY(const Acb bottom, u.value_of(g));
            if (acb_contains_zero(bottom.get())) return std::optional<std::pair<Arb, Arb>>();
            std::pair<Arb, Arb> out{u.real_part(), Arb()};
            arb_div(out.second.get(), acb_realref(top.get()), acb_realref(bottom.get()), u.precision());
            return std::optional(std::move(out));
          },
          [&](const ExactPolynomial& p) { return u.is_root_of(p); }, deciding_precision(q, f, g)};
}

// Whether the point a lies below the point b, two distinct points: u = 0 below every positive
// root, two roots' balls tightened until they part (distinct roots of one square-free
// polynomial part by the precision that separates its roots).
rt::Result<bool> lies_below(const RatioPoint& a, const RatioPoint& b, long most_bits) {
  if (a.factor == nullptr || b.factor == nullptr) return a.factor == nullptr;
  RootBall x(*a.factor, *a.root), y(*b.factor, *b.root);
  for (long bits = kFirstPeakBits;; bits *= 2) {
    if (arb_lt(acb_realref(x.ball().get()), acb_realref(y.ball().get()))) return true;
    if (arb_gt(acb_realref(x.ball().get()), acb_realref(y.ball().get()))) return false;
    if (bits > most_bits) return rt::PyError::value(std::string(kUndecidedPeak));
    OB_TRY(const bool x_tightened, x.tighten_to(bits));
    OB_TRY(const bool y_tightened, y.tighten_to(bits));
    if (!x_tightened || !y_tightened) return rt::PyError::value(std::string(kUndecidedPeak));
  }
}

// The largest value's point among u = 0 and the positive real roots of `stationary`, the lowest
// of equal values.
rt::Result<RatioPoint> peak_point(const PolynomialRoots& roots, const ExactPolynomial& stationary,
                                  const ExactPolynomial& f, const ExactPolynomial& g) {
  RatioOrder order(f, g, stationary);
  const long most_bits = deciding_precision(stationary, ExactPolynomial{1}, ExactPolynomial{1});
  RatioPoint best;
  for (const FactorRoots& factor : roots.factors) {
    for (const CertifiedRoot& root : factor.roots) {
      if (!root.real || arf_sgn(arb_midref(acb_realref(root.box.get()))) < 0) continue;
      const RatioPoint candidate{&factor.q, &root};
      OB_TRY(const int higher, order.compare(candidate, best));
      if (higher < 0) continue;
      if (higher == 0) {
        OB_TRY(const bool lower, lies_below(candidate, best, most_bits));
        if (!lower) continue;
      }
      best = candidate;
    }
  }
  return best;
}

}  // namespace

rt::Result<RatioPeak> peak_of_ratio(const ExactPolynomial& A, const ExactPolynomial& B) {
  if (B.coefficient(0) == 0) return rt::PyError::zero_division();
  const ExactPolynomial f = squared_magnitude(A);
  const ExactPolynomial g = squared_magnitude(B);
  const ExactPolynomial h = derivative(f) * g - f * derivative(g);
  if (h.degree() >= 1) {
    const ExactPolynomial stationary = without_roots_of(without_roots_of(h, f), g);
    OB_TRY(const PolynomialRoots roots, certified_roots(stationary));
    // The values themselves decide, not their shown digits: 1 + 5.6e-18 beside |G(0)| = 1 is the
    // peak, though both show 1.0. Only the peak's own digits are shown, so no other point's value
    // need carry its digits.
    OB_TRY(const RatioPoint best, peak_point(roots, stationary, f, g));
    if (best.factor != nullptr) {
      RootBall u(*best.factor, *best.root);
      return shown_peak(f, g, point_at_root(u, *best.factor, f, g));
    }
  }
  if (f.coefficient(0) == 0)
    return RatioPeak{float_value(0.0), std::nullopt, std::nullopt, float_value(0.0), 0.0};
  return shown_peak(f, g, point_at_zero(f, g));
}

}  // namespace ob::control

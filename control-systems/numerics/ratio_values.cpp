#include "numerics/ratio_values.h"

#include <flint/fmpq_mpoly.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "numerics/certified_work.h"
#include "numerics/deciding_precision.h"
#include "numerics/root_ball.h"

namespace ob::control {
namespace {

constexpr std::string_view kUndecidedComparison = "the peak's value could not be evaluated to its digits";
constexpr long kFirstComparisonBits = 128;

// The bivariate polynomials in (u, r) of the resultant, their context with them.
class BivariateRing {
 public:
  BivariateRing() { fmpq_mpoly_ctx_init(ctx_, 2, ORD_LEX); }
  ~BivariateRing() { fmpq_mpoly_ctx_clear(ctx_); }
  BivariateRing(const BivariateRing&) = delete;
  BivariateRing& operator=(const BivariateRing&) = delete;
  const fmpq_mpoly_ctx_struct* get() const { return ctx_; }

 private:
  fmpq_mpoly_ctx_t ctx_;
};

class Bivariate {
 public:
  explicit Bivariate(const BivariateRing& ring) : ring_(ring) { fmpq_mpoly_init(p_, ring_.get()); }
  ~Bivariate() { fmpq_mpoly_clear(p_, ring_.get()); }
  Bivariate(const Bivariate&) = delete;
  Bivariate& operator=(const Bivariate&) = delete;
  fmpq_mpoly_struct* get() { return p_; }

  // Adds c(u) r^power.
  void add(const ExactPolynomial& c, ulong power) {
    Fmpq coefficient, sum;
    for (long k = 0; k <= c.degree(); ++k) {
      const std::array<ulong, 2> exponents{static_cast<ulong>(k), power};
      fmpq_poly_get_coeff_fmpq(coefficient.get(), c.get(), k);
      fmpq_mpoly_get_coeff_fmpq_ui(sum.get(), p_, exponents.data(), ring_.get());
      fmpq_add(sum.get(), sum.get(), coefficient.get());
      fmpq_mpoly_set_coeff_fmpq_ui(p_, sum.get(), exponents.data(), ring_.get());
    }
  }

  // The polynomial in r of a result free of u.
  ExactPolynomial in_r() {
    ExactPolynomial out;
    Fmpq coefficient;
    const slong degree = fmpq_mpoly_degree_si(p_, 1, ring_.get());
    for (slong k = 0; k <= degree; ++k) {
      const std::array<ulong, 2> exponents{0, static_cast<ulong>(k)};
      fmpq_mpoly_get_coeff_fmpq_ui(coefficient.get(), p_, exponents.data(), ring_.get());
      fmpq_poly_set_coeff_fmpq(out.get(), k, coefficient.get());
    }
    return out;
  }

 private:
  const BivariateRing& ring_;
  fmpq_mpoly_t p_;
};

// Res_u(q(u), f(u) - r g(u)): its roots are f/g at the roots of q. Nothing where FLINT declines.
std::optional<ExactPolynomial> values_at_roots(const ExactPolynomial& q, const ExactPolynomial& f,
                                               const ExactPolynomial& g) {
  const BivariateRing ring;
  Bivariate Q(ring), P(ring), R(ring);
  Q.add(q, 0);
  P.add(f, 0);
  P.add(ExactPolynomial{-1} * g, 1);
  if (fmpq_mpoly_resultant(R.get(), Q.get(), P.get(), 0, ring.get()) == 0) return std::nullopt;
  return R.in_r();
}

// The determinant of the Sylvester matrix, m = deg q + deg P rows of products whose size grows
// with the coefficients and the degrees, priced as m^3 products at that size.
std::uint64_t resultant_steps(const ExactPolynomial& q, const ExactPolynomial& f, const ExactPolynomial& g) {
  const long p_degree = std::max(f.degree(), g.degree());
  const auto m = static_cast<std::uint64_t>(q.degree() + p_degree);
  const long bits =
      coefficient_bits(q) * p_degree + std::max(coefficient_bits(f), coefficient_bits(g)) * q.degree();
  return m * m * m * product_steps(bits);
}

// The ends of f/g at a point, exactly: f(0)/g(0) at u = 0, else the ends of the ball of f/g at
// the root tightened to `bits`; nothing where that ball is not finite.
rt::Result<std::optional<std::pair<rt::Rational, rt::Rational>>> value_ends(const ExactPolynomial& f,
                                                                            const ExactPolynomial& g,
                                                                            const RatioPoint& point,
                                                                            long bits) {
  using Ends = std::optional<std::pair<rt::Rational, rt::Rational>>;
  if (point.factor == nullptr) {
    const rt::Rational at_zero(f.coefficient(0) / g.coefficient(0));
    return Ends(std::pair{at_zero, at_zero});
  }
  RootBall u(*point.factor, *point.root);
  OB_TRY(const bool tightened, u.tighten_to(bits));
  if (!tightened) return rt::PyError::value(std::string(kUndecidedComparison));
  OB_TRY(const Acb top, u.value_of(f));
  OB_TRY(const Acb bottom, u.value_of(g));
  Arb value;
  arb_div(value.get(), acb_realref(top.get()), acb_realref(bottom.get()), u.precision());
  if (!arb_is_finite(value.get())) return Ends();
  return Ends(exact_ends(value.get()));
}

}  // namespace

RatioOrder::RatioOrder(const ExactPolynomial& f, const ExactPolynomial& g, const ExactPolynomial& q)
    : f_(f), g_(g), q_(q), most_bits_(deciding_precision(q, f, g)) {}

rt::Result<bool> RatioOrder::one_value_between(const rt::Rational& lo, const rt::Rational& hi,
                                               long end_bits) {
  if (!values_) {
    OB_CHECK(charge_certified_work(resultant_steps(q_, f_, g_)));
    std::optional<ExactPolynomial> at_roots = values_at_roots(q_, f_, g_);
    if (!at_roots || at_roots->is_zero()) return rt::PyError::value(std::string(kUndecidedComparison));
    const ExactPolynomial at_zero{rt::Rational(-f_.coefficient(0)), g_.coefficient(0)};
    const ExactPolynomial V = at_zero * *at_roots;
    const ExactPolynomial repeated = common_divisor(V, derivative(V));
    const ExactPolynomial squarefree = repeated.degree() > 0 ? exact_quotient(V, repeated) : V;
    values_.emplace(squarefree);
    values_degree_ = squarefree.degree();
    values_bits_ = coefficient_bits(squarefree);
    most_bits_ += deciding_precision(squarefree, ExactPolynomial{1}, ExactPolynomial{1});
  }
  // Sturm's sequence at the two ends: about d^2 products of the coefficients' size and d powers
  // of the ends.
  const auto d = static_cast<std::uint64_t>(values_degree_);
  OB_CHECK(
      charge_certified_work(2 * (d + 1) * (d + 1) * product_steps(values_bits_ + values_degree_ * end_bits)));
  return values_->roots_between(lo, hi) == 1;
}

rt::Result<int> RatioOrder::compare(const RatioPoint& a, const RatioPoint& b) {
  for (long bits = kFirstComparisonBits; bits <= most_bits_; bits *= 2) {
    OB_TRY(const auto ends_a, value_ends(f_, g_, a, bits));
    OB_TRY(const auto ends_b, value_ends(f_, g_, b, bits));
    if (ends_a && ends_b) {
      if (ends_a->second < ends_b->first) return -1;
      if (ends_b->second < ends_a->first) return 1;
      OB_TRY(const bool equal, one_value_between(std::min(ends_a->first, ends_b->first),
                                                 std::max(ends_a->second, ends_b->second), bits));
      if (equal) return 0;
    }
  }
  return rt::PyError::value(std::string(kUndecidedComparison));
}

}  // namespace ob::control

#include "numerics/crossings.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "numerics/certified_roots.h"
#include "numerics/certified_work.h"
#include "numerics/deciding_precision.h"
#include "numerics/exact_polynomial.h"
#include "numerics/point_value.h"
#include "numerics/quotient_balls.h"
#include "numerics/root_ball.h"
#include "numerics/shown_balls.h"
#include "numerics/shown_digits.h"
#include "numerics/shown_roots.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/fraction.h"
#include "runtime/items.h"
#include "runtime/number_builtins.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// The tolerance of every loop's crossing search.
constexpr double kCrossingTolerance = 1e-7;

// Every root of p but those at 0, counted with multiplicity: the certified roots of each
// square-free factor, each with the nearest doubles of its parts, which the rules read.
struct FoundRoot {
  std::complex<double> value;
  std::size_t factor;
  std::size_t root;
};
struct FoundRoots {
  PolynomialRoots certified;
  std::vector<FoundRoot> found;
};

// The real part of a root as the rules read it: 0.0 for a root off the real axis whose real part
// lies past its twelfth digit (as the root itself shows it), so that a root on the imaginary axis,
// whose box straddles it, is no crossing at the noise of the box's midpoint; else the nearest
// double.
double real_part_read(const CertifiedRoot& root) {
  if (!root.real && shown_part(acb_realref(root.box.get()), root.box.get()) == 0.0) return 0.0;
  return nearest_real_part(root);
}

// The roots of p (not zero) but those at 0. The Overflow error when a root lies beyond the float
// range.
rt::Result<FoundRoots> nonzero_roots(const ExactPolynomial& p) {
  FoundRoots roots;
  OB_TRY(roots.certified, certified_roots(p));
  for (std::size_t f = 0; f < roots.certified.factors.size(); ++f) {
    const FactorRoots& factor = roots.certified.factors[f];
    for (std::size_t k = 0; k < factor.roots.size(); ++k) {
      const CertifiedRoot& root = factor.roots[k];
      const double re = real_part_read(root);
      const double im = root.real ? 0.0 : nearest_imaginary_part(root);
      if (!std::isfinite(std::hypot(re, im))) return rt::PyError::overflow();
      roots.found.insert(roots.found.end(), static_cast<std::size_t>(factor.multiplicity * root.count),
                         FoundRoot{{re, im}, f, k});
    }
  }
  return roots;
}

// The crossings among the roots by the rules at the frequency `unit`: a root is real when
// |Im r| <= tol max(unit, |r|), a crossing when its real part is positive; ascending, and
// refused when two lie within 1e-7 max(unit, w) of each other. A crossing the rules accept is a
// simple real root, as a pair or a repeated root gives two crossings that close.
rt::Result<std::vector<FoundRoot>> crossings_at_unit(const std::vector<FoundRoot>& roots, double tol,
                                                     double unit) {
  std::vector<FoundRoot> crossings;
  for (const FoundRoot& r : roots) {
    if (std::fabs(r.value.imag()) <= tol * std::max(unit, std::abs(r.value)) && 0.0 < r.value.real())
      crossings.push_back(r);
  }
  std::ranges::sort(crossings,
                    [](const FoundRoot& a, const FoundRoot& b) { return a.value.real() < b.value.real(); });
  for (std::size_t k = 1; k < crossings.size(); ++k) {
    const double w = crossings[k].value.real();
    const bool repeated = w - crossings[k - 1].value.real() <= 1e-7 * std::max(unit, w);
    OB_CHECK(require(!repeated, "a repeated (tangential) crossing: the result is not well defined"));
  }
  return crossings;
}

// The crossings of p (of degree 1 or more), exactly as it is: a root at
// w = 0 is an exact root, so none is blurred into a small crossing at any frequency scale.
struct Crossings {
  FoundRoots roots;
  std::vector<FoundRoot> crossings;
};

rt::Result<Crossings> exact_crossings(const ExactPolynomial& p, double tol) {
  OB_TRY(FoundRoots roots, nonzero_roots(p));
  rt::Result<std::vector<FoundRoot>> crossings = crossings_at_unit(roots.found, tol, 1.0);
  if (!crossings.ok()) {
    // Below 1 rad/s the rules' floor of 1 is an absolute distance that crossings of a slow
    // loop, or the slow crossings of a loop whose poles spread over many decades, lie within:
    // they decide again at each root's own scale.
    rt::Result<std::vector<FoundRoot>> scale_free = crossings_at_unit(roots.found, tol, 0.0);
    if (scale_free.ok()) crossings = std::move(scale_free);
  }
  OB_TRY(std::vector<FoundRoot> found, std::move(crossings));
  return Crossings{std::move(roots), std::move(found)};
}

// The crossings' nearest doubles as a list of floats.
PyValue crossing_values(const std::vector<FoundRoot>& crossings) {
  ValueList values;
  for (const FoundRoot& c : crossings) values.push_back(float_value(c.value.real()));
  return rt::make_list(std::move(values));
}

// p(jw) = R(w) + j I(w) exactly: the power k goes to R when k is even and to I when it is odd,
// with the sign of j^k.
struct ExactJwParts {
  ExactPolynomial real;
  ExactPolynomial imaginary;
};

ExactJwParts exact_jw_parts(const ExactPolynomial& p) {
  ExactJwParts parts;
  for (long k = 0; k <= p.degree(); ++k) {
    const rt::Rational c = p.coefficient(k);
    (k % 2 == 0 ? parts.real : parts.imaginary).set_coefficient(k, (k / 2) % 2 == 0 ? c : rt::Rational(-c));
  }
  return parts;
}

// The crossings of an exact polynomial in w: none when it is a constant.
rt::Result<Crossings> crossings_of(const ExactPolynomial& q) {
  if (q.degree() < 1) return Crossings{};
  return exact_crossings(q, kCrossingTolerance);
}

// The loop top / bottom in w, by the parts of each at jw.
struct JwLoop {
  ExactJwParts top, bottom;
};

rt::Result<JwLoop> jw_loop(const PyValue& top, const PyValue& bottom) {
  OB_TRY(const ExactPolynomial exact_top, exact_polynomial(top));
  OB_TRY(const ExactPolynomial exact_bottom, exact_polynomial(bottom));
  return JwLoop{exact_jw_parts(exact_top), exact_jw_parts(exact_bottom)};
}

// The frequencies at which |a(jw)|^2 = weight |b(jw)|^2.
rt::Result<Crossings> level_roots(const JwLoop& loop, const PyValue& weight) {
  OB_TRY(PyValue exact_weight, rt::builtin_fraction({weight}));
  const ExactJwParts& a = loop.top;
  const ExactJwParts& b = loop.bottom;
  const ExactPolynomial a2 = a.real * a.real + a.imaginary * a.imaginary;
  const ExactPolynomial b2 = b.real * b.real + b.imaginary * b.imaginary;
  return crossings_of(a2 - ExactPolynomial{rt::to_rational(exact_weight)} * b2);
}

// The frequencies at which a(jw) conj b(jw) is real.
rt::Result<Crossings> aligned_roots(const JwLoop& loop) {
  const ExactJwParts& a = loop.top;
  const ExactJwParts& b = loop.bottom;
  return crossings_of(a.imaginary * b.real - a.real * b.imaginary);
}

// The frequencies at which a(jw) / b(jw) is real: those where a(jw) conj b(jw) is, but for the
// zeros of b(jw) on the axis (the roots common to its real and imaginary parts), set aside.
rt::Result<Crossings> aligned_quotient_roots(const JwLoop& loop) {
  const ExactJwParts& a = loop.top;
  const ExactJwParts& b = loop.bottom;
  const ExactPolynomial q = a.imaginary * b.real - a.real * b.imaginary;
  if (q.degree() < 1) return Crossings{};
  return crossings_of(without_roots_of(q, common_divisor(b.real, b.imaginary)));
}

// Whether num(jw) / den(jw) has a negative real part, decided exactly at the double w:
// Re(N / D) < 0 exactly when Re(N conj D) < 0, where the rounded quotient of a loop far below 1
// underflows to 0 and has no sign.
rt::Result<bool> negative_real_part_at(const PyValue& num, const PyValue& den, double w) {
  OB_TRY(const ExactPolynomial n, exact_polynomial(num));
  OB_TRY(const ExactPolynomial d, exact_polynomial(den));
  OB_TRY(ExactComplex point, exact_point(0.0, w));
  const ExactComplex d_at_w = value_at(d, point);
  OB_CHECK(require(!d_at_w.is_zero(), "the transfer function has a pole at this point"));
  const ExactComplex n_at_w = value_at(n, point);
  return n_at_w.re * d_at_w.re + n_at_w.im * d_at_w.im < 0;
}

// Re(a(jw) conj b(jw)), exactly.
ExactPolynomial real_part_of_product(const JwLoop& loop) {
  const ExactJwParts& a = loop.top;
  const ExactJwParts& b = loop.bottom;
  return a.real * b.real + a.imaginary * b.imaginary;
}

// Whether num(jw) / den(jw) has a negative real part at the crossing c itself, not at its nearest
// double: beside a zero a hair off the axis the loop's phase turns by half a turn within a double's
// spacing, and the double reads the other side. Re(N conj D) is decided on the root's ball,
// tightened until it excludes zero (past deciding_precision it must). Where it vanishes at the
// root (N or D is zero there), or the rules took a root off the real axis, the double decides.
rt::Result<bool> negative_real_part_at_crossing(const PyValue& num, const PyValue& den, const JwLoop& loop,
                                                const Crossings& aligned, const FoundRoot& c) {
  const FactorRoots& factor = aligned.roots.certified.factors[c.factor];
  const CertifiedRoot& root = factor.roots[c.root];
  if (!root.real) return negative_real_part_at(num, den, c.value.real());
  const ExactPolynomial re = real_part_of_product(loop);
  RootBall w(factor.q, root);
  OB_TRY(const bool vanishes, w.is_root_of(re));
  if (vanishes) return negative_real_part_at(num, den, c.value.real());
  const long limit = deciding_precision(factor.q, re, re);
  for (;;) {
    OB_TRY(const Acb value, w.value_of(re));
    if (!arb_contains_zero(acb_realref(value.get()))) return arb_is_negative(acb_realref(value.get())) != 0;
    OB_TRY(const bool tightened, w.precision() < limit ? w.tighten() : rt::Result<bool>(false));
    if (!tightened) return rt::PyError::value("the crossing could not be evaluated to its digits");
  }
}

// The phase crossovers among the crossings where num(jw) conj den(jw) is real.
rt::Result<Crossings> phase_crossover_roots(const PyValue& num, const PyValue& den, const JwLoop& loop) {
  OB_TRY(Crossings aligned, aligned_roots(loop));
  std::vector<FoundRoot> negative;
  for (const FoundRoot& c : aligned.crossings) {
    OB_TRY(bool keep, negative_real_part_at_crossing(num, den, loop, aligned, c));
    if (keep) negative.push_back(c);
  }
  aligned.crossings = std::move(negative);
  return aligned;
}

// The first precision of the finisher's passes at a crossing, and the products of the loop's
// quotient and outputs on the root's ball.
constexpr slong kFirstBits = 128;
constexpr std::uint64_t kLoopProducts = 60;
// The products one product of Ku and Pu takes: its factor and its powers (Ku and Pu are formed
// once for all of them, Ku charged as one of the loop's outputs).
constexpr std::uint64_t kUltimateProducts = 4;

// The loop's quotient top(jw) / bottom(jw) at the root's ball: its parts and squared modulus.
rt::Result<QuotientBalls> loop_quotient(const RootBall& w, const JwLoop& loop) {
  const slong bits = w.precision();
  // The parts' values at the real w are real.
  const auto at_jw = [&w](const ExactJwParts& p) -> rt::Result<Acb> {
    OB_TRY(const Acb re, w.value_of(p.real));
    OB_TRY(const Acb im, w.value_of(p.imaginary));
    Acb out;
    acb_set_arb_arb(out.get(), acb_realref(re.get()), acb_realref(im.get()));
    return out;
  };
  OB_TRY(const Acb a, at_jw(loop.top));
  OB_TRY(const Acb b, at_jw(loop.bottom));
  Acb q;
  acb_div(q.get(), a.get(), b.get(), bits);
  QuotientBalls balls;
  acb_get_real(balls.re.get(), q.get());
  acb_get_imag(balls.im.get(), q.get());
  acb_abs(balls.modulus_squared.get(), q.get(), bits);
  arb_sqr(balls.modulus_squared.get(), balls.modulus_squared.get(), bits);
  return balls;
}

// The root's ball, or where it straddles a 12-digit tie that is the root itself (q there is
// exactly 0), the double of the tie's even neighbour: no ball around the tie ever decides it.
Arb frequency_ball(const RootBall& w, const ExactPolynomial& q) {
  Arb ball = w.real_part();
  const std::optional<std::pair<rt::Rational, double>> tie = straddled_tie(ball.get());
  if (tie && value_at(q, ExactComplex{tie->first, 0}).is_zero()) arb_set_d(ball.get(), tie->second);
  return ball;
}

// 2 pi / w on the root's own ball: the tie's double that frequency_ball may put in its place is
// the frequency's shown value, not the root.
Arb period_ball(const RootBall& w) {
  const slong bits = w.precision();
  Arb period;
  arb_const_pi(period.get(), bits);
  arb_mul_2exp_si(period.get(), period.get(), 1);
  arb_div(period.get(), period.get(), acb_realref(w.ball().get()), bits);
  return period;
}

// x^k on balls, k of either sign.
void multiply_by_power(Arb& product, const Arb& x, int k, slong bits) {
  for (int i = 0; i < std::abs(k); ++i) {
    if (k > 0)
      arb_mul(product.get(), product.get(), x.get(), bits);
    else
      arb_div(product.get(), product.get(), x.get(), bits);
  }
}

// factor Ku^ku_power Pu^pu_power on the balls of Ku = 1 / |L| and Pu; an exact 0 for a factor
// of 0.
Arb product_ball(const UltimateProduct& product, const Arb& Ku, const Arb& Pu, slong bits) {
  Arb x;
  if (product.factor == 0) return x;
  Fmpq factor;
  fmpq_set_mpq(factor.get(), product.factor.get_mpq_t());
  arb_set_fmpq(x.get(), factor.get(), bits);
  multiply_by_power(x, Ku, product.ku_power, bits);
  multiply_by_power(x, Pu, product.pu_power, bits);
  return x;
}

// The balls of the products of Ku = 1 / |L| and Pu = 2 pi / w, appended to `balls`.
void append_product_balls(std::vector<Arb>& balls, std::span<const UltimateProduct> products,
                          const QuotientBalls& L, const RootBall& w) {
  if (products.empty()) return;
  static constexpr QuotientOutput kUltimateGain[] = {QuotientOutput::InverseModulus};
  const Arb Ku = std::move(quotient_output_balls(L, kUltimateGain, w.precision()).front());
  const Arb Pu = period_ball(w);
  for (const UltimateProduct& product : products)
    balls.push_back(product_ball(product, Ku, Pu, w.precision()));
}

// What the exact value of a shown ball is, for the test of an exact tie: the real part of the
// loop's quotient L = a / b (a gain at which the loop's roots cross), or factor |L|^power (the
// gain margin, the ultimate gain and its multiples); or a value that at a crossing, an algebraic
// w, is never a rational 12-digit tie (angles and decibels are rational only at the axes or at
// integers, a power of the period 2 pi / w is transcendental).
struct ExactForm {
  enum class Kind { NeverTied, Re, ModulusPower } kind = Kind::NeverTied;
  rt::Rational factor = 1;
  int power = 0;
};

ExactForm form_of(QuotientOutput output) {
  switch (output) {
    case QuotientOutput::Re: return {ExactForm::Kind::Re};
    case QuotientOutput::InverseModulus: return {ExactForm::Kind::ModulusPower, 1, -1};
    default: return {};
  }
}

ExactForm form_of(const UltimateProduct& product) {
  if (product.factor == 0 || product.pu_power != 0) return {};
  return {ExactForm::Kind::ModulusPower, product.factor, -product.ku_power};
}

// The loop's quotient L = a / b in w, as the polynomials Re(a conj b), |a|^2 and |b|^2 of its
// parts: Re L = re / |b|^2 and |L|^2 = |a|^2 / |b|^2.
struct LoopSquares {
  ExactPolynomial re, top, bottom;
};

LoopSquares loop_squares(const JwLoop& loop) {
  const ExactJwParts& a = loop.top;
  const ExactJwParts& b = loop.bottom;
  return LoopSquares{real_part_of_product(loop), a.real * a.real + a.imaginary * a.imaginary,
                     b.real * b.real + b.imaginary * b.imaginary};
}

ExactPolynomial polynomial_power(const ExactPolynomial& p, int k) {
  ExactPolynomial out{1};
  for (int i = 0; i < k; ++i) out = out * p;
  return out;
}

ExactPolynomial constant(const rt::Rational& c) {
  return ExactPolynomial{c};
}

// The polynomial in w that vanishes exactly where the value of `form` is t, or nothing where it
// never can: factor |L|^power = t exactly where t has the factor's sign and
// factor^2 |a|^(2 power) = t^2 |b|^(2 power) (either side's powers moved across for a negative
// power).
std::optional<ExactPolynomial> tie_polynomial(const ExactForm& form, const LoopSquares& L,
                                              const rt::Rational& t) {
  switch (form.kind) {
    case ExactForm::Kind::NeverTied: return std::nullopt;
    case ExactForm::Kind::Re: return L.re - constant(t) * L.bottom;
    case ExactForm::Kind::ModulusPower: break;
  }
  if (sgn(t) != sgn(form.factor)) return std::nullopt;
  const ExactPolynomial& larger = form.power >= 0 ? L.top : L.bottom;
  const ExactPolynomial& smaller = form.power >= 0 ? L.bottom : L.top;
  const int k = std::abs(form.power);
  return constant(form.factor * form.factor) * polynomial_power(larger, k) -
         constant(t * t) * polynomial_power(smaller, k);
}

// A ball that straddles a 12-digit tie its exact value is, at the crossing w (the one root of q
// in w's ball): the tie's even neighbour's double in its place, for no ball around the tie ever
// decides it. The value is the tie exactly when the tie's polynomial shares that root with q.
rt::Status settle_exact_tie(Arb& ball, const ExactForm& form, const LoopSquares& L, const RootBall& w) {
  const std::optional<std::pair<rt::Rational, double>> tie = straddled_tie(ball.get());
  if (!tie) return rt::Ok{};
  const std::optional<ExactPolynomial> p = tie_polynomial(form, L, tie->first);
  if (!p) return rt::Ok{};
  OB_TRY(const bool exact, w.is_root_of(*p));
  if (exact) arb_set_d(ball.get(), tie->second);
  return rt::Ok{};
}

// One crossing as shown: its frequency, the loop's outputs there and the products of Ku and Pu,
// from the root's ball tightened until every one is decided.
rt::Result<ShownCrossing> shown_crossing(const Crossings& c, const FoundRoot& crossing, const JwLoop& loop,
                                         std::span<const QuotientOutput> outputs,
                                         std::span<const UltimateProduct> products = {}) {
  const FactorRoots& factor = c.roots.certified.factors[crossing.factor];
  const ExactPolynomial& q = factor.q;
  RootBall w(q, factor.roots[crossing.root]);
  const LoopSquares squares = loop_squares(loop);
  const std::size_t values = outputs.size() + products.size();
  OB_TRY(
      const std::optional<std::vector<std::vector<double>>> shown,
      shown_by_passes(kFirstBits, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
        OB_TRY(const bool tightened, w.tighten_to(bits));
        if (!tightened) return std::optional<std::vector<BallGroup>>();
        std::vector<Arb> balls{frequency_ball(w, q)};
        if (values == 0) return std::optional(single_balls(balls));
        const std::uint64_t loop_outputs = outputs.size() + (products.empty() ? 0 : 1);
        OB_CHECK(charge_certified_work((kLoopProducts * loop_outputs + kUltimateProducts * products.size()) *
                                       product_steps(w.precision())));
        OB_TRY(const QuotientBalls L, loop_quotient(w, loop));
        for (Arb& x : quotient_output_balls(L, outputs, w.precision())) balls.push_back(std::move(x));
        append_product_balls(balls, products, L, w);
        for (std::size_t k = 0; k < values; ++k) {
          const ExactForm form =
              k < outputs.size() ? form_of(outputs[k]) : form_of(products[k - outputs.size()]);
          OB_CHECK(settle_exact_tie(balls[k + 1], form, squares, w));
        }
        return std::optional(single_balls(balls));
      }));
  if (!shown) return rt::PyError::value("the crossing could not be evaluated to its digits");
  const std::vector<double> shown_values = single_values(*shown);
  ShownCrossing out{shown_values.front(), {}, {}};
  for (std::size_t k = 0; k < outputs.size(); ++k)
    out.outputs.push_back(in_range(outputs[k], shown_values[k + 1]));
  out.products.assign(shown_values.begin() + 1 + static_cast<std::ptrdiff_t>(outputs.size()),
                      shown_values.end());
  return out;
}

rt::Result<std::vector<ShownCrossing>> shown_crossings(const Crossings& c, const JwLoop& loop,
                                                       std::span<const QuotientOutput> outputs,
                                                       std::span<const UltimateProduct> products = {}) {
  std::vector<ShownCrossing> shown;
  for (const FoundRoot& crossing : c.crossings) {
    OB_TRY(ShownCrossing one, shown_crossing(c, crossing, loop, outputs, products));
    shown.push_back(std::move(one));
  }
  return shown;
}

}  // namespace

PyResult level_crossings(const PyValue& a, const PyValue& b, const PyValue& weight) {
  OB_TRY(JwLoop loop, jw_loop(a, b));
  OB_TRY(Crossings crossings, level_roots(loop, weight));
  OB_TRY(std::vector<ShownCrossing> shown, shown_crossings(crossings, loop, {}));
  ValueList values;
  for (const ShownCrossing& c : shown) values.push_back(float_value(c.w));
  return rt::make_list(std::move(values));
}

PyResult aligned_crossings(const PyValue& a, const PyValue& b) {
  OB_TRY(JwLoop loop, jw_loop(a, b));
  OB_TRY(Crossings crossings, aligned_quotient_roots(loop));
  return crossing_values(crossings.crossings);
}

PyResult tf_eval(const PyValue& num, const PyValue& den, const PyValue& s) {
  OB_TRY(const ExactPolynomial n, exact_polynomial(num));
  OB_TRY(const ExactPolynomial d, exact_polynomial(den));
  OB_TRY(PyValue point, rt::builtin_complex({s}));
  OB_TRY(ExactComplex exact_s, exact_point(point.real(), point.imag()));
  const ExactComplex d_at_s = value_at(d, exact_s);
  OB_CHECK(require(!d_at_s.is_zero(), "the transfer function has a pole at this point"));
  const QuotientParts value = quotient_parts(value_at(n, exact_s), d_at_s);
  // A real point gives a real value, as the quotient of two real numbers does.
  if (!s.is(rt::Kind::Complex)) return float_value(value.re);
  return PyValue::from_complex(value.re, value.im);
}

PyResult phase_crossings(const PyValue& num, const PyValue& den) {
  OB_TRY(JwLoop loop, jw_loop(num, den));
  OB_TRY(Crossings crossings, phase_crossover_roots(num, den, loop));
  return crossing_values(crossings.crossings);
}

PyResult stability_margins_core(const PyValue& num, const PyValue& den) {
  return phase_crossings(num, den);
}

rt::Result<std::vector<ShownCrossing>> shown_gain_crossovers(const PyValue& num, const PyValue& den,
                                                             std::span<const QuotientOutput> outputs) {
  OB_TRY(JwLoop loop, jw_loop(num, den));
  OB_TRY(Crossings crossings, level_roots(loop, int_value(1)));
  return shown_crossings(crossings, loop, outputs);
}

rt::Result<bool> aligned_crossing_negative(const PyValue& a, const PyValue& b, std::size_t index) {
  OB_TRY(JwLoop loop, jw_loop(a, b));
  OB_TRY(Crossings crossings, aligned_quotient_roots(loop));
  return negative_real_part_at_crossing(a, b, loop, crossings, crossings.crossings.at(index));
}

rt::Result<ShownCrossing> shown_aligned_crossing(const PyValue& a, const PyValue& b, std::size_t index,
                                                 std::span<const QuotientOutput> outputs) {
  OB_TRY(JwLoop loop, jw_loop(a, b));
  OB_TRY(Crossings crossings, aligned_quotient_roots(loop));
  return shown_crossing(crossings, crossings.crossings.at(index), loop, outputs);
}

rt::Result<std::vector<ShownCrossing>> shown_phase_crossovers(const PyValue& num, const PyValue& den,
                                                              std::span<const QuotientOutput> outputs,
                                                              std::span<const UltimateProduct> products) {
  OB_TRY(JwLoop loop, jw_loop(num, den));
  OB_TRY(Crossings crossings, phase_crossover_roots(num, den, loop));
  return shown_crossings(crossings, loop, outputs, products);
}

}  // namespace ob::control

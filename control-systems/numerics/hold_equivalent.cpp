#include "numerics/hold_equivalent.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "numerics/ball.h"

namespace ob::control {
namespace {

// Each coefficient is certified to this many bits of itself.
constexpr double kCertifiedBits = 64.0;
constexpr mpfr_prec_t kDoubleBits = 53;
// The precision stops rising here: a result not certified by then is refused, not shown.
constexpr mpfr_prec_t kMostBits = 4096;
// A centre beyond this needs more halvings than the precision can carry; such a plant is
// refused before any work (the callers' pole-size limits keep |c| below 40).
constexpr double kLargestCentre = 0x1p1000;
constexpr const char* kNotCertified = "the hold equivalent could not be certified for this plant";
constexpr const char* kStepNotCertified = "the step response could not be certified for this plant";

using RingElement = std::vector<Ball>;  // a polynomial in y, lowest power first

// The monic y^N + low[N - 1] y^(N - 1) + ... + low[0].
struct Modulus {
  std::vector<Ball> low;
  std::size_t degree() const { return low.size(); }
};

// A product by an exact zero adds nothing, not even to a bound.
bool exactly_zero(const Ball& b) {
  return b.magnitude() == 0.0 && b.radius_in_units() == 0.0;
}

RingElement zero_polynomial(std::size_t size, BallPrecision precision) {
  return RingElement(size, Ball(0.0, precision));
}

// Arithmetic modulo the monic modulus. A product's coefficients up to degree 2N - 2 are formed in
// storage kept from one product to the next.
class Ring {
 public:
  explicit Ring(const Modulus& m) : m_(m), wide_(zero_polynomial(2 * m.degree() - 1, precision())) {}

  std::size_t degree() const { return m_.degree(); }
  BallPrecision precision() const { return {m_.low.front().bits()}; }
  RingElement zero() const { return zero_polynomial(degree(), precision()); }

  // out = f g; out may be f or g.
  void multiply(const RingElement& f, const RingElement& g, RingElement& out) {
    for (Ball& c : wide_) c.set_zero();
    for (std::size_t j = 0; j < g.size(); ++j) {
      if (exactly_zero(g[j])) continue;
      for (std::size_t i = 0; i < f.size(); ++i) wide_[i + j].add_product(f[i], g[j]);
    }
    reduce_into(out);
  }

  // out = f^2, each cross product formed once and doubled; out may be f.
  void square(const RingElement& f, RingElement& out) {
    for (Ball& c : wide_) c.set_zero();
    for (std::size_t i = 0; i < f.size(); ++i) {
      for (std::size_t j = i + 1; j < f.size(); ++j) wide_[i + j].add_product(f[i], f[j]);
    }
    for (Ball& c : wide_) c.scale_by_power_of_two(1);
    for (std::size_t i = 0; i < f.size(); ++i) wide_[2 * i].add_product(f[i], f[i]);
    reduce_into(out);
  }

  // f = f x, in place: the coefficients move up one power, and the one that reaches y^N comes
  // back as -f_(N-1) (low[0] + low[1] y + ...).
  void times_x(RingElement& f) const {
    for (std::size_t i = f.size() - 1; i > 0; --i) swap(f[i], f[i - 1]);  // f[0] is f_(N-1)
    for (std::size_t i = 1; i < f.size(); ++i) f[i].subtract_product(f[0], m_.low[i]);
    (f[0] *= m_.low[0]).negate();
  }

  // out = f x + c f; out is not f.
  void times_x_plus_multiple(const RingElement& f, const Ball& c, RingElement& out) const {
    const Ball& top = f.back();
    for (std::size_t i = 0; i < f.size(); ++i) {
      out[i].set_product(c, f[i]);
      if (i > 0) out[i] += f[i - 1];
      out[i].subtract_product(top, m_.low[i]);
    }
  }

  // The columns of the multiplication by e: e y^i, i < N.
  std::vector<RingElement> multiplication_columns(const RingElement& e) const {
    std::vector<RingElement> columns(1, e);
    columns.reserve(degree());
    while (columns.size() < degree()) {
      columns.push_back(columns.back());
      times_x(columns.back());
    }
    return columns;
  }

 private:
  // out = the product in wide_, reduced modulo.
  void reduce_into(RingElement& out) {
    const std::size_t N = degree();
    for (std::size_t d = wide_.size(); d-- > N;) {
      for (std::size_t i = 0; i < N; ++i) wide_[d - N + i].subtract_product(wide_[d], m_.low[i]);
    }
    for (std::size_t i = 0; i < N; ++i) swap(out[i], wide_[i]);
  }

  const Modulus& m_;
  RingElement wide_;
};

// out = e v from e's multiplication columns; out is not v.
void multiply_by_columns(const std::vector<RingElement>& columns, const RingElement& v, RingElement& out) {
  for (Ball& c : out) c.set_zero();
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (exactly_zero(v[i])) continue;
    for (std::size_t r = 0; r < out.size(); ++r) out[r].add_product(columns[i][r], v[i]);
  }
}

// A weight R with sum over k of |a_k| / R^k at most 1 for the modulus x^N + a_1 x^(N-1) + ...:
// twice the largest |a_k|^(1/k), at least 1. In the norm sum |f_i| R^i, multiplying by x modulo
// the modulus then grows no element by more than R.
double norm_weight(const Modulus& m) {
  const std::size_t N = m.degree();
  double weight = 1.0;
  for (std::size_t k = 1; k <= N; ++k) {
    const Ball& a = m.low[N - k];
    const double size = a.magnitude() + std::ldexp(a.radius_in_units(), -static_cast<int>(a.bits()));
    weight = std::max(weight, 2.0 * std::pow(size, 1.0 / static_cast<double>(k)) * (1.0 + 1e-9));
  }
  return weight;
}

// p(y + c) for p lowest power first.
void shift_in_place(std::vector<Ball>& p, double c) {
  const Ball shift(c, {p.front().bits()});
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    for (std::size_t j = p.size() - 1; j-- > i;) p[j].add_product(shift, p[j + 1]);
  }
}

// The plant in y = x - c, x = s T, c the poles' mean in x rounded to a double: den monic, num
// padded to its length and scaled by a power of two (2^-e) so that its largest coefficient
// lies near 1. Centred, the powers of y stay small against the poles' spread, and a pole
// repeated far from 0 is y^m.
struct CentredPlant {
  double centre = 0.0;          // c
  Modulus den;                  // D(c + y)
  RingElement strictly_proper;  // N(c + y) - d D(c + y), degree below n
  Ball feedthrough;             // d
  long num_exponent = 0;        // e
};

// c_k T^k / lead for the coefficients c_k of `list` padded to n + 1 entries, formed in MPFR before
// any bound is kept, so that no power of T need lie in the range of a double: T^k carries k - 1
// roundings and the product and quotient two more, k + 1 in all.
std::vector<rt::Mpf> coefficients_in_x(const std::vector<double>& list, std::size_t n, double T, double lead,
                                       mpfr_prec_t bits) {
  const std::size_t pad = n + 1 - list.size();
  std::vector<rt::Mpf> out;
  out.reserve(n + 1);
  rt::Mpf power(bits);
  mpfr_set_d(power.get(), 1.0, MPFR_RNDN);
  for (std::size_t k = 0; k <= n; ++k) {
    if (k > 0) mpfr_mul_d(power.get(), power.get(), T, MPFR_RNDN);
    out.emplace_back(bits);
    mpfr_mul_d(out.back().get(), power.get(), k >= pad ? list[k - pad] : 0.0, MPFR_RNDN);
    mpfr_div_d(out.back().get(), out.back().get(), lead, MPFR_RNDN);
  }
  return out;
}

// The list in x as balls, lowest power first, each scaled by 2^-exponent.
std::vector<Ball> balls_in_x(std::vector<rt::Mpf> coefficients, long exponent) {
  std::vector<Ball> out;
  out.reserve(coefficients.size());
  for (std::size_t k = coefficients.size(); k-- > 0;) {
    mpfr_mul_2si(coefficients[k].get(), coefficients[k].get(), -exponent, MPFR_RNDN);
    out.push_back(Ball(coefficients[k], static_cast<int>(k) + 1));
  }
  return out;
}

// D(c + y), c the poles' mean in x rounded to a double.
struct CentredDenominator {
  double centre = 0.0;
  Modulus den;
};

CentredDenominator centred_denominator(const std::vector<double>& den, double T, BallPrecision precision) {
  const std::size_t n = den.size() - 1;
  std::vector<Ball> a = balls_in_x(coefficients_in_x(den, n, T, den[0], precision.bits), 0);  // a[n] = 1
  Ball mean = a[n - 1];
  mean.negate().divide_by(static_cast<unsigned long>(n));
  const double centre = mean.value();
  shift_in_place(a, centre);
  a.pop_back();
  return {centre, {std::move(a)}};
}

CentredPlant centred_plant(const std::vector<double>& num, const std::vector<double>& den, double T,
                           BallPrecision precision) {
  const std::size_t n = den.size() - 1;
  CentredDenominator centred = centred_denominator(den, T, precision);
  std::vector<rt::Mpf> num_in_x = coefficients_in_x(num, n, T, den[0], precision.bits);
  long exponent = LONG_MIN;
  for (const rt::Mpf& c : num_in_x) {
    if (!mpfr_zero_p(c.get())) exponent = std::max(exponent, static_cast<long>(mpfr_get_exp(c.get())));
  }
  if (exponent == LONG_MIN) exponent = 0;
  std::vector<Ball> b = balls_in_x(std::move(num_in_x), exponent);
  shift_in_place(b, centred.centre);
  CentredPlant plant{centred.centre, std::move(centred.den), {}, b[n], exponent};
  for (std::size_t i = 0; i < n; ++i) {
    plant.strictly_proper.push_back(b[i]);
    plant.strictly_proper.back().subtract_product(plant.feedthrough, plant.den.low[i]);
  }
  return plant;
}

// e^x, phi1(x) and phi2(x) modulo the centred denominator, x = c + y.
struct ExponentialFunctions {
  RingElement exp, phi1, phi2;
};

void add_into(RingElement& sum, const RingElement& term) {
  for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += term[i];
}

// Their Taylor series at X = x / 2^s, whose weighted norm rho is at most 1/2 (R + |c| at most
// 2^(s-1)): phi1(X) is the sum of X^k / (k+1)! and phi2(X) of X^k / (k+2)!, each tail after
// term K at most rho^(K+1) / (K+1)! / (1 - rho / (K+2)) in that norm, and so in every
// coefficient, whose bound takes it; e^X = 1 + X phi1(X) carries phi1's bound. Then s doublings:
// phi1(2X) = phi1(X) (e^X + 1) / 2 and phi2(2X) = (phi1(X)^2 + 2 phi2(X)) / 4.
ExponentialFunctions exponential_functions(Ring& ring, const Modulus& m, double centre, bool with_phi2) {
  const BallPrecision precision = ring.precision();
  const mpfr_prec_t bits = precision.bits;
  const double reach = norm_weight(m) + std::fabs(centre);
  const long halvings = std::max(0L, static_cast<long>(std::ceil(std::log2(reach) + 1.0)));
  const double scaled = std::ldexp(reach, static_cast<int>(-halvings));
  const Ball shift(centre, precision);
  // out = X f = (c + y) f / 2^s; out is not f.
  const auto times_X = [&](const RingElement& f, RingElement& out) {
    ring.times_x_plus_multiple(f, shift, out);
    for (Ball& c : out) c.scale_by_power_of_two(-halvings);
  };
  ExponentialFunctions f{ring.zero(), ring.zero(), ring.zero()};
  RingElement term = ring.zero();  // X^k / (k+1)!
  RingElement next = ring.zero();
  Ball share(0.0, precision);
  term[0] = Ball(1.0, precision);
  double tail_log2 = 0.0;
  double factorial_log2 = 0.0;  // log2 (k + 1)!, summed here: lgamma would write the shared signgam
  for (unsigned long k = 0;; ++k) {
    if (k > 0) {
      times_X(term, next);
      for (Ball& c : next) c.divide_by(k + 1);
      swap(term, next);
    }
    add_into(f.phi1, term);
    if (with_phi2) {
      for (std::size_t i = 0; i < term.size(); ++i) {
        share = term[i];
        f.phi2[i] += share.divide_by(k + 2);
      }
    }
    const double next_index = static_cast<double>(k + 2);
    factorial_log2 += std::log2(static_cast<double>(k + 1));
    tail_log2 = static_cast<double>(k + 1) * std::log2(scaled) - factorial_log2 -
                std::log2(1.0 - scaled / next_index);
    if (tail_log2 < -static_cast<double>(bits) - 8.0) break;
  }
  // One bit more than the bound: room for the roundings of the logarithms that formed it.
  const double tail = std::exp2(tail_log2 + 1.0 + static_cast<double>(bits));
  for (RingElement* g : {&f.phi1, &f.phi2}) {
    for (Ball& c : *g) c.widen(tail);
  }
  times_X(f.phi1, f.exp);
  f.exp[0] += Ball(1.0, precision);
  RingElement& doubled = next;
  for (long i = 0; i < halvings; ++i) {
    if (with_phi2) {
      ring.square(f.phi1, doubled);
      for (std::size_t j = 0; j < doubled.size(); ++j) {
        doubled[j] += f.phi2[j];
        doubled[j] += f.phi2[j];
        doubled[j].scale_by_power_of_two(-2);
      }
      swap(f.phi2, doubled);
    }
    ring.multiply(f.phi1, f.exp, doubled);
    for (std::size_t j = 0; j < doubled.size(); ++j) {
      doubled[j] += f.phi1[j];
      doubled[j].scale_by_power_of_two(-1);
    }
    swap(f.phi1, doubled);
    ring.square(f.exp, f.exp);
  }
  return f;
}

// sum over the roots of the modulus of x^i, i < N (Newton's identities).
std::vector<Ball> power_sums(const Modulus& m) {
  const std::size_t N = m.degree();
  const BallPrecision precision{m.low.front().bits()};
  std::vector<Ball> p(N, Ball(0.0, precision));
  p[0] = Ball(static_cast<double>(N), precision);
  for (std::size_t k = 1; k < N; ++k) {
    Ball& total = p[k];
    total.subtract_product(Ball(static_cast<double>(k), precision), m.low[N - k]);
    for (std::size_t i = 1; i < k; ++i) total.subtract_product(m.low[N - i], p[k - i]);
  }
  return p;
}

Ball dot(const std::vector<Ball>& a, const std::vector<Ball>& b) {
  Ball total(0.0, {a.front().bits()});
  for (std::size_t i = 0; i < a.size(); ++i) total.add_product(a[i], b[i]);
  return total;
}

// Both scaled by 2^-num_exponent, so that their bounds stay in the range of a double.
struct BallHold {
  std::vector<Ball> numz, denz;
  long num_exponent = 0;
};
struct StepBall {
  Ball value;
  long num_exponent = 0;
};

// One pass of the work at the given precision.
BallHold hold_at(const std::vector<double>& num, const std::vector<double>& den, double T, Hold hold,
                 BallPrecision precision) {
  const std::size_t n = den.size() - 1;
  const CentredPlant plant = centred_plant(num, den, T, precision);
  const Modulus& D = plant.den;
  Ring ring(D);
  const ExponentialFunctions f = exponential_functions(ring, D, plant.centre, hold == Hold::kFirstOrder);
  const RingElement& E = f.exp;
  RingElement product = ring.zero();
  RingElement input = f.phi1;  // the mode's input: phi1 for the zero-order hold
  Ball direct = plant.feedthrough;
  if (hold == Hold::kFirstOrder) {
    // B_d = (phi1 - phi2 + e^x phi2)(A T) B T and D_d = D + C phi2(A T) B T; C f(A T) B is the
    // coefficient of y^(n - 1) of f N mod D.
    ring.multiply(E, f.phi2, product);
    for (std::size_t i = 0; i < n; ++i) {
      input[i] -= f.phi2[i];
      input[i] += product[i];
    }
    ring.multiply(f.phi2, plant.strictly_proper, product);
    direct += product[n - 1];
  }
  // The output functional of f input, as weights on f's coefficients: w_i = C (y^i input)(A T) B.
  std::vector<Ball> weights;
  weights.reserve(n);
  ring.multiply(input, plant.strictly_proper, product);
  for (std::size_t i = 0; i < n; ++i) {
    weights.push_back(product[n - 1]);
    if (i + 1 < n) ring.times_x(product);
  }
  const std::vector<Ball> traces = power_sums(D);
  const std::vector<RingElement> by_E = ring.multiplication_columns(E);
  BallHold out;
  out.num_exponent = plant.num_exponent;
  out.denz.reserve(n + 1);
  out.numz.reserve(n + 1);
  out.denz.push_back(Ball(1.0, precision));
  out.numz.push_back(direct);
  // Faddeev-LeVerrier: B_(n-1) = 1, c_j = -tr(e^x B_(n-j)) / j, B_(n-1-j) = e^x B_(n-j) + c_j;
  // the numerator's z^(n-j) coefficient is D_d c_j + C B_(n-j)(A T) input.
  RingElement B = ring.zero();
  B[0] = Ball(1.0, precision);
  RingElement& next = product;
  for (std::size_t j = 1; j <= n; ++j) {
    Ball numerator = dot(B, weights);
    multiply_by_columns(by_E, B, next);
    Ball c = dot(next, traces);
    c.negate().divide_by(static_cast<unsigned long>(j));
    numerator.add_product(direct, c);
    next[0] += c;
    swap(B, next);
    out.denz.push_back(std::move(c));
    out.numz.push_back(std::move(numerator));
  }
  return out;
}

// The ball's error relative to itself, log2; +infinity for a NaN bound, which certifies nothing.
double relative_error_log2(const Ball& c) {
  const double error = c.relative_error_log2();
  return std::isnan(error) ? HUGE_VAL : error;
}

// log2 |mid|, -infinity for a zero midpoint.
double magnitude_log2(const Ball& c) {
  if (mpfr_zero_p(c.mid())) return -HUGE_VAL;
  long exponent = 0;
  const double mantissa = mpfr_get_d_2exp(&exponent, c.mid(), MPFR_RNDZ);
  return std::log2(std::fabs(mantissa)) + static_cast<double>(exponent);
}

// log2 of the bound of |exact - mid|, -infinity for an exact ball.
double radius_log2(const Ball& c) {
  return std::log2(c.radius_in_units()) - static_cast<double>(c.bits());
}

// The bits a ball still lacks to be shown (at most 0 once it can be): its midpoint once the bound
// is below 2^-64 of it, or 0.0 once the whole ball lies below 2^zero_log2, a size below which the
// value is shown as 0.0 whatever it is exactly; the fewer of the two.
double missing_bits(const Ball& c, double zero_log2) {
  const double relative = relative_error_log2(c) + kCertifiedBits;
  if (zero_log2 == -HUGE_VAL) return relative;
  const double high = std::max(magnitude_log2(c), radius_log2(c));
  const double low = std::min(magnitude_log2(c), radius_log2(c));
  const double upper = high == -HUGE_VAL ? high : high + std::log2(1.0 + std::exp2(low - high));
  const double to_zero = std::isnan(upper) ? HUGE_VAL : upper - zero_log2;
  return std::min(relative, to_zero);
}

// The double a ball that can be shown stands for, scaled by 2^exponent.
double shown_double(const Ball& c, long exponent) {
  if (relative_error_log2(c) + kCertifiedBits > 0.0) return 0.0;  // shown by the zero rule
  Ball scaled = c;
  scaled.scale_by_power_of_two(exponent);
  return scaled.value();
}

// log2 of a lower bound of the largest |coefficient|; -infinity while every ball holds 0.
double largest_lower_log2(const std::vector<Ball>& list) {
  double largest = -HUGE_VAL;
  for (const Ball& c : list) {
    const double m = magnitude_log2(c);
    const double r = radius_log2(c);
    if (r < m) largest = std::max(largest, m + std::log2(1.0 - std::exp2(r - m)));
  }
  return largest;
}

// The zero rules of the hold's two polynomials. A numerator coefficient below 2^-64 of the
// numerator's largest is 0.0: the discretizations show every entry below 1e-13 of the largest as
// 0.0, so its digits are decided, and an exact 0 (an odd plant's middle coefficient) is reached
// without the precision climbing. A denominator coefficient is never 0: it is (-1)^k times the
// sum over k of the modes of e^(x_i1 + ... + x_ik), the x_i algebraic (roots of a rational
// polynomial), and by Lindemann-Weierstrass such a sum with positive integer weights on distinct
// exponents does not vanish; so each is certified relative to itself.
double numerator_zero_log2(const BallHold& hold) {
  return largest_lower_log2(hold.numz) - kCertifiedBits;
}

double missing_bits(const BallHold& hold) {
  const double numerator_zero = numerator_zero_log2(hold);
  double worst = -HUGE_VAL;
  for (const Ball& c : hold.numz) worst = std::max(worst, missing_bits(c, numerator_zero));
  for (const Ball& c : hold.denz) worst = std::max(worst, missing_bits(c, -HUGE_VAL));
  return worst;
}

// The step value is shown as a double: below half the least subnormal it rounds to 0.0 whatever
// it is exactly (an exact zero such as (1 - s)/s^2 at t = 2 among them).
constexpr double kUnderflowLog2 = -1076.0;

double missing_bits(const StepBall& step) {
  return missing_bits(step.value, kUnderflowLog2 - static_cast<double>(step.num_exponent));
}

// The first precision: 64 bits beyond a double, and 2 log2(e) R for the spread of the modes about
// their mean, e^(-R) ... e^(R) with R the centred denominator's norm weight, whose products the
// recursion's sums cancel. Only an estimate, which spares most plants a second pass: the bounds
// decide. None where the plant cannot be certified within the most bits (the estimate beyond
// them, or a centre whose halvings they cannot carry).
std::optional<mpfr_prec_t> first_precision(const std::vector<double>& den, double T) {
  const CentredDenominator centred = centred_denominator(den, T, {kDoubleBits});
  const double bits = static_cast<double>(kDoubleBits) + kCertifiedBits +
                      std::ceil(2.0 * std::log2(std::exp(1.0)) * norm_weight(centred.den));
  if (!(std::fabs(centred.centre) <= kLargestCentre) || !(bits <= static_cast<double>(kMostBits)))
    return std::nullopt;
  return static_cast<mpfr_prec_t>(bits);
}

// The pass run at the first precision, then again at the precision its bounds show to be needed,
// until its result can be shown; none when that needs more than the most bits.
template <class Pass>
auto certified(mpfr_prec_t bits, const Pass& pass) -> std::optional<decltype(pass(BallPrecision{bits}))> {
  for (;;) {
    auto result = pass(BallPrecision{bits});
    const double missing = missing_bits(result);
    if (missing <= 0.0) return result;
    if (bits >= kMostBits) return std::nullopt;
    const double raised = std::isfinite(missing) ? static_cast<double>(bits) + missing + 32.0 : 2.0 * bits;
    bits = static_cast<mpfr_prec_t>(std::min(raised, static_cast<double>(kMostBits)));
  }
}

// What the holds and the step value take: a proper plant of finite coefficients, den[0] != 0,
// and a finite T > 0. The callers check all of it; the routine does again, since past it a
// conversion of an infinite reach or a series on NaN would have no end.
rt::Status check_plant(const std::vector<double>& num, const std::vector<double>& den, double T) {
  const auto finite = [](const std::vector<double>& list) {
    return std::all_of(list.begin(), list.end(), [](double c) { return std::isfinite(c); });
  };
  if (den.size() < 2 || num.empty() || num.size() > den.size() || den.front() == 0.0 || !finite(num) ||
      !finite(den) || !(T > 0.0) || !std::isfinite(T))
    return rt::PyError::value(
        "the hold equivalent needs a proper plant of finite coefficients and a finite T > 0");
  return rt::Ok{};
}

// One pass of the step response at the given precision: d + C phi1(A t) B, the coefficient of
// y^(n - 1) of phi1 N mod D, with the numerator's 2^e.
StepBall step_value_at(const std::vector<double>& num, const std::vector<double>& den, double t,
                       BallPrecision precision) {
  const CentredPlant plant = centred_plant(num, den, t, precision);
  Ring ring(plant.den);
  const ExponentialFunctions f = exponential_functions(ring, plant.den, plant.centre, false);
  RingElement product = ring.zero();
  ring.multiply(f.phi1, plant.strictly_proper, product);
  Ball value = plant.feedthrough;
  value += product.back();
  return {std::move(value), plant.num_exponent};
}

}  // namespace

rt::Result<HoldPolynomials> hold_equivalent(const std::vector<double>& num, const std::vector<double>& den,
                                            double T, Hold hold) {
  OB_CHECK(check_plant(num, den, T));
  const std::optional<mpfr_prec_t> bits = first_precision(den, T);
  if (!bits) return rt::PyError::value(kNotCertified);
  const std::optional<BallHold> balls =
      certified(*bits, [&](BallPrecision precision) { return hold_at(num, den, T, hold, precision); });
  if (!balls) return rt::PyError::value(kNotCertified);
  HoldPolynomials out;
  for (const Ball& c : balls->numz) out.numz.push_back(shown_double(c, balls->num_exponent));
  for (const Ball& c : balls->denz) out.denz.push_back(shown_double(c, 0));
  return out;
}

rt::Result<double> step_response_value(const std::vector<double>& num, const std::vector<double>& den,
                                       double t) {
  OB_CHECK(check_plant(num, den, t));
  const std::optional<mpfr_prec_t> bits = first_precision(den, t);
  if (!bits) return rt::PyError::value(kStepNotCertified);
  const std::optional<StepBall> step =
      certified(*bits, [&](BallPrecision precision) { return step_value_at(num, den, t, precision); });
  if (!step) return rt::PyError::value(kStepNotCertified);
  return shown_double(step->value, step->num_exponent);
}

}  // namespace ob::control

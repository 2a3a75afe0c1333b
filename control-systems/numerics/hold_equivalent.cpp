#include "numerics/hold_equivalent.h"

#include <arb_poly.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "numerics/arb_handles.h"
#include "numerics/exponential_ring.h"
#include "numerics/shown_balls.h"

namespace ob::control {
namespace {

constexpr slong kDoubleBits = 53;
constexpr const char* kNotCertified = "the hold equivalent could not be certified for this plant";
constexpr const char* kStepNotCertified = "the step response could not be certified for this plant";

// c_k T^k / lead for the coefficients c_k of `list` (highest power first) padded to n + 1
// entries: the polynomial in x = s T, lowest power first.
ArbVector coefficients_in_x(const std::vector<double>& list, std::size_t n, double T, double lead,
                            slong bits) {
  const std::size_t pad = n + 1 - list.size();
  ArbVector out(static_cast<slong>(n) + 1);
  Arb power, step, divisor;
  arb_one(power.get());
  arb_set_d(step.get(), T);
  arb_set_d(divisor.get(), lead);
  for (std::size_t k = 0; k <= n; ++k) {
    if (k > 0) arb_mul(power.get(), power.get(), step.get(), bits);
    arb_ptr c = out[static_cast<slong>(n - k)];
    arb_set_d(c, k >= pad ? list[k - pad] : 0.0);
    arb_mul(c, c, power.get(), bits);
    arb_div(c, c, divisor.get(), bits);
  }
  return out;
}

// The plant in y = x - c, x = s T, c the poles' mean in x rounded to a double: den monic and num
// padded to its length. Centred, the powers of y stay small against the poles' spread, and a pole
// repeated far from 0 is y^m.
struct CentredDenominator {
  double centre = 0.0;
  ArbVector low{0};  // D(c + y) but its leading 1
};

CentredDenominator centred_denominator(const std::vector<double>& den, double T, slong bits) {
  const std::size_t n = den.size() - 1;
  ArbVector a = coefficients_in_x(den, n, T, den[0], bits);  // a[n] = 1
  const slong N = static_cast<slong>(n);
  Arb mean;
  arb_div_si(mean.get(), a[N - 1], -N, bits);
  CentredDenominator out;
  out.centre = arf_get_d(arb_midref(mean.get()), ARF_RND_NEAR);
  arb_set_d(mean.get(), out.centre);
  _arb_poly_taylor_shift(a.get(), mean.get(), N + 1, bits);
  out.low = ArbVector(N);
  _arb_vec_set(out.low.get(), a.get(), N);
  return out;
}

struct CentredPlant {
  CentredDenominator den;
  ArbVector strictly_proper{0};  // N(c + y) - d D(c + y), degree below n
  ArbVector feedthrough{1};      // d
};

CentredPlant centred_plant(const std::vector<double>& num, const std::vector<double>& den, double T,
                           slong bits) {
  const std::size_t n = den.size() - 1;
  const slong N = static_cast<slong>(n);
  CentredPlant plant{centred_denominator(den, T, bits)};
  ArbVector b = coefficients_in_x(num, n, T, den[0], bits);
  Arb centre;
  arb_set_d(centre.get(), plant.den.centre);
  _arb_poly_taylor_shift(b.get(), centre.get(), N + 1, bits);
  arb_set(plant.feedthrough[0], b[N]);
  plant.strictly_proper = ArbVector(N);
  for (slong i = 0; i < N; ++i) {
    arb_set(plant.strictly_proper[i], b[i]);
    arb_submul(plant.strictly_proper[i], plant.feedthrough[0], plant.den.low[i], bits);
  }
  return plant;
}

// The columns of the multiplication by e: e y^i, i < N.
std::vector<ArbVector> multiplication_columns(const Ring& ring, const ArbVector& e) {
  std::vector<ArbVector> columns(1, e);
  columns.reserve(static_cast<std::size_t>(ring.degree()));
  while (static_cast<slong>(columns.size()) < ring.degree()) {
    columns.push_back(columns.back());
    ring.times_y(columns.back());
  }
  return columns;
}

// out = e v from e's multiplication columns; out is not v.
void multiply_by_columns(const std::vector<ArbVector>& columns, const ArbVector& v, ArbVector& out,
                         slong bits) {
  _arb_vec_zero(out.get(), out.size());
  for (slong i = 0; i < v.size(); ++i) {
    if (arb_is_zero(v[i])) continue;
    _arb_vec_scalar_addmul(out.get(), columns[static_cast<std::size_t>(i)].get(), out.size(), v[i], bits);
  }
}

// sum over the roots of the modulus of y^i, i < N (Newton's identities).
ArbVector power_sums(const ArbVector& low, slong bits) {
  const slong N = low.size();
  ArbVector p(N);
  arb_set_si(p[0], N);
  for (slong k = 1; k < N; ++k) {
    arb_mul_si(p[k], low[N - k], -k, bits);
    for (slong i = 1; i < k; ++i) arb_submul(p[k], low[N - i], p[k - i], bits);
  }
  return p;
}

void dot(arb_ptr out, const ArbVector& a, const ArbVector& b, slong bits) {
  arb_dot(out, nullptr, 0, a.get(), 1, b.get(), 1, a.size(), bits);
}

struct BallHold {
  ArbVector numz{0}, denz{0};  // highest power first
};

// One pass of the work at the given precision.
BallHold hold_at(const std::vector<double>& num, const std::vector<double>& den, double T, Hold hold,
                 slong bits) {
  const slong n = static_cast<slong>(den.size()) - 1;
  const CentredPlant plant = centred_plant(num, den, T, bits);
  Ring ring(plant.den.low, bits);
  const ExponentialFunctions f = exponential_functions(ring, plant.den.centre, hold == Hold::kFirstOrder);
  const ArbVector& E = f.exp;
  ArbVector product = ring.zero();
  ArbVector input = f.phi1;  // the mode's input: phi1 for the zero-order hold
  ArbVector direct = plant.feedthrough;
  if (hold == Hold::kFirstOrder) {
    // B_d = (phi1 - phi2 + e^x phi2)(A T) B T and D_d = D + C phi2(A T) B T; C f(A T) B is the
    // coefficient of y^(n - 1) of f N mod D.
    ring.multiply(E, f.phi2, product);
    _arb_vec_sub(input.get(), input.get(), f.phi2.get(), n, bits);
    _arb_vec_add(input.get(), input.get(), product.get(), n, bits);
    ring.multiply(f.phi2, plant.strictly_proper, product);
    arb_add(direct[0], direct[0], product[n - 1], bits);
  }
  // The output functional of f input, as weights on f's coefficients: w_i = C (y^i input)(A T) B.
  ArbVector weights(n);
  ring.multiply(input, plant.strictly_proper, product);
  for (slong i = 0; i < n; ++i) {
    arb_set(weights[i], product[n - 1]);
    if (i + 1 < n) ring.times_y(product);
  }
  const ArbVector traces = power_sums(plant.den.low, bits);
  const std::vector<ArbVector> by_E = multiplication_columns(ring, E);
  BallHold out{ArbVector(n + 1), ArbVector(n + 1)};
  arb_one(out.denz[0]);
  arb_set(out.numz[0], direct[0]);
  // Faddeev-LeVerrier: B_(n-1) = 1, c_j = -tr(e^x B_(n-j)) / j, B_(n-1-j) = e^x B_(n-j) + c_j;
  // the numerator's z^(n-j) coefficient is D_d c_j + C B_(n-j)(A T) input.
  ArbVector B = ring.zero();
  arb_one(B[0]);
  ArbVector& next = product;
  for (slong j = 1; j <= n; ++j) {
    arb_ptr c = out.denz[j];
    arb_ptr numerator = out.numz[j];
    dot(numerator, B, weights, bits);
    multiply_by_columns(by_E, B, next, bits);
    dot(c, next, traces, bits);
    arb_div_si(c, c, -j, bits);
    arb_addmul(numerator, direct[0], c, bits);
    arb_add(next[0], next[0], c, bits);
    swap(B, next);
  }
  return out;
}

// The first precision for the plant's ring; 0 where none up to the most bits can serve.
RingPlan plant_plan(const std::vector<double>& den, double T) {
  const CentredDenominator centred = centred_denominator(den, T, kDoubleBits);
  return ring_plan(centred.low, centred.centre);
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
// y^(n - 1) of phi1 N mod D.
Arb step_value_at(const std::vector<double>& num, const std::vector<double>& den, double t, slong bits) {
  const CentredPlant plant = centred_plant(num, den, t, bits);
  Ring ring(plant.den.low, bits);
  const ExponentialFunctions f = exponential_functions(ring, plant.den.centre, false);
  ArbVector product = ring.zero();
  ring.multiply(f.phi1, plant.strictly_proper, product);
  Arb value;
  arb_add(value.get(), plant.feedthrough[0], product.back(), bits);
  return value;
}

}  // namespace

rt::Result<HoldPolynomials> hold_equivalent(const std::vector<double>& num, const std::vector<double>& den,
                                            double T, Hold hold) {
  OB_CHECK(check_plant(num, den, T));
  const RingPlan plan = plant_plan(den, T);
  if (plan.first_bits == 0) return rt::PyError::value(kNotCertified);
  // The denominator's coefficients are never 0: each is (-1)^k times the sum over k of the modes
  // of e^(x_i1 + ... + x_ik), the x_i algebraic, and by Lindemann-Weierstrass such a sum with
  // positive integer weights on distinct exponents does not vanish; so none is cleaned.
  OB_TRY(
      const std::optional<std::vector<std::vector<double>>> shown,
      shown_by_passes(plan.first_bits, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
        OB_CHECK(charge_ring_pass(plan, bits));
        BallHold balls = hold_at(num, den, T, hold, bits);
        std::vector<BallGroup> groups;
        groups.push_back(BallGroup{std::move(balls.numz), kNumeratorZeroTolerance});
        groups.push_back(BallGroup{std::move(balls.denz), 0.0});
        return std::optional(std::move(groups));
      }));
  if (!shown) return rt::PyError::value(kNotCertified);
  return HoldPolynomials{(*shown)[0], (*shown)[1]};
}

rt::Result<double> step_response_value(const std::vector<double>& num, const std::vector<double>& den,
                                       double t, double scale) {
  OB_CHECK(check_plant(num, den, t));
  const RingPlan plan = plant_plan(den, t);
  if (plan.first_bits == 0) return rt::PyError::value(kStepNotCertified);
  Arf factor;
  arf_set_d(factor.get(), scale);
  OB_TRY(
      const std::optional<std::vector<std::vector<double>>> shown,
      shown_by_passes(plan.first_bits, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
        OB_CHECK(charge_ring_pass(plan, bits));
        Arb value = step_value_at(num, den, t, bits);
        arb_mul_arf(value.get(), value.get(), factor.get(), bits);
        return std::optional(single_balls({value}));
      }));
  if (!shown) return rt::PyError::value(kStepNotCertified);
  return single_values(*shown).front();
}

}  // namespace ob::control

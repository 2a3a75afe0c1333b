#include "numerics/ball.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/mpf.h"

namespace ob::control {
namespace {

// Each bound is a sum of a few non-negative doubles; this factor covers their own roundings.
constexpr double kBoundRoundUp = 1.0 + 0x1p-50;

// x 2^e for x >= 0 by ldexp, rounded up where it lands among the subnormals, so that no bound
// shrinks.
double times_power_of_two_by_ldexp(double x, long e) {
  const double scaled = std::ldexp(x, static_cast<int>(std::clamp(e, -5000L, 5000L)));
  return scaled < std::numeric_limits<double>::min() && x != 0.0 ? std::nextafter(scaled, HUGE_VAL) : scaled;
}

// The same, exact through the bits of 2^e where both it and the result are normal doubles
// (ldexp is slow enough to matter here).
inline double times_power_of_two(double x, long e) {
  if (e >= -1022 && e <= 1023) {
    const double scaled = x * std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
    if (scaled >= std::numeric_limits<double>::min() || x == 0.0) return scaled;
  }
  return times_power_of_two_by_ldexp(x, e);
}

// The bound of a b - mid(a) mid(b), in units of 2^-bits.
double propagated(const Ball& a, const Ball& b) {
  const double second_order = a.radius_in_units() == 0.0 || b.radius_in_units() == 0.0
                                  ? 0.0
                                  : a.radius_in_units() * times_power_of_two(b.radius_in_units(), -a.bits());
  return a.magnitude() * b.radius_in_units() + b.magnitude() * a.radius_in_units() + second_order;
}

// |x| rounded up to a double: the top 53 bits of the significand plus one unit, scaled. Where the
// result is a normal double its bits are written directly (the unit's carry, from a significand
// of all ones, steps the exponent, as it should); this runs after every operation.
double magnitude_of(mpfr_srcptr x) {
  static_assert(GMP_NUMB_BITS == 64);
  if (!mpfr_regular_p(x)) return mpfr_zero_p(x) ? 0.0 : HUGE_VAL;
  const auto* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
  const std::uint64_t leading =
      limbs[(mpfr_get_prec(x) - 1) / GMP_NUMB_BITS] >> 11;  // 53 bits, the first set
  const mpfr_exp_t exponent = mpfr_get_exp(x);              // |x| in [2^(exponent-1), 2^exponent)
  if (exponent > -1021 && exponent < 1024) {
    return std::bit_cast<double>((static_cast<std::uint64_t>(exponent + 1021) << 52) + leading + 1);
  }
  return times_power_of_two(static_cast<double>(leading) + 1.0, exponent - 53);  // exact sum
}

// mid(a) mid(b) rounded to `bits`, in this thread's scratch float (a product and a sum of one
// precision cost half of MPFR's fused multiply-add, which forms the exact product), and the bound
// of its rounding, in units of 2^-bits.
mpfr_srcptr rounded_product(const Ball& a, const Ball& b, mpfr_prec_t bits, double& rounding) {
  thread_local rt::Mpf product(bits);
  if (mpfr_get_prec(product.get()) != bits) mpfr_set_prec(product.get(), bits);
  const int inexact = mpfr_mul(product.get(), a.mid(), b.mid(), MPFR_RNDN);
  rounding = inexact != 0 ? magnitude_of(product.get()) : 0.0;
  return product.get();
}

}  // namespace

Ball::Ball(double exact, BallPrecision precision) : mid_(precision.bits), magnitude_(std::fabs(exact)) {
  mpfr_set_d(mid_.get(), exact, MPFR_RNDN);  // exact: the precision is at least 53 bits
}

Ball::Ball(const rt::Mpf& value, int roundings) : mid_(value), magnitude_(magnitude_of(value.get())) {
  radius_ = 2.0 * static_cast<double>(roundings) * magnitude_;  // twice: room for their compounding
}

Ball& Ball::operator=(const Ball& other) {
  if (this == &other) return *this;
  if (bits() == other.bits()) {
    mpfr_set(mid_.get(), other.mid(), MPFR_RNDN);  // exact
  } else {
    mid_ = other.mid_;
  }
  radius_ = other.radius_;
  magnitude_ = other.magnitude_;
  return *this;
}

void Ball::set_zero() {
  mpfr_set_zero(mid_.get(), 1);
  radius_ = 0.0;
  magnitude_ = 0.0;
}

double Ball::relative_error_log2() const {
  if (radius_ == 0.0) return -static_cast<double>(bits());
  if (mpfr_zero_p(mid_.get())) return HUGE_VAL;
  long exponent = 0;
  const double mantissa = mpfr_get_d_2exp(&exponent, mid_.get(), MPFR_RNDZ);
  return std::log2(radius_) - static_cast<double>(bits()) - std::log2(std::fabs(mantissa)) -
         static_cast<double>(exponent);
}

// Round to nearest leaves at most half an ulp, at most 2^-bits |result|: |result| units.
void Ball::settle(int inexact) {
  magnitude_ = magnitude_of(mid_.get());
  if (inexact != 0) radius_ = (radius_ + magnitude_) * kBoundRoundUp;
}

Ball& Ball::operator+=(const Ball& other) {
  radius_ = (radius_ + other.radius_) * kBoundRoundUp;
  settle(mpfr_add(mid_.get(), mid_.get(), other.mid(), MPFR_RNDN));
  return *this;
}

Ball& Ball::operator-=(const Ball& other) {
  radius_ = (radius_ + other.radius_) * kBoundRoundUp;
  settle(mpfr_sub(mid_.get(), mid_.get(), other.mid(), MPFR_RNDN));
  return *this;
}

void Ball::add_product(const Ball& a, const Ball& b) {
  double rounding = 0.0;
  mpfr_srcptr product = rounded_product(a, b, bits(), rounding);
  radius_ = (radius_ + propagated(a, b) + rounding) * kBoundRoundUp;
  settle(mpfr_add(mid_.get(), mid_.get(), product, MPFR_RNDN));
}

void Ball::subtract_product(const Ball& a, const Ball& b) {
  double rounding = 0.0;
  mpfr_srcptr product = rounded_product(a, b, bits(), rounding);
  radius_ = (radius_ + propagated(a, b) + rounding) * kBoundRoundUp;
  settle(mpfr_sub(mid_.get(), mid_.get(), product, MPFR_RNDN));
}

Ball& Ball::operator*=(const Ball& other) {
  set_product(*this, other);
  return *this;
}

void Ball::set_product(const Ball& a, const Ball& b) {
  const double radius = propagated(a, b) * kBoundRoundUp;
  const int inexact = mpfr_mul(mid_.get(), a.mid(), b.mid(), MPFR_RNDN);
  radius_ = radius;
  settle(inexact);
}

Ball& Ball::divide_by(unsigned long k) {
  radius_ = radius_ / static_cast<double>(k) * kBoundRoundUp;
  settle(mpfr_div_ui(mid_.get(), mid_.get(), k, MPFR_RNDN));
  return *this;
}

Ball& Ball::divide_by_exact(double d) {
  radius_ = radius_ / std::fabs(d) * kBoundRoundUp;
  settle(mpfr_div_d(mid_.get(), mid_.get(), d, MPFR_RNDN));
  return *this;
}

Ball& Ball::scale_by_power_of_two(long e) {
  radius_ = times_power_of_two(radius_, e);
  settle(mpfr_mul_2si(mid_.get(), mid_.get(), e, MPFR_RNDN));
  return *this;
}

Ball& Ball::negate() {
  mpfr_neg(mid_.get(), mid_.get(), MPFR_RNDN);
  return *this;
}

}  // namespace ob::control

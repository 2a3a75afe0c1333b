// Balls keep the exact value inside their bound through sums that cancel, and their bound says how
// many bits a result has left.

#include "numerics/ball.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <random>
#include <vector>

namespace ob::control {
namespace {

constexpr mpfr_prec_t kExactBits = 4000;

// A ball beside the same operations carried out at kExactBits, far beyond any ball's precision.
struct Tracked {
  Ball ball;
  rt::Mpf exact;
  Tracked(double x, mpfr_prec_t bits) : ball(x, {bits}), exact(kExactBits) {
    mpfr_set_d(exact.get(), x, MPFR_RNDN);
  }
};

// |exact - mid| within the bound.
bool inside(const Tracked& t) {
  rt::Mpf distance(kExactBits);
  mpfr_sub(distance.get(), t.exact.get(), t.ball.mid(), MPFR_RNDN);
  mpfr_abs(distance.get(), distance.get(), MPFR_RNDN);
  mpfr_mul_2si(distance.get(), distance.get(), t.ball.bits(), MPFR_RNDN);
  return mpfr_cmp_d(distance.get(), t.ball.radius_in_units()) <= 0;
}

// Random chains of every operation, on values of both signs and of sizes from 2^-60 to 2^60,
// many of them sums of nearly opposite terms: the exact value stays inside every bound.
TEST(Ball, ExactValueStaysInsideThroughCancellingChains) {
  std::mt19937_64 rng(20261216);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 7), scale(-60, 60);
  for (mpfr_prec_t bits : {53, 64, 117, 300}) {
    for (int chain = 0; chain < 200; ++chain) {
      std::vector<Tracked> v;
      for (int i = 0; i < 4; ++i) v.emplace_back(std::ldexp(unit(rng), scale(rng)), bits);
      for (int step = 0; step < 40; ++step) {
        Tracked& a = v[static_cast<std::size_t>(step % 4)];
        const Tracked& b = v[static_cast<std::size_t>((step + 1) % 4)];
        const Tracked& c = v[static_cast<std::size_t>((step + 2) % 4)];
        switch (pick(rng)) {
          case 0:
            a.ball += b.ball;
            mpfr_add(a.exact.get(), a.exact.get(), b.exact.get(), MPFR_RNDN);
            break;
          case 1:
            a.ball -= b.ball;
            mpfr_sub(a.exact.get(), a.exact.get(), b.exact.get(), MPFR_RNDN);
            break;
          case 2: {
            a.ball.add_product(b.ball, c.ball);
            rt::Mpf product(kExactBits);
            mpfr_mul(product.get(), b.exact.get(), c.exact.get(), MPFR_RNDN);
            mpfr_add(a.exact.get(), a.exact.get(), product.get(), MPFR_RNDN);
            break;
          }
          case 3: {
            a.ball.subtract_product(b.ball, c.ball);
            rt::Mpf product(kExactBits);
            mpfr_mul(product.get(), b.exact.get(), c.exact.get(), MPFR_RNDN);
            mpfr_sub(a.exact.get(), a.exact.get(), product.get(), MPFR_RNDN);
            break;
          }
          case 4:
            a.ball *= b.ball;
            mpfr_mul(a.exact.get(), a.exact.get(), b.exact.get(), MPFR_RNDN);
            break;
          case 5:
            a.ball.divide_by(3);
            mpfr_div_ui(a.exact.get(), a.exact.get(), 3, MPFR_RNDN);
            break;
          case 6:
            a.ball.divide_by_exact(-0.7);
            mpfr_div_d(a.exact.get(), a.exact.get(), -0.7, MPFR_RNDN);
            break;
          default: {
            // Up as well as down: a bound left unscaled is still sound after scaling down only.
            const long e = step % 2 == 0 ? -3 : 5;
            a.ball.scale_by_power_of_two(e).negate();
            mpfr_mul_2si(a.exact.get(), a.exact.get(), e, MPFR_RNDN);
            mpfr_neg(a.exact.get(), a.exact.get(), MPFR_RNDN);
            break;
          }
        }
        ASSERT_TRUE(inside(a)) << "precision " << bits << ", chain " << chain << ", step " << step;
      }
    }
  }
}

// (1/3 + 2^-40) - 1/3 at 100 bits: about 60 bits are left, and the bound says so; a value formed
// by roundings of products keeps one bound per rounding.
TEST(Ball, BoundCountsTheBitsACancellationLeft) {
  Ball third(1.0, {100});
  third.divide_by(3);
  Ball sum = third;
  sum += Ball(std::ldexp(1.0, -40), {100});
  sum -= third;
  EXPECT_NEAR(sum.relative_error_log2(), -100.0 + 40.0, 3.0);
  EXPECT_EQ(Ball(0.0, {100}).relative_error_log2(), -100.0);

  rt::Mpf product(100);
  mpfr_set_d(product.get(), 0.1, MPFR_RNDN);
  mpfr_mul_d(product.get(), product.get(), 0.3, MPFR_RNDN);
  const Ball formed(product, 1);
  EXPECT_GT(formed.relative_error_log2(), -100.0);
  EXPECT_LT(formed.relative_error_log2(), -97.0);
}

// A value formed by roundings (products and quotients of doubles rounded to the ball's
// precision) holds the exact value inside its bound, and so does that bound scaled by powers of
// two either way: the bound of a scaled ball is the scaled bound.
TEST(Ball, RoundedValuesHoldTheExactValueAtEveryScale) {
  std::mt19937_64 rng(20261217);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> scale(-40, 40);
  for (mpfr_prec_t bits : {53, 64, 117}) {
    for (int trial = 0; trial < 300; ++trial) {
      const double x = std::ldexp(unit(rng), scale(rng));
      const double y = std::ldexp(unit(rng), scale(rng));
      const double z = std::ldexp(unit(rng), scale(rng));
      rt::Mpf rounded(bits);
      rt::Mpf exact(kExactBits);
      int roundings = 0;
      if (trial % 2 == 0) {  // x y z, two roundings
        mpfr_set_d(rounded.get(), x, MPFR_RNDN);
        mpfr_mul_d(rounded.get(), rounded.get(), y, MPFR_RNDN);
        mpfr_mul_d(rounded.get(), rounded.get(), z, MPFR_RNDN);
        roundings = 2;
        mpfr_set_d(exact.get(), x, MPFR_RNDN);
        mpfr_mul_d(exact.get(), exact.get(), y, MPFR_RNDN);
        mpfr_mul_d(exact.get(), exact.get(), z, MPFR_RNDN);
      } else {  // x / y, one rounding
        mpfr_set_d(rounded.get(), x, MPFR_RNDN);
        mpfr_div_d(rounded.get(), rounded.get(), y, MPFR_RNDN);
        roundings = 1;
        mpfr_set_d(exact.get(), x, MPFR_RNDN);
        mpfr_div_d(exact.get(), exact.get(), y, MPFR_RNDN);
      }
      const long e = scale(rng);
      Tracked t(0.0, bits);
      t.ball = Ball(rounded, roundings);
      mpfr_set(t.exact.get(), exact.get(), MPFR_RNDN);
      ASSERT_TRUE(inside(t)) << bits << " bits, trial " << trial;
      t.ball.scale_by_power_of_two(e);
      mpfr_mul_2si(t.exact.get(), t.exact.get(), e, MPFR_RNDN);
      ASSERT_TRUE(inside(t)) << bits << " bits, trial " << trial << ", scaled by 2^" << e;
    }
  }
}

// |mid| rounded up to a double, at every precision, for significands of all ones (whose rounding
// up carries into the exponent) and random ones, across the edges of the normal and subnormal
// doubles and beyond them: never below |mid|, and within two units of it where it is normal.
TEST(Ball, MagnitudeIsTheMidpointRoundedUp) {
  std::mt19937_64 rng(20261215);
  std::uniform_real_distribution<double> unit(0.5, 1.0);
  for (mpfr_prec_t bits : {53, 64, 120, 300}) {
    for (long exponent : {-1100L, -1075L, -1074L, -1030L, -1022L, -1021L, -1020L, -1L, 0L, 1L, 1000L, 1023L,
                          1024L, 1025L, 1100L}) {
      for (int trial = 0; trial < 20; ++trial) {
        rt::Mpf value(bits);
        if (trial == 0) {
          mpfr_set_ui(value.get(), 1, MPFR_RNDN);
          mpfr_nextbelow(value.get());  // 1 - 2^-bits: all ones
        } else {
          mpfr_set_d(value.get(), unit(rng), MPFR_RNDN);
          mpfr_div_ui(value.get(), value.get(), 3, MPFR_RNDN);  // every bit in use
        }
        mpfr_mul_2si(value.get(), value.get(), exponent, MPFR_RNDN);
        if (trial % 2 == 1) mpfr_neg(value.get(), value.get(), MPFR_RNDN);
        const double magnitude = Ball(value, 0).magnitude();
        rt::Mpf size(bits);
        mpfr_abs(size.get(), value.get(), MPFR_RNDN);
        EXPECT_LE(mpfr_cmp_d(size.get(), magnitude), 0) << bits << " bits, 2^" << exponent;
        if (std::isnormal(magnitude)) {
          mpfr_mul_d(size.get(), size.get(), 1.0 + 0x1p-51, MPFR_RNDU);
          EXPECT_GE(mpfr_cmp_d(size.get(), magnitude), 0) << bits << " bits, 2^" << exponent;
        }
      }
    }
  }
}

}  // namespace
}  // namespace ob::control

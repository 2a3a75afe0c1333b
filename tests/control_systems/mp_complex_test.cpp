// The modulus of an MPFR complex is rounded as mpfr_hypot rounds it, in every direction, for
// parts of any relative size and sign, zeros and non-numbers included.

#include "numerics/mp_complex.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <random>

namespace ob::control {
namespace {

void expect_hypot_bits(const MpComplex& a) {
  for (mpfr_rnd_t rounding : {MPFR_RNDN, MPFR_RNDU, MPFR_RNDD}) {
    rt::Mpf expected(a.precision());
    mpfr_hypot(expected.get(), a.re.get(), a.im.get(), rounding);
    const rt::Mpf got = modulus(a, rounding);
    const bool same =
        (mpfr_nan_p(expected.get()) && mpfr_nan_p(got.get())) ||
        (mpfr_equal_p(expected.get(), got.get()) && mpfr_signbit(expected.get()) == mpfr_signbit(got.get()));
    EXPECT_TRUE(same) << mpfr_get_d(a.re.get(), MPFR_RNDN) << " " << mpfr_get_d(a.im.get(), MPFR_RNDN)
                      << " at " << a.precision() << " bits, rounding " << rounding;
  }
}

// Parts with random bits at the precisions the root certification uses, their exponents apart by
// up to 300 (past the exact sum's limit, where mpfr_hypot itself answers), and Pythagorean parts
// whose modulus is exact.
TEST(MpComplexModulus, RoundsAsHypotDoes) {
  std::mt19937_64 rng(20261215);
  gmp_randstate_t state;
  gmp_randinit_mt(state);
  gmp_randseed_ui(state, 20261215);
  for (mpfr_prec_t precision : {53, 128, 256, 1024}) {
    for (int i = 0; i < 2000; ++i) {
      MpComplex a(precision);
      mpfr_urandomb(a.re.get(), state);
      mpfr_urandomb(a.im.get(), state);
      mpfr_mul_2si(a.re.get(), a.re.get(), static_cast<long>(rng() % 40) - 20, MPFR_RNDN);
      mpfr_mul_2si(a.im.get(), a.im.get(), static_cast<long>(rng() % 600) - 300, MPFR_RNDN);
      if (rng() & 1) mpfr_neg(a.re.get(), a.re.get(), MPFR_RNDN);
      if (rng() & 1) mpfr_neg(a.im.get(), a.im.get(), MPFR_RNDN);
      expect_hypot_bits(a);
    }
    MpComplex pythagorean(precision);
    mpfr_set_si(pythagorean.re.get(), -3, MPFR_RNDN);
    mpfr_set_si(pythagorean.im.get(), 4, MPFR_RNDN);
    expect_hypot_bits(pythagorean);
  }
  gmp_randclear(state);
}

TEST(MpComplexModulus, ZerosInfinitiesAndNaN) {
  MpComplex a(128);
  for (int re = 0; re < 5; ++re) {
    for (int im = 0; im < 5; ++im) {
      auto set = [](mpfr_ptr x, int kind) {
        switch (kind) {
          case 0: mpfr_set_zero(x, 1); break;
          case 1: mpfr_set_zero(x, -1); break;
          case 2: mpfr_set_inf(x, -1); break;
          case 3: mpfr_set_nan(x); break;
          default: mpfr_set_d(x, 0.75, MPFR_RNDN); break;
        }
      };
      set(a.re.get(), re);
      set(a.im.get(), im);
      expect_hypot_bits(a);
    }
  }
}

}  // namespace
}  // namespace ob::control

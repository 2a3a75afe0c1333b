// The 12 digits of a point, found in integers, against MPFR's own decimal rounding of it: values
// over the whole exponent range of the doubles and past it, next to powers of ten (where the
// digits gain a place), on exact ties (integers whose thirteenth digit is a final 5) and one unit
// of the last place to either side of them; and the tie a ball straddles.

#include "numerics/shown_digits.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ob::control {
namespace {

rt::Rational rational(const char* text) {
  rt::Rational r(text);
  r.canonicalize();
  return r;
}

// The point x as a ball of radius 0.
Arb point(const arf_struct* x) {
  Arb b;
  arb_set_arf(b.get(), x);
  return b;
}

// MPFR's 12 significant digits of x (correctly rounded, ties to even), read back as a double; a
// nonzero x whose digits read as 0.0, below every double, as the least subnormal with its sign.
double mpfr_twelve_digits(const arf_struct* x) {
  mpfr_t exact;
  mpfr_init2(exact, std::max<mpfr_prec_t>(arf_bits(x), MPFR_PREC_MIN));
  arf_get_mpfr(exact, x, MPFR_RNDN);
  std::array<char, 64> text{};
  mpfr_snprintf(text.data(), text.size(), "%.11RNe", exact);
  mpfr_clear(exact);
  const double value = std::strtod(text.data(), nullptr);
  if (value == 0.0 && !arf_is_zero(x))
    return std::copysign(std::numeric_limits<double>::denorm_min(), arf_sgn(x));
  return value == 0.0 ? 0.0 : value;
}

void expect_as_mpfr(const arf_struct* x) {
  const Arb b = point(x);
  const std::optional<double> shown = decided_twelve_digits(b.get());
  ASSERT_TRUE(shown.has_value()) << arf_get_str(x, 30);
  EXPECT_EQ(*shown, mpfr_twelve_digits(x)) << arf_get_str(x, 30);
}

enum class Signs { Positive, Both };

// The decimal text's value read to `read_bits`, and one unit of `bits` bits below and above it,
// each as MPFR rounds it (and its negation, for both signs).
void expect_around(const std::string& text, slong read_bits, slong bits, Signs signs) {
  Arb b;
  arb_set_str(b.get(), text.c_str(), read_bits);
  Arf x, unit;
  for (int side = -1; side <= 1; ++side) {
    arf_set(x.get(), arb_midref(b.get()));
    arf_mag_set_ulp(arb_radref(b.get()), x.get(), bits);
    arf_set_mag(unit.get(), arb_radref(b.get()));
    arf_mul_si(unit.get(), unit.get(), side, ARF_PREC_EXACT, ARF_RND_DOWN);
    arf_add(x.get(), x.get(), unit.get(), ARF_PREC_EXACT, ARF_RND_DOWN);
    expect_as_mpfr(x.get());
    if (signs == Signs::Both) {
      arf_neg(x.get(), x.get());
      expect_as_mpfr(x.get());
    }
  }
}

TEST(ShownDigits, TwelveDigitsOfAPointAreMpfrs) {
  std::mt19937_64 random(20261216);
  Arf x;
  // Doubles of every size, and 128-bit dyadic values beyond the doubles' exponents.
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  for (int exponent = -1100; exponent <= 1100; exponent += 7) {
    arf_set_d(x.get(), mantissa(random));
    arf_mul_2exp_si(x.get(), x.get(), exponent);
    expect_as_mpfr(x.get());
    Fmpz big;
    fmpz_set_ui(big.get(), random());
    fmpz_mul_2exp(big.get(), big.get(), 64);
    fmpz_add_ui(big.get(), big.get(), random());
    arf_set_fmpz(x.get(), big.get());
    arf_mul_2exp_si(x.get(), x.get(), exponent - 128);
    expect_as_mpfr(x.get());
  }
  // Next to powers of ten, within a unit of 64 bits on either side, where the digits' place
  // changes and 9.99999999999|5 rounds up to the next decade.
  for (int ten = -300; ten <= 300; ten += 13) {
    for (const char* digits : {"1", "9.999999999995", "9.9999999999949999999", "0.99999999999950000001"}) {
      expect_around(std::string(digits) + "e" + std::to_string(ten), 64, 64, Signs::Both);
    }
  }
  // Many dyadic values of up to 128 bits between 1e-12 and 1e34, where the digits mostly come
  // from the nearest double.
  std::uniform_int_distribution<int> shift(-168, -16);
  for (int k = 0; k < 20000; ++k) {
    Fmpz big;
    fmpz_set_ui(big.get(), random());
    fmpz_mul_2exp(big.get(), big.get(), 64);
    fmpz_add_ui(big.get(), big.get(), random());
    arf_set_fmpz(x.get(), big.get());
    arf_mul_2exp_si(x.get(), x.get(), shift(random));
    if (k % 2 == 1) arf_neg(x.get(), x.get());
    expect_as_mpfr(x.get());
  }
  // Within a unit of 100 bits of a tie of the decimal digits, scaled by powers of ten, and on
  // the decimal ties a double holds exactly.
  for (int ten = -12; ten <= 30; ten += 3) {
    for (const char* digits : {"1.234567890125", "9.876543210135", "1.000000000005"}) {
      expect_around(std::string(digits) + "e" + std::to_string(ten), 200, 100, Signs::Positive);
    }
  }
  for (const double tie : {0.5, 2.5e-1, 1.0000000000005e3, 4.4140625e-2, 1.52587890625e-5}) {
    arf_set_d(x.get(), tie);
    expect_as_mpfr(x.get());
  }
  // Exact ties, 13 digits ending in 5, to the even twelfth digit, and one away from them.
  for (const long tie : {1234567890125L, 1234567890135L, 9999999999995L, 1000000000005L, 5555555555555L}) {
    for (const long k : {tie - 1, tie, tie + 1}) {
      for (const int shift : {-40, 0, 40}) {
        arf_set_si(x.get(), k);
        arf_mul_2exp_si(x.get(), x.get(), shift);
        expect_as_mpfr(x.get());
      }
    }
  }
}

TEST(ShownDigits, ABallAcrossATieNamesItAndItsEvenDigits) {
  // [1.234567890124, 1.234567890126]: the digits change at the tie 1.234567890125 only.
  Arb x;
  arb_set_str(x.get(), "1.234567890125 +/- 1e-15", 128);
  const auto tie = straddled_tie(x.get());
  ASSERT_TRUE(tie.has_value());
  EXPECT_EQ(tie->first, rational("1234567890125/1000000000000"));
  EXPECT_EQ(tie->second, 1.23456789012);
  // Across the decade at 10: 9.99999999999 and 10.0000000000 are neighbours on different
  // places; the tie 9.999999999995 rounds to the even 10.0.
  arb_set_str(x.get(), "9.999999999995 +/- 1e-15", 128);
  const auto decade = straddled_tie(x.get());
  ASSERT_TRUE(decade.has_value());
  EXPECT_EQ(decade->first, rational("1999999999999/200000000000"));
  EXPECT_EQ(decade->second, 10.0);
  // Three units of the last digit apart, or ends beyond every number: no one tie.
  arb_set_str(x.get(), "1.234567890125 +/- 1.2e-11", 128);
  EXPECT_FALSE(straddled_tie(x.get()).has_value());
  arb_zero_pm_inf(x.get());
  EXPECT_FALSE(straddled_tie(x.get()).has_value());
}

// A box z = re + i im from decimal texts of Arb's "mid +/- rad" form.
Acb box(const char* re, const char* im) {
  Acb z;
  arb_set_str(acb_realref(z.get()), re, 128);
  arb_set_str(acb_imagref(z.get()), im, 128);
  return z;
}

// The zero rule measures a part against the root's own modulus, at every point of the box: a part
// 1e-12 of some of its moduli and more than that of others is not decided yet, whichever point
// the root is; one within it at every point shows 0.0, one beyond it at every point its digits.
TEST(ShownDigits, APartIsZeroOnlyWhereItIsPastTheTwelfthDigitOfEveryModulusInTheBox) {
  struct Case {
    const char* re;
    const char* im;
    std::optional<double> shown_im;
  };
  const std::vector<Case> cases = {
      // Moduli 0.5 to 1.5 and im 1e-12: past the digit of the largest, not of the smallest.
      {"1 +/- 0.5", "1e-12", std::nullopt},
      {"1 +/- 0.5", "4e-13", 0.0},
      {"1 +/- 0.5", "2e-12", 2e-12},
      // A narrow box near the same point: its moduli agree, so it decides.
      {"1 +/- 1e-30", "9.9999999e-13", 0.0},
      {"1 +/- 1e-30", "1.0000001e-12", 1.0000001e-12},
      {"-3 +/- 1e-30", "-2.9999999e-12", 0.0},
  };
  for (const Case& c : cases) {
    const Acb z = box(c.re, c.im);
    EXPECT_EQ(shown_part(acb_imagref(z.get()), z.get()), c.shown_im) << c.re << " + i " << c.im;
  }
}

}  // namespace
}  // namespace ob::control

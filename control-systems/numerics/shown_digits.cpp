#include "numerics/shown_digits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace ob::control {
namespace {

constexpr slong kShownBoundPrecision = 64;
constexpr ulong kTwelveDigits = 1'000'000'000'000;
constexpr ulong kElevenDigits = 100'000'000'000;
// The powers of ten a double holds exactly, 10^0 ... 10^22: a product or quotient with one is
// rounded once.
constexpr std::array<double, 23> kExactTenPowers = [] {
  std::array<double, 23> powers{};
  double power = 1.0;
  for (double& p : powers) {
    p = power;
    power *= 10.0;
  }
  return powers;
}();

// A number's 12 significant digits: sign * digits * 10^(exponent - 11), digits in
// [10^11, 10^12), or digits 0 for zero.
struct TwelveDigits {
  bool negative = false;
  ulong digits = 0;
  long exponent = 0;
  bool operator==(const TwelveDigits&) const = default;
};

// floor(log10 |x|) for x not zero, or one off where x lies within rounding of a power of ten.
long decimal_exponent_estimate(const arf_t x) {
  Arf fraction;  // |x| / 2^exp in [1/2, 1), exp its binary exponent
  arf_abs(fraction.get(), x);
  const slong binary = fmpz_get_si(ARF_EXPREF(x));
  arf_mul_2exp_si(fraction.get(), fraction.get(), -binary);
  const double log10 =
      std::log10(arf_get_d(fraction.get(), ARF_RND_NEAR)) + static_cast<double>(binary) * std::log10(2.0);
  return static_cast<long>(std::floor(log10 - 1e-9));
}

// |x| * 10^(11 - exponent) as an integer quotient and a remainder over the denominator.
struct ScaledQuotient {
  Fmpz quotient, remainder, denominator;
};

ScaledQuotient scaled_quotient(const fmpz* mantissa, slong binary, long exponent) {
  ScaledQuotient out;
  Fmpz numerator, power;
  fmpz_abs(numerator.get(), mantissa);
  fmpz_one(out.denominator.get());
  const long ten = 11 - exponent;
  fmpz_ui_pow_ui(power.get(), 10, static_cast<ulong>(std::labs(ten)));
  fmpz* scaled = ten >= 0 ? numerator.get() : out.denominator.get();
  fmpz_mul(scaled, scaled, power.get());
  if (binary >= 0)
    fmpz_mul_2exp(numerator.get(), numerator.get(), static_cast<ulong>(binary));
  else
    fmpz_mul_2exp(out.denominator.get(), out.denominator.get(), static_cast<ulong>(-binary));
  fmpz_fdiv_qr(out.quotient.get(), out.remainder.get(), numerator.get(), out.denominator.get());
  return out;
}

// d 10^ten (|ten| <= 22) as its integer part and the rest in [0, 1), to about 2^-100 of it: an
// exact product, or a quotient and its exact remainder's share, in double-doubles.
struct ScaledDouble {
  double whole;
  double rest;
};

ScaledDouble scaled_double(double d, long ten) {
  const double power = kExactTenPowers[static_cast<std::size_t>(std::labs(ten))];
  double hi = 0.0, lo = 0.0;
  if (ten >= 0) {
    hi = d * power;
    lo = std::fma(d, power, -hi);
  } else {
    hi = d / power;
    lo = std::fma(-hi, power, d) / power;
  }
  const double whole = std::floor(hi);
  const double fraction = (hi - whole) + lo;
  const double below = std::floor(fraction);
  return {whole + below, fraction - below};
}

// x's 12 significant digits read from the double d nearest x, where that is sure: |x| 10^(11 -
// exponent), formed from d, is off by at most 2^-53 of it from d's rounding, below 2^-13 for a
// value below 10^12; digits within twice that of a rounding boundary are left to the exact
// reading. The exponent from log10 d is one off next to a power of ten: taken one lower or
// higher where the scaled value falls below 10^11 or reaches 10^12. Nothing for the exact reading,
// and for d beyond the exact powers of ten.
constexpr double kNearestDoubleReach = 0x1p-12;

std::optional<TwelveDigits> twelve_digits_of_nearest_double(const arf_t x) {
  const double d = std::fabs(arf_get_d(x, ARF_RND_NEAR));
  if (!(d >= 1e-10 && d < 1e32)) return std::nullopt;
  long exponent = static_cast<long>(std::floor(std::log10(d)));
  ScaledDouble s = scaled_double(d, 11 - exponent);
  if (s.whole < static_cast<double>(kElevenDigits))
    s = scaled_double(d, 11 - --exponent);
  else if (s.whole >= static_cast<double>(kTwelveDigits))
    s = scaled_double(d, 11 - ++exponent);
  if (std::fabs(s.rest - 0.5) <= kNearestDoubleReach || s.whole < static_cast<double>(kElevenDigits) ||
      s.whole >= static_cast<double>(kTwelveDigits))
    return std::nullopt;
  auto digits = static_cast<ulong>(s.whole) + (s.rest > 0.5 ? 1 : 0);
  if (digits == kTwelveDigits) {  // rounded up to the next power of ten
    digits = kElevenDigits;
    ++exponent;
  }
  return TwelveDigits{arf_sgn(x) < 0, digits, exponent};
}

// x's 12 significant digits, correctly rounded with ties to even: from the nearest double where
// that is sure, else exactly in integers, the decimal exponent the one that puts
// floor(|x| 10^(11 - exponent)) in [10^11, 10^12). x finite.
TwelveDigits twelve_digits(const arf_t x) {
  if (arf_is_zero(x)) return TwelveDigits{};
  if (const std::optional<TwelveDigits> fast = twelve_digits_of_nearest_double(x)) return *fast;
  Fmpz mantissa, binary;
  arf_get_fmpz_2exp(mantissa.get(), binary.get(), x);
  const slong shift = fmpz_get_si(binary.get());
  long exponent = decimal_exponent_estimate(x);
  ScaledQuotient q = scaled_quotient(mantissa.get(), shift, exponent);
  while (fmpz_cmp_ui(q.quotient.get(), kTwelveDigits) >= 0)
    q = scaled_quotient(mantissa.get(), shift, ++exponent);
  while (fmpz_cmp_ui(q.quotient.get(), kElevenDigits) < 0)
    q = scaled_quotient(mantissa.get(), shift, --exponent);
  ulong digits = fmpz_get_ui(q.quotient.get());
  fmpz_mul_2exp(q.remainder.get(), q.remainder.get(), 1);
  const int half = fmpz_cmp(q.remainder.get(), q.denominator.get());
  if (half > 0 || (half == 0 && digits % 2 == 1)) ++digits;
  if (digits == kTwelveDigits) {
    digits = kElevenDigits;
    ++exponent;
  }
  return TwelveDigits{arf_sgn(x) < 0, digits, exponent};
}

// The double nearest the digits' value: one rounding of the digits times or over an exact power
// of ten where there is one, the library's reading of their text otherwise.
double value_of(const TwelveDigits& t) {
  if (t.digits == 0) return 0.0;
  const long power = t.exponent - 11;
  double value = 0.0;
  if (std::labs(power) < static_cast<long>(kExactTenPowers.size())) {
    const double ten = kExactTenPowers[static_cast<std::size_t>(std::labs(power))];
    value = power >= 0 ? static_cast<double>(t.digits) * ten : static_cast<double>(t.digits) / ten;
  } else {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%llue%ld", static_cast<unsigned long long>(t.digits), power);
    value = std::strtod(text.data(), nullptr);
  }
  // A nonzero value below every double shows the least subnormal with its sign: a 0.0 would hide
  // it (a root at the origin, a pair's imaginary part gone), and the range rule refuses it.
  if (value == 0.0) value = std::numeric_limits<double>::denorm_min();
  return t.negative ? -value : value;
}

// The digits' value as an exact rational.
rt::Rational exact_value(const TwelveDigits& t) {
  rt::Rational value{mpz_class(t.digits)};
  const long power = t.exponent - 11;
  mpz_class ten;
  mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(power)));
  if (power >= 0)
    value *= ten;
  else
    value /= ten;
  return t.negative ? rt::Rational(-value) : value;
}

// One unit of the twelfth digit.
rt::Rational digit_unit(const TwelveDigits& t) {
  return exact_value(TwelveDigits{false, 1, t.exponent});
}

// Whether the part is at most 1e-12 of the root's modulus (and shows 0.0) at every point of z,
// at none, or at some.
enum class Past { every_point, no_point, some_points };

Past past_twelfth_digit(const arb_struct* part, const acb_struct* z) {
  if (arb_is_zero(part)) return Past::every_point;  // a real root's imaginary part, say
  Arf part_low, reach, other;
  arb_get_abs_lbound_arf(part_low.get(), part, kShownBoundPrecision);
  arf_mul_ui(part_low.get(), part_low.get(), kTwelveDigits, ARF_PREC_EXACT, ARF_RND_UP);
  // The common case without a modulus: 10^12 times the part above |re| + |im|, above the modulus.
  arb_get_abs_ubound_arf(reach.get(), acb_realref(z), kShownBoundPrecision);
  arb_get_abs_ubound_arf(other.get(), acb_imagref(z), kShownBoundPrecision);
  arf_add(reach.get(), reach.get(), other.get(), kShownBoundPrecision, ARF_RND_UP);
  if (arf_cmp(part_low.get(), reach.get()) > 0) return Past::no_point;
  Arf smallest_modulus, largest_modulus, bound;
  acb_get_abs_lbound_arf(smallest_modulus.get(), z, kShownBoundPrecision);
  acb_get_abs_ubound_arf(largest_modulus.get(), z, kShownBoundPrecision);
  arb_get_abs_ubound_arf(bound.get(), part, kShownBoundPrecision);
  arf_mul_ui(bound.get(), bound.get(), kTwelveDigits, ARF_PREC_EXACT, ARF_RND_UP);
  if (arf_cmp(bound.get(), smallest_modulus.get()) <= 0) return Past::every_point;
  if (arf_cmp(part_low.get(), largest_modulus.get()) <= 0) return Past::some_points;
  return Past::no_point;
}

}  // namespace

std::optional<double> shown_part(const arb_struct* part, const acb_struct* z) {
  switch (past_twelfth_digit(part, z)) {
    case Past::every_point: return 0.0;
    case Past::some_points: return std::nullopt;
    case Past::no_point: break;
  }
  return decided_twelve_digits(part);
}

bool shown_below_axis(const acb_struct* z) {
  return arb_is_negative(acb_imagref(z)) && past_twelfth_digit(acb_imagref(z), z) == Past::no_point;
}

std::optional<double> decided_twelve_digits(const arb_struct* x) {
  if (!arb_is_finite(x)) return std::nullopt;
  Arf low, high;
  arb_get_lbound_arf(low.get(), x, ARF_PREC_EXACT);
  arb_get_ubound_arf(high.get(), x, ARF_PREC_EXACT);
  // Rounding to nearest is monotone: when both ends round alike, so does everything between.
  const TwelveDigits digits = twelve_digits(low.get());
  if (!(digits == twelve_digits(high.get()))) return std::nullopt;
  return value_of(digits);
}

bool shows_beyond_doubles(const arb_struct* x) {
  if (!arb_is_finite(x)) return false;
  // The digits grow with the magnitude: where the smallest magnitude shows beyond, all do.
  Arf low;
  arb_get_abs_lbound_arf(low.get(), x, ARF_PREC_EXACT);
  return std::isinf(value_of(twelve_digits(low.get())));
}

std::optional<std::pair<rt::Rational, double>> straddled_tie(const arb_struct* part, const acb_struct* z) {
  if (past_twelfth_digit(part, z) != Past::no_point) return std::nullopt;
  return straddled_tie(part);
}

std::optional<std::pair<rt::Rational, double>> straddled_tie(const arb_struct* x) {
  Arf low, high;
  arb_get_lbound_arf(low.get(), x, kShownBoundPrecision);
  arb_get_ubound_arf(high.get(), x, kShownBoundPrecision);
  if (!arf_is_finite(low.get()) || !arf_is_finite(high.get())) return std::nullopt;
  const TwelveDigits below = twelve_digits(low.get());
  const TwelveDigits above = twelve_digits(high.get());
  if (below == above) return std::nullopt;
  const rt::Rational a = exact_value(below), b = exact_value(above);
  // Neighbours, one unit of the twelfth digit of the smaller apart: the tie halfway between them
  // is then the one point of x where its digits change.
  const rt::Rational unit = std::min(digit_unit(below), digit_unit(above));
  if (b - a != unit) return std::nullopt;
  const rt::Rational tie = (a + b) / 2;
  return std::pair{tie, value_of(below.digits % 2 == 0 ? below : above)};
}

}  // namespace ob::control

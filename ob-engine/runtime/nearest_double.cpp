// Correctly rounded (to nearest, ties to even) doubles of big integers and ratios.
// GMP's mpz_get_d and mpq_get_d truncate, so the rounding is done here on integers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/convert.h"

namespace ob::rt {
namespace {

static_assert(GMP_NUMB_BITS == 64, "the top bits of an integer are read as one 64-bit limb");

// Beyond these binary exponents every result is an infinity or a zero; clamping keeps the
// shifts and ldexp arguments small.
constexpr long kBeyondLargest = 1024;
constexpr long kBelowSmallest = -1076;
// The weight of the last bit of a subnormal double: 2**-1074.
constexpr long kSubnormalShift = 1074;
constexpr long kMantissaBits = 53;

long bit_length(const mpz_class& magnitude) {
  return static_cast<long>(mpz_sizeinbase(magnitude.get_mpz_t(), 2));
}

double with_sign(double magnitude, int sign) {
  return sign < 0 ? -magnitude : magnitude;
}

// The binary exponent e with 2**e <= a / d < 2**(e + 1), for positive a and d.
long floor_log2_of_ratio(const mpz_class& a, const mpz_class& d) {
  long e = bit_length(a) - bit_length(d);
  mpz_class scaled_a = a, scaled_d = d;
  if (e >= 0) {
    scaled_d <<= e;
  } else {
    scaled_a <<= -e;
  }
  return scaled_a < scaled_d ? e - 1 : e;
}

}  // namespace

double bigint_to_double_nearest(const BigInt& value) {
  const mpz_srcptr z = value.get_mpz_t();
  const int sign = mpz_sgn(z);
  if (sign == 0) return 0.0;
  const long bits = static_cast<long>(mpz_sizeinbase(z, 2));
  if (bits <= 64) return with_sign(static_cast<double>(mpz_getlimbn(z, 0)), sign);
  // The top 64 bits, with every lower bit folded into the last one as a sticky bit, round to
  // 53 bits exactly as the whole magnitude would.
  const long dropped = bits - 64;
  mpz_class top;
  mpz_tdiv_q_2exp(top.get_mpz_t(), z, static_cast<mp_bitcnt_t>(dropped));
  std::uint64_t top_bits = mpz_getlimbn(top.get_mpz_t(), 0);
  if (mpz_scan1(z, 0) < static_cast<mp_bitcnt_t>(dropped)) top_bits |= 1;
  const int scale = static_cast<int>(std::min(dropped, kBeyondLargest));
  return with_sign(std::ldexp(static_cast<double>(top_bits), scale), sign);
}

double rational_to_double_nearest(const Rational& value) {
  const int sign = sgn(value);
  if (sign == 0) return 0.0;
  const mpz_class a = abs(value.get_num());
  const mpz_class& d = value.get_den();
  const long e = floor_log2_of_ratio(a, d);
  if (e >= kBeyondLargest) return with_sign(std::numeric_limits<double>::infinity(), sign);
  if (e < kBelowSmallest) return with_sign(0.0, sign);
  // Scale so that the integer quotient holds the 53 kept bits (fewer for a subnormal, whose
  // last bit weighs 2**-1074), then round the remainder to nearest, ties to even.
  const long shift = std::min(kMantissaBits - 1 - e, kSubnormalShift);
  mpz_class numerator = a, denominator = d;
  if (shift >= 0) {
    numerator <<= shift;
  } else {
    denominator <<= -shift;
  }
  mpz_class quotient, remainder;
  mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), numerator.get_mpz_t(), denominator.get_mpz_t());
  const int half = cmp(remainder * 2, denominator);
  if (half > 0 || (half == 0 && mpz_odd_p(quotient.get_mpz_t()))) ++quotient;
  const auto kept = static_cast<double>(mpz_getlimbn(quotient.get_mpz_t(), 0));
  return with_sign(std::ldexp(kept, static_cast<int>(-shift)), sign);
}

}  // namespace ob::rt

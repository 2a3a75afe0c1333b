#include "numerics/shown_digits.h"

#include <mpfr.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ob::control {
namespace {

constexpr slong kShownBoundPrecision = 64;
constexpr ulong kTwelveDigits = 1'000'000'000'000;

// x's 12 significant digits, correctly rounded with ties to even, as "d.ddddddddddde+x" (as
// "%.11RNe" writes them; MPFR's digit string without its formatting, which costs as much again).
std::string twelve_digit_text(const arf_t x) {
  mpfr_t exact;
  mpfr_init2(exact, std::max<mpfr_prec_t>(arf_bits(x), MPFR_PREC_MIN));
  arf_get_mpfr(exact, x, MPFR_RNDN);
  std::array<char, 64> text{};
  if (!mpfr_regular_p(exact)) {
    mpfr_snprintf(text.data(), text.size(), "%.11RNe", exact);
    mpfr_clear(exact);
    return text.data();
  }
  std::array<char, 16> digits{};  // a sign, 12 digits and the end
  mpfr_exp_t exponent = 0;
  mpfr_get_str(digits.data(), &exponent, 10, 12, exact, MPFR_RNDN);
  mpfr_clear(exact);
  const bool negative = digits[0] == '-';
  const char* d = digits.data() + (negative ? 1 : 0);
  std::snprintf(text.data(), text.size(), "%s%c.%se%+03ld", negative ? "-" : "", d[0], d + 1,
                static_cast<long>(exponent - 1));
  return text.data();
}

double value_of(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  return value == 0.0 ? 0.0 : value;
}

// The text's value as an exact rational.
rt::Rational exact_value(const std::string& text) {
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, e);
  const long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10) - 11;
  digits.erase(digits.find('.'), 1);
  rt::Rational value{mpz_class(digits)};
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
  if (exponent >= 0)
    value *= power;
  else
    value /= power;
  return value;
}

// One unit of the twelfth digit of the text's value.
rt::Rational digit_unit(const std::string& text) {
  return exact_value("0.00000000001" + text.substr(text.find('e')));
}

// Whether the part is at most 1e-12 of the root's modulus (and shows 0.0) at every point of z,
// at none, or at some.
enum class Past { every_point, no_point, some_points };

Past past_twelfth_digit(const arb_struct* part, const acb_struct* z) {
  Arf smallest_modulus, largest_modulus, bound;
  acb_get_abs_lbound_arf(smallest_modulus.get(), z, kShownBoundPrecision);
  acb_get_abs_ubound_arf(largest_modulus.get(), z, kShownBoundPrecision);
  arb_get_abs_ubound_arf(bound.get(), part, kShownBoundPrecision);
  arf_mul_ui(bound.get(), bound.get(), kTwelveDigits, ARF_PREC_EXACT, ARF_RND_UP);
  if (arf_cmp(bound.get(), smallest_modulus.get()) <= 0) return Past::every_point;
  arb_get_abs_lbound_arf(bound.get(), part, kShownBoundPrecision);
  arf_mul_ui(bound.get(), bound.get(), kTwelveDigits, ARF_PREC_EXACT, ARF_RND_UP);
  if (arf_cmp(bound.get(), largest_modulus.get()) <= 0) return Past::some_points;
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
  const std::string text = twelve_digit_text(low.get());
  if (text != twelve_digit_text(high.get())) return std::nullopt;
  return value_of(text);
}

std::optional<std::pair<rt::Rational, double>> straddled_tie(const arb_struct* part, const acb_struct* z) {
  if (past_twelfth_digit(part, z) != Past::no_point) return std::nullopt;
  return straddled_tie(part);
}

std::optional<std::pair<rt::Rational, double>> straddled_tie(const arb_struct* x) {
  Arf low, high;
  arb_get_lbound_arf(low.get(), x, kShownBoundPrecision);
  arb_get_ubound_arf(high.get(), x, kShownBoundPrecision);
  const std::string below = twelve_digit_text(low.get());
  const std::string above = twelve_digit_text(high.get());
  if (below == above) return std::nullopt;
  const rt::Rational a = exact_value(below), b = exact_value(above);
  // Neighbours, one unit of the twelfth digit of the smaller apart: the tie halfway between them
  // is then the one point of x where its digits change.
  const rt::Rational unit = std::min(digit_unit(below), digit_unit(above));
  if (b - a != unit) return std::nullopt;
  const rt::Rational tie = (a + b) / 2;
  const char last_digit = below[below.find('e') - 1];
  return std::pair{tie, value_of((last_digit - '0') % 2 == 0 ? below : above)};
}

}  // namespace ob::control

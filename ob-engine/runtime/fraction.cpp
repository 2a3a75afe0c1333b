/*
 * Builds exact fractions from numbers, pairs of numbers and text. Text is trimmed and stripped of
 * its sign, then read either as a ratio with a slash or as a decimal with an optional exponent;
 * the sign is applied to the finished value. Both forms check their digits before any big integer
 * is made, and reduce the result to lowest terms. builtin_fraction chooses the route by argument
 * count and kind.
 */
#include "runtime/fraction.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/convert.h"
#include "runtime/numeric_operands.h"
#include "runtime/text_forms.h"
#include "text/ascii.h"
#include "text/unicode_text.h"

namespace ob::rt {
namespace {

// Bounds the power of ten that decimal_value computes, so a short text such as "1e999999999"
// cannot ask for a gigantic integer.
constexpr std::int64_t kMaxDecimalExponent = 100000;

using text::is_ascii_digit_run;

bool is_digits_or_empty(std::string_view text) {
  return text.empty() || is_ascii_digit_run(text);
}

// A digit string as an integer; the caller has checked that it holds only digits.
BigInt read_digits(std::string_view digits) {
  // For an empty or all-zero string the search returns npos, and min turns that into the full
  // length. The view is then empty and answered with 0, as GMP does not accept an empty string as
  // a number.
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return BigInt(0);
  return BigInt(std::string(digits), 10);
}

// An exponent text: an optional sign followed by digits, within 64 bits.
std::optional<std::int64_t> read_exponent(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!is_ascii_digit_run(text)) return std::nullopt;
  // Read the magnitude as unsigned so that -9223372036854775808 is accepted.
  std::uint64_t magnitude;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // from_chars reports a magnitude beyond 64 bits as an error, so an oversized exponent makes the
  // whole text invalid.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t kLargestNegative = std::uint64_t{1} << 63;
  if (magnitude > (negative ? kLargestNegative : kLargestNegative - 1)) return std::nullopt;
  // Negates in unsigned arithmetic: 5 becomes 2^64 - 5, which casts to -5, and 2^63 stays 2^63,
  // which casts to the smallest int64.
  return negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
}

// The views point into the text being parsed, which must outlive them.
struct DecimalParts {
  std::string_view integer_digits;
  std::string_view fraction_digits;
  std::int64_t exponent = 0;
};

// The decimal form split into its parts; nothing when the text is not of that form.
std::optional<DecimalParts> split_decimal(std::string_view text) {
  DecimalParts parts;
  std::string_view mantissa = text;
  if (std::size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
    mantissa = text.substr(0, e);
    auto exponent = read_exponent(text.substr(e + 1));
    if (!exponent) return std::nullopt;
    parts.exponent = *exponent;
  }
  std::size_t point = mantissa.find('.');
  // Without a point, substr takes the whole mantissa. A second point stays in fraction_digits and
  // fails the digit check below.
  parts.integer_digits = mantissa.substr(0, point);
  if (point != std::string_view::npos) parts.fraction_digits = mantissa.substr(point + 1);
  // "5." and ".5" are accepted, but a lone "." has no digits on either side.
  if (parts.integer_digits.empty() && parts.fraction_digits.empty()) return std::nullopt;
  if (!is_digits_or_empty(parts.integer_digits) || !is_digits_or_empty(parts.fraction_digits))
    return std::nullopt;
  return parts;
}

// Joins the digits and lowers the exponent by the number of fraction digits. "1.25e1" gives 125
// with effective exponent 1 - 2 = -1, so 125/10, reduced to 25/2.
Result<Rational> decimal_value(const DecimalParts& parts) {
  std::string digits = std::string(parts.integer_digits) + std::string(parts.fraction_digits);
  BigInt d = read_digits(digits);
  std::int64_t effective;
  bool overflowed = __builtin_sub_overflow(
      parts.exponent, static_cast<std::int64_t>(parts.fraction_digits.size()), &effective);
  // The limit applies to the effective exponent, with 100000 itself allowed on both sides, and
  // must be checked before the power is computed. The subtraction can overflow when the written
  // exponent is near the smallest int64.
  if (overflowed || effective > kMaxDecimalExponent || effective < -kMaxDecimalExponent) {
    return PyError::unsupported("a decimal exponent beyond 100000");
  }
  BigInt power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(effective < 0 ? -effective : effective));
  if (effective >= 0) return Rational(d * power);
  Rational value(d, power);
  // GMP's rational arithmetic expects lowest terms, which the two-part constructor does not
  // establish.
  value.canonicalize();
  return value;
}

Result<Rational> ratio_value(std::string_view numerator, std::string_view denominator) {
  BigInt den = read_digits(denominator);
  // A zero denominator is a division error rather than an invalid literal, and must be caught
  // before canonicalize, which would divide by zero.
  if (den == 0) return PyError::zero_division();
  Rational value(read_digits(numerator), den);
  value.canonicalize();
  return value;
}

}  // namespace

Result<Rational> fraction_from_text(std::string_view text) {
  // Quotes the text as passed in, before trimming and sign removal.
  auto invalid = [&] { return PyError::value("Invalid literal for Fraction: " + str_repr(text)); };
  std::string_view rest = text::trim_white_space(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  Result<Rational> value = Rational(0);
  if (std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
    std::string_view numerator = rest.substr(0, slash), denominator = rest.substr(slash + 1);
    // The one sign has already been taken off, so "1/-2" is invalid, as are spaces around the
    // slash.
    if (!is_ascii_digit_run(numerator) || !is_ascii_digit_run(denominator)) return invalid();
    value = ratio_value(numerator, denominator);
  } else {
    auto parts = split_decimal(rest);
    if (!parts) return invalid();
    value = decimal_value(*parts);
  }
  // The ok test comes first because a failed result holds no value to negate.
  if (value.ok() && negative) value.value() = -value.value();
  return value;
}

// Reads args[0] without checking the count, so the caller must pass at least one argument.
PyResult builtin_fraction(const ValueList& args) {
  if (args.size() == 2) {
    if (!is_exact_number(args[0]) || !is_exact_number(args[1])) return unsupported_operand("Fraction");
    RationalView numerator(args[0]), denominator(args[1]);
    // Checked here because GMP aborts the program on a division by zero instead of reporting it.
    if (denominator.sign() == 0) return PyError::zero_division();
    Rational quotient;
    mpq_div(quotient.get_mpq_t(), numerator.get(), denominator.get());
    return fraction_value(std::move(quotient));
  }
  const PyValue& arg = args[0];
  switch (arg.kind()) {
    case Kind::Float: {
      // Takes the ratio the double holds exactly, so 0.5 gives 1/2 but 0.1 does not give 1/10.
      OB_TRY(Rational ratio, float_as_integer_ratio(arg.as_float()));
      return PyValue::from_rational(std::move(ratio));
    }
    case Kind::Str: {
      OB_TRY(Rational value, fraction_from_text(arg.as_str()));
      return fraction_value(std::move(value));
    }
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Fraction: return fraction_value(to_rational(arg));
    default: return PyError::type("argument should be a string or a Rational instance");
  }
}

}  // namespace ob::rt

// Python's texts of a double: repr (the shortest text that reads back) and "g" formatting
// to a number of significant digits. std::to_chars gives the correctly rounded digits; the
// layout around them is Python's.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "runtime/text_forms.h"

namespace ob::rt {
namespace {

// A double's exact decimal expansion has at most 767 significant digits and a decimal
// exponent below 309, so every count above this one gives the same "g" text.
constexpr std::uint64_t kSignificantDigitsCap = 800;

// A positive finite double as digits d1 d2 ... dk with |x| = d1.d2...dk * 10**exponent.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

// The digits of to_chars' scientific form "d.ddde+XX": the shortest round-trip digits when no
// precision is given, otherwise exactly precision + 1 digits rounded half to even.
DecimalDigits scientific_digits(double magnitude, std::optional<int> precision) {
  std::string buffer(static_cast<std::size_t>(precision.value_or(0)) + 32, '\0');
  char* first = buffer.data();
  char* last = first + buffer.size();
  auto result = precision ? std::to_chars(first, last, magnitude, std::chars_format::scientific, *precision)
                          : std::to_chars(first, last, magnitude, std::chars_format::scientific);
  std::string_view text(first, static_cast<std::size_t>(result.ptr - first));
  const std::size_t e_at = text.find('e');
  DecimalDigits out;
  for (char c : text.substr(0, e_at)) {
    if (c != '.') out.digits += c;
  }
  std::string_view exponent = text.substr(e_at + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.exponent);
  return out;
}

void strip_trailing_zeros(std::string& digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// d1[.d2...dk]e±XX with at least two exponent digits.
std::string exponent_form(const DecimalDigits& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const int magnitude = std::abs(d.exponent);
  text += d.exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

// 0.000ddd for exponents -4 to -1.
std::string small_fraction_form(const DecimalDigits& d) {
  return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

// The digits with the point after the first exponent + 1 of them, padded with zeros when they
// run out; nothing follows the point when nothing remains of the digits.
std::string positional_form(const DecimalDigits& d, const char* empty_fraction) {
  const auto integer_digits = static_cast<std::size_t>(d.exponent) + 1;
  if (d.digits.size() > integer_digits) {
    return d.digits.substr(0, integer_digits) + "." + d.digits.substr(integer_digits);
  }
  return d.digits + std::string(integer_digits - d.digits.size(), '0') + empty_fraction;
}

std::string with_sign(double x, std::string magnitude_text) {
  return std::signbit(x) ? "-" + magnitude_text : magnitude_text;
}

std::optional<std::string> non_finite_text(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  return std::nullopt;
}

}  // namespace

std::string float_repr(double x) {
  if (auto text = non_finite_text(x)) return *text;
  const DecimalDigits d = scientific_digits(std::fabs(x), std::nullopt);
  if (d.exponent < -4 || d.exponent > 15) return with_sign(x, exponent_form(d));
  if (d.exponent < 0) return with_sign(x, small_fraction_form(d));
  return with_sign(x, positional_form(d, ".0"));
}

std::string format_sig_digits(double x, std::uint64_t n) {
  if (auto text = non_finite_text(x)) return *text;
  const std::uint64_t p = std::clamp<std::uint64_t>(n, 1, kSignificantDigitsCap);
  DecimalDigits d = scientific_digits(std::fabs(x), static_cast<int>(p) - 1);
  strip_trailing_zeros(d.digits);
  if (d.exponent < -4 || d.exponent >= static_cast<int>(p)) return with_sign(x, exponent_form(d));
  if (d.exponent < 0) return with_sign(x, small_fraction_form(d));
  return with_sign(x, positional_form(d, ""));
}

}  // namespace ob::rt

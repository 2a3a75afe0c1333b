/*
 * Converts text to an integer in stages: trim and take one sign, check the underscore layout, copy
 * out the bare digits, enforce the digit limit, then build the value. The order matters, since
 * later steps rely on holding nothing but digits.
 */
#include "runtime/int_text.h"

#include <algorithm>
#include <charconv>

#include "runtime/text_forms.h"
#include "text/ascii.h"
#include "text/unicode_text.h"

namespace ob::rt {

namespace {

using text::is_ascii_digit;

// Digits with single underscores only between two digits.
bool is_underscored_digit_run(std::string_view body) {
  // The tests on the ends and on "__" together leave each underscore between two digits, and an
  // empty body is refused.
  if (body.empty() || body.front() == '_' || body.back() == '_') return false;
  if (body.find("__") != std::string_view::npos) return false;
  return std::all_of(body.begin(), body.end(), [](char c) { return is_ascii_digit(c) || c == '_'; });
}

std::string exceeds_digit_limit_message(std::size_t digit_count) {
  return "Exceeds the limit (" + std::to_string(kMaxIntStrDigits) +
         " digits) for integer string conversion: value has " + std::to_string(digit_count) +
         " digits; use sys.set_int_max_str_digits() to increase the limit";
}

// Validated decimal digits with their sign; mpz_set_str only sees digits.
PyValue integer_of_digits(bool negative, const std::string& digits) {
  std::int64_t small = 0;
  // Eighteen digits always fit in 64 bits.
  if (digits.size() <= 18) {
    std::from_chars(digits.data(), digits.data() + digits.size(), small);
    // Negation cannot overflow, as the magnitude is below 10^18.
    return PyValue::from_int(negative ? -small : small);
  }
  BigInt value(digits, 10);
  if (negative) value = -value;
  return PyValue::from_bigint(std::move(value));
}

}  // namespace

PyResult int_from_text(const PyValue& text) {
  std::string_view body = text::trim_white_space(text.as_str());
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (!is_underscored_digit_run(body))
    return PyError::value("invalid literal for int() with base 10: " + value_repr(text));
  std::string digits;
  digits.reserve(body.size());
  // "1_000" becomes "1000", so underscores do not count towards the limit, but leading zeros do.
  std::copy_if(body.begin(), body.end(), std::back_inserter(digits), is_ascii_digit);
  // Must precede the conversion, whose cost grows faster than the number of digits.
  if (digits.size() > kMaxIntStrDigits) return PyError::value(exceeds_digit_limit_message(digits.size()));
  return integer_of_digits(negative, digits);
}

}  // namespace ob::rt

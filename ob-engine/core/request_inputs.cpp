/*
 * Turns the JSON values of a request into raw inputs and reads numbers out of them.
 * json_to_input_value settles the kind once, and the two readers then branch on that kind. Both
 * pass a text through number_text_form first, but they differ in what may follow the number:
 * read_input_quantity takes the rest as a unit, while read_plain_number has the whole text stand
 * for one number, which may be a ratio, a root or a power.
 */
#include "core/request_inputs.h"

#include <cmath>
#include <limits>
#include <vector>

#include "base/decimal_number.h"
#include "core/digit_groups.h"
#include "core/typeset_numbers.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::core {
namespace {

// Steps by code point because a blank such as the no-break space takes several bytes in UTF-8. It
// joins "1 000" into "1000", so the grouping must have been checked beforehand.
std::string without_white_space(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = 1;
    if (!text::is_white_space(text::decode_code_point(text, pos, &length)))
      kept.append(text.substr(pos, length));
    pos += length;
  }
  return kept;
}

// Turns away words and hexadecimal forms such as "inf", "nan" and "0x1F" before they reach
// read_decimal; e is allowed because it introduces an exponent.
bool has_letter_other_than_e(std::string_view text) {
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter && c != 'e' && c != 'E') return true;
  }
  return false;
}

// Reads "3/4" as 0.75. A zero divisor gives nothing, so no infinity or NaN comes from dividing by
// it.
std::optional<double> read_ratio(std::string_view text, std::size_t slash) {
  const std::optional<double> left = base::read_decimal(text.substr(0, slash));
  const std::optional<double> right = base::read_decimal(text.substr(slash + 1));
  if (!left || !right || *right == 0.0) return std::nullopt;
  return *left / *right;
}

constexpr std::string_view kRootSign = "\u221A";

// For "10⁻³" base_end is 2, a byte offset that leaves the superscript sign out of the base, and
// exponent is -3.
struct SuperscriptPower {
  std::size_t base_end;  // where the superscripts begin
  double exponent;
};

// The power written in superscripts at the end of the text ("10²", "10⁻³"): superscript digits
// after an optional superscript sign. Nothing when the text does not end in a superscript digit.
std::optional<SuperscriptPower> superscript_power(std::string_view text) {
  // Byte offsets are kept beside the characters because the scan runs backwards while the result
  // must cut the UTF-8 text.
  std::vector<std::pair<std::size_t, char32_t>> chars;
  text::for_each_code_point(text,
                            [&](char32_t c, std::size_t at, std::size_t) { chars.emplace_back(at, c); });
  std::size_t first = chars.size();
  while (first > 0 && superscript_digit(chars[first - 1].second) >= 0) --first;
  if (first == chars.size()) return std::nullopt;
  double exponent = 0.0;
  // Summed in a double, so a long run of digits cannot overflow an integer. "²³" gives 2, then 2 *
  // 10 + 3 = 23.
  for (std::size_t i = first; i < chars.size(); ++i)
    exponent = exponent * 10.0 + superscript_digit(chars[i].second);
  if (first > 0 && (chars[first - 1].second == U'\u207B' || chars[first - 1].second == U'\u207A')) {
    if (chars[first - 1].second == U'\u207B') exponent = -exponent;
    --first;
  }
  return SuperscriptPower{first < chars.size() ? chars[first].first : text.size(), exponent};
}

// Removes a leading "-" or "+"; true for "-".
bool take_sign(std::string_view& text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  return negative;
}

// Shortens the caller's view, as take_sign does, by the byte length of the sign, which is more
// than one in UTF-8.
bool take_root_sign(std::string_view& text) {
  const bool root = text.starts_with(kRootSign);
  if (root) text.remove_prefix(kRootSign.size());
  return root;
}

// A decimal under a root sign or raised to a superscript power ("√2", "-√2", "10²", "0.5⁻¹"):
// a sign stands before the power, as written (-2² is -4). Nothing for a root of a negative
// number or a negative power of zero.
std::optional<double> read_marked_number(std::string_view body) {
  // The order of these steps fixes the meaning. "-2²" loses its sign first, so 2 is squared and
  // the result negated to -4. In "√3²" the power lies under the root: 9, then 3.
  const bool negative = take_sign(body);
  const bool root = take_root_sign(body);
  const std::optional<SuperscriptPower> power = superscript_power(body);
  // base_end counts from the body as superscript_power saw it, so nothing may be removed from the
  // front between that call and this cut.
  if (power) body = body.substr(0, power->base_end);
  const bool negative_base = take_sign(body);
  if (body.empty() || has_letter_other_than_e(body)) return std::nullopt;
  const std::optional<double> base = base::read_decimal(body);
  // Zero to a negative power would be an infinity; zero to the power zero passes and gives 1.
  if (!base || (power && *base == 0.0 && power->exponent < 0.0)) return std::nullopt;
  double x = power ? std::pow(*base, power->exponent) : *base;
  // A sign after the root sign is applied after the power, so "√-2²" becomes the root of -4 and
  // gives nothing.
  if (negative_base) x = -x;
  if (root) {
    if (x < 0.0) return std::nullopt;
    x = std::sqrt(x);
  }
  return negative ? -x : x;
}

// The view is taken by value, so the sign and root removed here are still there for
// read_marked_number.
bool has_number_marks(std::string_view text) {
  take_sign(text);
  return take_root_sign(text) || superscript_power(text).has_value();
}

std::optional<double> read_plain_number_text(std::string_view raw) {
  const std::string form = number_text_form(text::trim_white_space(raw));
  const std::string_view text = form;
  if (has_number_marks(text)) return read_marked_number(text);
  // Must come before the blanks and commas are dropped: once joined, "1 2" could not be told from
  // 12.
  if (!blanks_group_thousands(text) || !commas_read_as_thousands(text)) return std::nullopt;
  std::string compact = without_white_space(text);
  std::erase(compact, ',');
  // Searched in the compacted text, since read_ratio cuts that same text at this offset.
  const std::size_t slash = compact.find('/');
  if (slash != std::string::npos) return read_ratio(compact, slash);
  if (compact.empty() || has_letter_other_than_e(compact)) return std::nullopt;
  return base::read_decimal(compact);
}

}  // namespace

InputValue json_to_input_value(const json::Value& value) {
  switch (value.type()) {
    case json::Type::Null: return InputValue();
    case json::Type::Bool: return InputValue::boolean(value.as_bool());
    case json::Type::Number: {
      // Integers are tried first, so a number that fits 64 bits keeps its exact value instead of
      // being rounded to a double.
      if (std::optional<std::int64_t> i = value.to_int64()) return InputValue::integer(*i);
      const std::optional<double> x = value.to_double();
      // A subnormal keeps its text, so that the input that refuses it names it as written.
      if (x && std::fpclassify(*x) == FP_SUBNORMAL) return InputValue::text(value.number_text());
      // A number with no finite double becomes NaN, so a Float made here is never infinite.
      return InputValue::floating(x && std::isfinite(*x) ? *x : std::numeric_limits<double>::quiet_NaN());
    }
    case json::Type::String: return InputValue::text(value.as_string());
    case json::Type::Array: return InputValue::array(value.items());
    case json::Type::Object: return InputValue::object(value.members());
  }
  return InputValue();
}

// A boolean gives nothing here, whereas read_plain_number takes it as 1 or 0. In "-2.5e3 km/h" the
// number spans bytes 0 to 6 and the trimmed rest, "km/h", is the unit.
std::optional<std::pair<double, std::string>> read_input_quantity(const InputValue& value,
                                                                  std::string_view default_unit) {
  switch (value.kind()) {
    case InputValue::Kind::Int:
      // Integers beyond 2^53 in magnitude may be rounded by this conversion.
      return std::pair{static_cast<double>(value.as_int()), std::string(default_unit)};
    case InputValue::Kind::Float: return std::pair{value.as_float(), std::string(default_unit)};
    case InputValue::Kind::Text: break;
    default: return std::nullopt;
  }
  const std::string form = number_text_form(value.as_text());
  const std::string_view text = form;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t length = 1;
    if (!text::is_white_space(text::decode_code_point(text, start, &length))) break;
    start += length;
  }
  const std::size_t end = base::decimal_number_end(text, start);
  if (end == start) return std::nullopt;
  const std::optional<double> number = base::read_decimal(text.substr(start, end - start));
  if (!number) return std::nullopt;
  const std::string_view unit = text::trim_white_space(text.substr(end));
  // The unit is copied because its view points into the local form or at the caller's default.
  return std::pair{*number, std::string(unit.empty() ? default_unit : unit)};
}

// A Float is returned unchanged, including the NaN that json_to_input_value may have stored.
std::optional<double> read_plain_number(const InputValue& value) {
  switch (value.kind()) {
    case InputValue::Kind::Float: return value.as_float();
    case InputValue::Kind::Int: return static_cast<double>(value.as_int());
    case InputValue::Kind::Bool: return value.as_bool() ? 1.0 : 0.0;
    case InputValue::Kind::Text: return read_plain_number_text(value.as_text());
    default: return std::nullopt;
  }
}

}  // namespace ob::core

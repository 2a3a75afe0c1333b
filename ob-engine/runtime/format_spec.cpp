/*
 * Turns a runtime value and a format spec into text. format_value picks a path by the value's
 * kind: integers try format_int first and go to format_float when it returns nothing, while
 * fractions try the exact fixed-point route before the float one. parse_format_spec splits a spec
 * into fields, and pad_and_align joins sign, prefix and body at the wanted width. Errors are
 * passed up through OB_TRY, and no state is kept between calls.
 */
#include "runtime/format_spec.h"

#include <cmath>

#include "runtime/convert.h"
#include "runtime/text_forms.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace ob::rt {
namespace {

bool is_align_char(char c) {
  return c == '<' || c == '=' || c == '>' || c == '^';
}
using text::is_ascii_digit;

// Reads a run of decimal digits at pos; nothing when the number does not fit in 64 bits.
std::optional<std::uint64_t> read_digits(std::string_view spec, std::size_t& pos) {
  std::uint64_t value = 0;
  for (; pos < spec.size() && is_ascii_digit(spec[pos]); ++pos) {
    const std::uint64_t digit = spec[pos] - '0';
    // Tested before the multiplication, because value * 10 + digit would wrap around silently.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  // Zero when no digit stands at pos, so an absent width reads as 0 and causes no padding.
  return value;
}

// The text of a non-str value where a spec is empty: a Fraction as n/d (n alone for a whole
// number), the repr of anything else.
std::string plain_text(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Fraction: return value.as_fraction().get_str(10);
    default: return value_repr(value);
  }
}

PyError spec_not_for_value(std::string_view spec) {
  return PyError::unsupported("format spec " + std::string(spec) + " for this value");
}

IntOperand small_int_operand(std::int64_t value) {
  IntOperand integer;
  integer.negative = value < 0;
  // Negating as unsigned also works for the smallest value: -9223372036854775808 casts to 2^63,
  // and 0 - 2^63 is 2^63 again, whereas -value would overflow.
  integer.magnitude =
      integer.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return integer;
}

// Specs that format_int declines, such as ".2f", are formatted from the value converted to double;
// its errors are returned at once and do not reach the float path.
PyResult format_small_int(std::int64_t value, std::string_view spec) {
  OB_TRY(auto text, format_int(small_int_operand(value), spec));
  if (text) return make_str(*text);
  OB_TRY(auto float_text, format_float(static_cast<double>(value), spec));
  return make_str(float_text);
}

PyResult format_big_int(const BigInt& value, std::string_view spec) {
  // The commonest specs are answered without the parser; both shortcuts take their digits from
  // int_to_decimal, so its failures are passed on here too.
  if (spec.empty() || spec == "d") {
    OB_TRY(auto digits, int_to_decimal(value));
    return make_str(digits);
  }
  if (spec == "," || spec == ",d") {
    OB_TRY(auto digits, int_to_decimal(value));
    return make_str(insert_thousands_commas(digits));
  }
  IntOperand integer;
  integer.negative = sgn(value) < 0;
  // The operand only borrows the big integer, so it must not be kept beyond this call.
  integer.big = &value;
  OB_TRY(auto text, format_int(integer, spec));
  if (text) return make_str(*text);
  const double nearest = bigint_to_double_nearest(value);
  // Past the double range the nearest double is infinite, and without this test the text would
  // show infinity for a finite integer.
  if (std::isinf(nearest)) return PyError::overflow();
  OB_TRY(auto float_text, format_float(nearest, spec));
  return make_str(float_text);
}

PyResult format_complex(double re, double im, std::string_view spec) {
  OB_TRY(auto real_text, format_float(re, spec));
  OB_TRY(auto imag_text, format_float(im, spec));
  // A part already signed (by the "+" option) takes no second sign.
  if (imag_text.empty() || (imag_text[0] != '-' && imag_text[0] != '+')) imag_text.insert(0, "+");
  return make_str(real_text + imag_text + "j");
}

// The exact route handles ".{N}f", where 1/3 to 30 places needs digits a double does not hold.
// Other specs get the nearest double.
PyResult format_fraction(const Rational& value, std::string_view spec) {
  if (auto text = format_fraction_fixed(value, spec)) return make_str(*text);
  OB_TRY(auto float_text, format_float(rational_to_double_nearest(value), spec));
  return make_str(float_text);
}

}  // namespace

// Parts are read left to right in grammar order, and pos moves only past a part that is present. A
// part out of order is therefore left for the type, where more than one leftover character makes
// the spec invalid.
std::optional<FormatSpec> parse_format_spec(std::string_view spec) {
  FormatSpec out;
  std::size_t pos = 0;
  if (!spec.empty()) {
    // A fill may take several bytes, so decoding finds where it ends. This case must be tried
    // before a lone alignment character: in "=>5" the "=" is the fill and ">" the alignment.
    std::size_t first = 0;
    const char32_t fill = text::decode_code_point(spec, 0, &first);
    if (first < spec.size() && is_align_char(spec[first])) {
      out.fill = fill;
      out.align = spec[first];
      pos = first + 1;
    } else if (is_align_char(spec[0])) {
      out.align = spec[0];
      pos = 1;
    }
  }
  if (pos < spec.size() && (spec[pos] == '+' || spec[pos] == '-' || spec[pos] == ' ')) out.sign = spec[pos++];
  if (pos < spec.size() && spec[pos] == 'z') ++pos;
  if (pos < spec.size() && spec[pos] == '#') {
    out.alternate = true;
    ++pos;
  }
  if (pos < spec.size() && spec[pos] == '0') {
    out.zero = true;
    ++pos;
  }
  const auto width = read_digits(spec, pos);
  if (!width || *width > kMaxFormatWidth) return std::nullopt;
  out.width = *width;
  if (pos < spec.size() && (spec[pos] == ',' || spec[pos] == '_')) out.grouping = spec[pos++];
  if (pos < spec.size() && spec[pos] == '.') {
    ++pos;
    // Without this test read_digits would turn a bare point into precision 0.
    if (pos == spec.size() || !is_ascii_digit(spec[pos])) return std::nullopt;
    out.precision = read_digits(spec, pos);
    if (!out.precision) return std::nullopt;
  }
  const std::string_view rest = spec.substr(pos);
  if (text::code_point_count(rest) > 1) return std::nullopt;
  out.type = std::string(rest);
  // The zero flag acts as fill "0" with "=" alignment, but gives way to an alignment written in
  // the spec.
  if (out.zero && !out.align) {
    out.fill = U'0';
    out.align = '=';
  }
  return out;
}

// The run ends at the first non-digit, so a decimal part is copied unchanged: "-1234567.89" has a
// run of seven digits and becomes "-1,234,567.89".
std::string insert_thousands_commas(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  std::size_t run = 0;
  while (run < text.size() && is_ascii_digit(text[run])) ++run;
  std::string out = negative ? "-" : "";
  for (std::size_t i = 0; i < run; ++i) {
    if (i > 0 && (run - i) % 3 == 0) out += ',';
    out += text[i];
  }
  out.append(text.substr(run));
  return out;
}

std::string pad_and_align(const FormatSpec& spec, std::string_view sign, std::string_view prefix,
                          std::string_view body, char default_align) {
  // Width is measured in code points, not bytes, so non-ASCII text is padded by its character
  // count.
  const std::size_t used =
      text::code_point_count(sign) + text::code_point_count(prefix) + text::code_point_count(body);
  std::string out;
  // Text already as wide as asked is returned whole, never cut; this also keeps the subtraction
  // below from wrapping.
  if (used >= spec.width) {
    out.reserve(sign.size() + prefix.size() + body.size());
    out.append(sign).append(prefix).append(body);
    return out;
  }
  const std::size_t fill_count = spec.width - used;
  const std::string fill_char = text::encode_utf8(spec.fill);
  auto fill = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out += fill_char;
  };
  switch (spec.align.value_or(default_align)) {
    case '<':
      out.append(sign).append(prefix).append(body);
      fill(fill_count);
      break;
    case '=':
      out.append(sign).append(prefix);
      fill(fill_count);
      out.append(body);
      break;
    case '^':
      // An odd count puts the extra fill on the right: three fills become one before and two
      // after.
      fill(fill_count / 2);
      out.append(sign).append(prefix).append(body);
      fill(fill_count - fill_count / 2);
      break;
    default:
      fill(fill_count);
      out.append(sign).append(prefix).append(body);
      break;
  }
  return out;
}

// An empty spec gives the plain text of the value. With a spec, a bool is formatted as the integer
// 1 or 0, and kinds that are not numbers, str included, are refused as unsupported.
PyResult format_value(const PyValue& value, std::string_view spec) {
  switch (value.kind()) {
    case Kind::Bool:
      if (spec.empty()) return make_str(value.as_bool() ? "True" : "False");
      return format_small_int(value.as_int(), spec);
    case Kind::Int: return format_small_int(value.as_int(), spec);
    case Kind::BigInt: return format_big_int(value.as_bigint(), spec);
    case Kind::Float: {
      if (spec.empty()) return make_str(float_repr(value.as_float()));
      OB_TRY(auto text, format_float(value.as_float(), spec));
      return make_str(text);
    }
    case Kind::Complex:
      if (spec.empty()) return make_str(value_repr(value));
      return format_complex(value.real(), value.imag(), spec);
    case Kind::Fraction:
      if (spec.empty()) return make_str(plain_text(value));
      return format_fraction(value.as_fraction(), spec);
    case Kind::Str:
      if (spec.empty()) return value;
      return spec_not_for_value(spec);
    default:
      if (spec.empty()) return make_str(plain_text(value));
      return spec_not_for_value(spec);
  }
}

}  // namespace ob::rt

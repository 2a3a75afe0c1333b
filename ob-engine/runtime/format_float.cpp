// Floats under the format mini-language. A spec with a width, an alignment or the " " sign
// takes the padded form; every other spec, invalid ones included, is read leniently by the
// simple form.
#include <charconv>
#include <cmath>

#include "runtime/format_spec.h"
#include "runtime/text_forms.h"
#include "text/ascii.h"

namespace ob::rt {
namespace {

using text::is_ascii_letter;

// What the simple form reads from a spec text.
struct SimpleSpec {
  bool plus = false;
  bool comma = false;
  std::optional<std::uint64_t> precision;
  // A percent sign is also stored here.
  char type = 0;  // lower case; 0 for none
  bool has_tail = false;
};

// Reads a precision such as .2 or .+2. A head that does not start with a point, has other
// characters after the digits or overflows 64 bits gives none, and the caller then uses its
// default.
std::optional<std::uint64_t> precision_of_head(std::string_view head) {
  if (head.size() < 2 || head[0] != '.') return std::nullopt;
  std::string_view digits = head.substr(1);
  // from_chars does not accept a leading plus, so it is removed first.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

SimpleSpec read_simple_spec(std::string_view text) {
  SimpleSpec out;
  if (!text.empty() && text[0] == '+') {
    out.plus = true;
    text.remove_prefix(1);
  }
  if (!text.empty() && text[0] == ',') {
    out.comma = true;
    text.remove_prefix(1);
  }
  // The type is the first letter or percent sign, and what stands before it is the head. The spec
  // +,.2f gives plus, comma, precision 2 and type f; in .2fx the x is a tail.
  std::size_t type_at = 0;
  while (type_at < text.size() && text[type_at] != '%' && !is_ascii_letter(text[type_at])) ++type_at;
  out.precision = precision_of_head(text.substr(0, type_at));
  if (type_at < text.size()) {
    const char type = text[type_at];
    out.type = text::ascii_lower(type);
    out.has_tail = type_at + 1 < text.size();
  }
  return out;
}

std::string fixed_point(double x, std::uint64_t digits, bool commas) {
  if (!std::isfinite(x)) return format_sig_digits(x, 6);
  // Sign, 309 integer digits of the largest double, the point and the digits asked for.
  std::string text(digits + 312, '\0');
  // The cast to int relies on the callers having checked the digits against kMaxFixedPrecision.
  const auto result = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed,
                                    static_cast<int>(digits));
  text.resize(result.ptr - text.data());
  return commas ? insert_thousands_commas(text) : text;
}

std::string exponent_form(double x, std::uint64_t digits) {
  if (!std::isfinite(x)) return format_sig_digits(x, 6);
  // Beyond the digits asked for, the text needs at most eight characters: sign, leading digit,
  // point and an exponent such as e-308.
  std::string text(digits + 16, '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::scientific,
                                    static_cast<int>(digits));
  text.resize(result.ptr - text.data());
  return text;
}

// Needs no precision limit from its caller, since format_sig_digits caps the count itself.
std::string significant_digits(double x, std::uint64_t digits, bool commas) {
  std::string text = format_sig_digits(x, digits);
  return commas ? insert_thousands_commas(text) : text;
}

PyError precision_too_big() {
  return PyError::value("precision too big");
}

Result<std::string> simple_form_text(double x, const SimpleSpec& spec) {
  // Text after the type makes the whole spec count as unreadable, so precision and comma are
  // ignored; a leading plus is still applied by simple_form.
  if (spec.has_tail) return float_repr(x);
  const std::uint64_t six = spec.precision.value_or(6);
  switch (spec.type) {
    case 0:
    // Without a type the default is 12 significant digits, with g it is 6: one third gives
    // 0.333333333333 or 0.333333.
    case 'g': return significant_digits(x, spec.precision.value_or(spec.type == 0 ? 12 : 6), spec.comma);
    case 'f':
      if (six > kMaxFixedPrecision) return precision_too_big();
      return fixed_point(x, six, spec.comma);
    case '%':
      if (six > kMaxFixedPrecision) return precision_too_big();
      // 0.125 with precision 1 becomes 12.5 and then 12.5%.
      return fixed_point(x * 100.0, six, spec.comma) + "%";
    case 'e':
      if (six > kMaxFixedPrecision) return precision_too_big();
      return exponent_form(x, six);
    default: return float_repr(x);
  }
}

Result<std::string> simple_form(double x, std::string_view spec_text) {
  const SimpleSpec spec = read_simple_spec(spec_text);
  OB_TRY(std::string text, simple_form_text(x, spec));
  if (spec.plus && (text.empty() || text[0] != '-')) text.insert(0, "+");
  return text;
}

// Rebuilds a spec without width and alignment, lets the simple form write the number, and then
// pads the result. A space sign is left out of the inner spec because the simple form does not
// read it.
Result<std::string> padded_form(double x, const FormatSpec& spec) {
  std::string inner;
  if (spec.sign == '+') inner += '+';
  if (spec.grouping) inner += *spec.grouping;
  if (spec.precision) inner += "." + std::to_string(*spec.precision);
  inner += spec.type;
  std::string body;
  // An empty inner spec means the repr, not the 12 digits the simple form uses when no type is
  // given.
  if (inner.empty()) {
    body = float_repr(x);
  } else {
    OB_TRY(body, simple_form(x, inner));
  }
  std::string_view sign = spec.sign == ' ' ? " " : "";
  // The sign is split from the digits so that padding receives them separately; a minus replaces
  // the space sign.
  if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
    sign = body[0] == '-' ? "-" : "+";
    body.erase(0, 1);
  }
  return pad_and_align(spec, sign, "", body, '>');
}

}  // namespace

Result<std::string> format_float(double x, std::string_view spec_text) {
  // The simple form would cut an empty spec to 12 digits, turning 0.30000000000000004 into 0.3.
  if (spec_text.empty()) return float_repr(x);
  const auto spec = parse_format_spec(spec_text);
  if (spec && (spec->width > 0 || spec->align || spec->sign == ' ')) return padded_form(x, *spec);
  return simple_form(x, spec_text);
}

}  // namespace ob::rt

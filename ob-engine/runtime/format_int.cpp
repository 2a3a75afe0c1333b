// Integers under the format mini-language: decimal, binary, octal, hexadecimal and "c".
#include <algorithm>
#include <cctype>

#include "runtime/format_spec.h"
#include "runtime/text_forms.h"
#include "text/utf8.h"

namespace ob::rt {
namespace {

// The initialisers in int_presentation fill these fields by position, so their order must stay
// base, upper, character.
struct IntPresentation {
  int base = 10;
  bool upper = false;
  bool character = false;
};

// Nothing for a type such as "f" or "e", which makes format_int decline the spec; an empty type
// counts as decimal.
std::optional<IntPresentation> int_presentation(std::string_view type) {
  if (type.empty() || type == "d" || type == "n") return IntPresentation{};
  if (type == "b") return IntPresentation{2};
  if (type == "o") return IntPresentation{8};
  if (type == "x") return IntPresentation{16};
  if (type == "X") return IntPresentation{16, true};
  if (type == "c") return IntPresentation{10, false, true};
  return std::nullopt;
}

// The code point for type "c". Negatives, values above 0x10FFFF and surrogates give nothing, since
// UTF-8 has no encoding for them.
std::optional<char32_t> as_scalar_value(const IntOperand& integer) {
  if (integer.negative) return std::nullopt;
  std::uint64_t value = integer.magnitude;
  if (integer.big) {
    if (!mpz_fits_ulong_p(integer.big->get_mpz_t())) return std::nullopt;
    value = mpz_get_ui(integer.big->get_mpz_t());
  }
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return static_cast<char32_t>(value);
}

std::string small_magnitude_digits(std::uint64_t magnitude, int base, bool upper) {
  const char* digit_chars = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // 64 characters are just enough for the longest case, a full 64-bit magnitude in base 2. Digits
  // are written backwards from the end, lowest first, and the do-while lets zero come out as "0".
  char buffer[64];
  char* end = buffer + sizeof buffer;
  char* p = end;
  do {
    *--p = digit_chars[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  return std::string(p, end);
}

// The digits of the magnitude; decimal digits of a big integer obey the 4300-digit limit.
Result<std::string> magnitude_digits(const IntOperand& integer, const IntPresentation& how) {
  if (!integer.big) return small_magnitude_digits(integer.magnitude, how.base, how.upper);
  std::string digits;
  if (how.base == 10) {
    OB_TRY(digits, int_to_decimal(*integer.big));
  } else {
    digits = integer.big->get_str(how.base);
  }
  // The sign is added later from IntOperand::negative, so the minus of a negative big integer must
  // go here or it would appear twice.
  if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
  if (how.upper) std::transform(digits.begin(), digits.end(), digits.begin(), ::toupper);
  return digits;
}

// A separator goes where the number of digits still to come is a multiple of group, which must not
// be zero. For "1234567" in threes that is before index 1 (six left) and index 4 (three left),
// giving "1,234,567".
std::string group_digits(std::string_view digits, char separator, std::size_t group) {
  std::string out;
  out.reserve(digits.size() + digits.size() / group);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % group == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string_view base_prefix(const IntPresentation& how) {
  switch (how.base) {
    case 2: return "0b";
    case 8: return "0o";
    case 16: return how.upper ? "0X" : "0x";
    default: return "";
  }
}

std::string_view sign_text(bool negative, char sign_option) {
  if (negative) return "-";
  if (sign_option == ' ') return " ";
  if (sign_option == '+') return "+";
  return "";
}

}  // namespace

Result<std::optional<std::string>> format_int(const IntOperand& integer, std::string_view spec_text) {
  const auto spec = parse_format_spec(spec_text);
  if (!spec) return std::optional<std::string>();
  const auto how = int_presentation(spec->type);
  if (!how) return std::optional<std::string>();
  if (how->character) {
    const auto scalar = as_scalar_value(integer);
    if (!scalar) return PyError::value("%c arg not in range(0x110000)");
    return std::optional(pad_and_align(*spec, "", "", text::encode_utf8(*scalar), '<'));
  }
  if (spec->precision) return PyError::value("Precision not allowed in integer format specifier");
  // A comma goes with decimal digits only; the other bases can still use "_", which then groups by
  // four.
  if (spec->grouping == ',' && how->base != 10) {
    return PyError::value("Cannot specify ',' with '" + spec->type + "'.");
  }
  OB_TRY(std::string digits, magnitude_digits(integer, *how));
  if (spec->grouping) digits = group_digits(digits, *spec->grouping, how->base == 10 ? 3 : 4);
  const std::string_view prefix = spec->alternate ? base_prefix(*how) : "";
  // For 255 under "#010x" the prefix is "0x" and the body "ff"; the zero flag aligns with "=", so
  // six zeros go between them: "0x000000ff".
  return std::optional(pad_and_align(*spec, sign_text(integer.negative, spec->sign), prefix, digits, '>'));
}

}  // namespace ob::rt

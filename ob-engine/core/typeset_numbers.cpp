#include "core/typeset_numbers.h"

#include <array>
#include <cstdint>
#include <optional>

#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::core {
namespace {

using text::is_ascii_digit;

struct VulgarFraction {
  char32_t c;
  std::uint64_t numerator;
  std::uint64_t denominator;
};

constexpr std::array<VulgarFraction, 19> kVulgarFractions = {{
    {U'\u00BC', 1, 4},  {U'\u00BD', 1, 2}, {U'\u00BE', 3, 4}, {U'\u2150', 1, 7}, {U'\u2151', 1, 9},
    {U'\u2152', 1, 10}, {U'\u2153', 1, 3}, {U'\u2154', 2, 3}, {U'\u2155', 1, 5}, {U'\u2156', 2, 5},
    {U'\u2157', 3, 5},  {U'\u2158', 4, 5}, {U'\u2159', 1, 6}, {U'\u215A', 5, 6}, {U'\u215B', 1, 8},
    {U'\u215C', 3, 8},  {U'\u215D', 5, 8}, {U'\u215E', 7, 8}, {U'\u2189', 0, 3},
}};

// Numerators and denominators of superscript fractions up to 18 digits: ten times a remainder
// still fits in 64 bits.
constexpr std::size_t kMaxFractionDigits = 18;
// Digits after the point of a fraction that does not end: past any double's rounding boundary,
// since a fraction whose denominator has at most 18 digits lies further from one than that, and
// enough for every fraction that ends (a denominator below 10^18 holds at most 2^59).
constexpr int kFractionDecimals = 90;

constexpr char32_t kSuperscriptMinus = U'\u207B';
constexpr char32_t kSuperscriptPlus = U'\u207A';

struct Reader {
  std::string_view text;
  std::size_t pos;

  char32_t peek(std::size_t* length) const {
    return pos < text.size() ? text::decode_code_point(text, pos, length) : U'\0';
  }
  char32_t take() {
    if (at_end()) return U'\0';
    std::size_t length = 1;
    const char32_t c = peek(&length);
    pos += length;
    return c;
  }
  bool at_end() const { return pos >= text.size(); }
  void skip_blanks() {
    std::size_t length = 1;
    while (!at_end() && text::is_white_space(peek(&length))) pos += length;
  }
  // The ASCII digits from here.
  std::string_view ascii_digits() {
    const std::size_t start = pos;
    while (!at_end() && is_ascii_digit(text[pos])) ++pos;
    return text.substr(start, pos - start);
  }
  // The digits that `digit_of` reads from here, as ASCII digits.
  std::string script_digits(int (*digit_of)(char32_t)) {
    std::string digits;
    std::size_t length = 1;
    for (int d; !at_end() && (d = digit_of(peek(&length))) >= 0; pos += length)
      digits += static_cast<char>('0' + d);
    return digits;
  }
};

bool is_times_sign(char32_t c) {
  return c == U'\u00D7' || c == U'\u00B7' || c == U'\u22C5' || c == U'*';
}

// A character that would carry the number on past what was read ("½½", "1½2", "10³.5",
// "1×10³×10²"): the number is then not the one read, and is left as written.
bool continues_number(char32_t c) {
  return (c < 0x80 && (is_ascii_digit(static_cast<char>(c)) || c == U'.' || c == U',' || c == U'_' ||
                       c == U'^' || c == U'/')) ||
         text::is_numeric(c) || c == kSuperscriptMinus || c == kSuperscriptPlus || is_fraction_slash(c) ||
         is_times_sign(c);
}

bool number_ends_at(const Reader& r) {
  std::size_t length = 1;
  return r.at_end() || !continues_number(r.peek(&length));
}

std::optional<std::uint64_t> small_whole(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxFractionDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (char d : digits) value = value * 10 + static_cast<std::uint64_t>(d - '0');
  return value;
}

// whole + n/d as decimal text; `whole` is empty or ASCII digits, and n < d when it is not empty.
std::string fraction_decimal(std::string_view whole, std::uint64_t n, std::uint64_t d) {
  std::string decimal = whole.empty() ? std::to_string(n / d) : std::string(whole);
  std::uint64_t remainder = n % d;
  if (remainder == 0) return decimal;
  decimal += '.';
  for (int i = 0; i < kFractionDecimals && remainder != 0; ++i) {
    remainder *= 10;
    decimal += static_cast<char>('0' + remainder / d);
    remainder %= d;
  }
  return decimal;
}

struct Fraction {
  std::uint64_t numerator;
  std::uint64_t denominator;
};

// A vulgar fraction at the reader: one character, or superscript digits, a fraction slash and
// subscript digits.
std::optional<Fraction> read_fraction(Reader& r) {
  std::size_t length = 1;
  const char32_t first = r.peek(&length);
  for (const VulgarFraction& f : kVulgarFractions)
    if (f.c == first) {
      r.pos += length;
      return Fraction{f.numerator, f.denominator};
    }
  const std::optional<std::uint64_t> numerator = small_whole(r.script_digits(superscript_digit));
  if (!numerator || !is_fraction_slash(r.take())) return std::nullopt;
  const std::optional<std::uint64_t> denominator = small_whole(r.script_digits(subscript_digit));
  if (!denominator || *denominator == 0) return std::nullopt;
  return Fraction{*numerator, *denominator};
}

// "1½", "½", "2¹⁄₄" from `start` to `*end`, as decimal text.
std::optional<std::string> fraction_text(std::string_view text, std::size_t start, std::size_t* end) {
  Reader r{text, start};
  const std::string_view whole = r.ascii_digits();
  const std::optional<Fraction> fraction = read_fraction(r);
  if (!fraction || !number_ends_at(r)) return std::nullopt;
  // After a whole number only a proper fraction is its fractional part; "e" after it is no
  // exponent of it ("½e3").
  if (!whole.empty() && fraction->numerator >= fraction->denominator) return std::nullopt;
  std::size_t length = 1;
  if (!r.at_end() && (r.peek(&length) == U'e' || r.peek(&length) == U'E')) return std::nullopt;
  *end = r.pos;
  return fraction_decimal(whole, fraction->numerator, fraction->denominator);
}

// The exponent written after "10": superscript digits after an optional superscript sign, or
// "^" and ASCII digits after an optional sign. As "e" takes it: sign and ASCII digits.
std::optional<std::string> power_of_ten_exponent(Reader& r) {
  std::size_t length = 1;
  const char32_t c = r.peek(&length);
  std::string exponent;
  if (c == U'^') {
    r.pos += length;
    if (!r.at_end() && (r.text[r.pos] == '+' || r.text[r.pos] == '-')) exponent += r.text[r.pos++];
    const std::string_view digits = r.ascii_digits();
    if (digits.empty()) return std::nullopt;
    return exponent.append(digits);
  }
  if (c == kSuperscriptMinus || c == kSuperscriptPlus) {
    exponent += c == kSuperscriptMinus ? '-' : '+';
    r.pos += length;
  }
  const std::string digits = r.script_digits(superscript_digit);
  if (digits.empty()) return std::nullopt;
  return exponent + digits;
}

// "2.5×10⁻³", "1 · 10^3" from `start` to `*end`, as decimal text ("2.5e-3").
std::optional<std::string> power_of_ten_text(std::string_view text, std::size_t start, std::size_t* end) {
  Reader r{text, start};
  while (!r.at_end() && (is_ascii_digit(text[r.pos]) || text[r.pos] == '.')) ++r.pos;
  const std::string_view mantissa = text.substr(start, r.pos - start);
  if (mantissa.empty()) return std::nullopt;
  r.skip_blanks();
  if (!is_times_sign(r.take())) return std::nullopt;
  r.skip_blanks();
  if (text.substr(r.pos, 2) != "10") return std::nullopt;
  r.pos += 2;
  const std::optional<std::string> exponent = power_of_ten_exponent(r);
  if (!exponent || !number_ends_at(r)) return std::nullopt;
  *end = r.pos;
  return std::string(mantissa) + "e" + *exponent;
}

}  // namespace

int superscript_digit(char32_t c) {
  if (c == U'\u2070') return 0;
  if (c == U'\u00B9') return 1;
  if (c == U'\u00B2') return 2;
  if (c == U'\u00B3') return 3;
  if (c >= U'\u2074' && c <= U'\u2079') return static_cast<int>(c - U'\u2070');
  return -1;
}

int subscript_digit(char32_t c) {
  return c >= U'\u2080' && c <= U'\u2089' ? static_cast<int>(c - U'\u2080') : -1;
}

bool is_vulgar_fraction(char32_t c) {
  for (const VulgarFraction& f : kVulgarFractions)
    if (f.c == c) return true;
  return false;
}

bool is_fraction_slash(char32_t c) {
  return c == U'\u2044' || c == U'\u2215' || c == U'/';
}

std::string typeset_number_as_decimal(std::string_view text) {
  Reader r{text, 0};
  r.skip_blanks();
  if (!r.at_end() && (text[r.pos] == '+' || text[r.pos] == '-')) ++r.pos;
  const std::size_t start = r.pos;
  std::size_t end = start;
  std::optional<std::string> decimal = fraction_text(text, start, &end);
  if (!decimal) decimal = power_of_ten_text(text, start, &end);
  if (!decimal) return std::string(text);
  return std::string(text.substr(0, start)) + *decimal + std::string(text.substr(end));
}

}  // namespace ob::core

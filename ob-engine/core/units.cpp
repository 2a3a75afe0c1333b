/*
 * Resolves unit symbols to a scale, an offset and a dimension, and multiplies, divides and raises
 * units. Scales are doubles, while exponents are exact fractions kept in lowest terms, so that
 * equal dimensions compare equal member by member. Exponent arithmetic that leaves the 64-bit
 * range gives nothing instead of wrapping. A unit with an offset can be resolved but takes no part
 * in products, quotients or powers.
 */
#include "core/units.h"

#include <charconv>
#include <cmath>
#include <numeric>
#include <string>

#include "text/unicode_text.h"

namespace ob::core {

namespace {

// Exponents in Dimension order: mass, length, time, current, temperature, amount, luminous, angle.
constexpr UnitDef kUnitTable[] = {
    {"m", 1, {0, 1, 0, 0, 0, 0, 0, 0}, true},
    {"g", 0.001, {1, 0, 0, 0, 0, 0, 0, 0}, true},
    {"kg", 1, {1, 0, 0, 0, 0, 0, 0, 0}, false},
    {"s", 1, {0, 0, 1, 0, 0, 0, 0, 0}, true},
    {"A", 1, {0, 0, 0, 1, 0, 0, 0, 0}, true},
    {"K", 1, {0, 0, 0, 0, 1, 0, 0, 0}, true},
    {"mol", 1, {0, 0, 0, 0, 0, 1, 0, 0}, true},
    {"cd", 1, {0, 0, 0, 0, 0, 0, 1, 0}, false},
    {"rad", 1, {0, 0, 0, 0, 0, 0, 0, 1}, true},
    {"Hz", 1, {0, 0, -1, 0, 0, 0, 0, 0}, true},
    {"N", 1, {1, 1, -2, 0, 0, 0, 0, 0}, true},
    {"Pa", 1, {1, -1, -2, 0, 0, 0, 0, 0}, true},
    {"J", 1, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"W", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"C", 1, {0, 0, 1, 1, 0, 0, 0, 0}, true},
    {"V", 1, {1, 2, -3, -1, 0, 0, 0, 0}, true},
    {"F", 1, {-1, -2, 4, 2, 0, 0, 0, 0}, true},
    {"\u03A9", 1, {1, 2, -3, -2, 0, 0, 0, 0}, true},
    {"ohm", 1, {1, 2, -3, -2, 0, 0, 0, 0}, true},
    {"S", 1, {-1, -2, 3, 2, 0, 0, 0, 0}, true},
    {"mho", 1, {-1, -2, 3, 2, 0, 0, 0, 0}, false},
    {"Wb", 1, {1, 2, -2, -1, 0, 0, 0, 0}, true},
    {"T", 1, {1, 0, -2, -1, 0, 0, 0, 0}, true},
    {"H", 1, {1, 2, -2, -2, 0, 0, 0, 0}, true},
    {"L", 0.001, {0, 3, 0, 0, 0, 0, 0, 0}, true},
    {"%", 0.01, {0, 0, 0, 0, 0, 0, 0, 0}, false},
    {"t", 1000, {1, 0, 0, 0, 0, 0, 0, 0}, false},
    {"sec", 1, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"min", 60, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"h", 3600, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"hr", 3600, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"day", 86400, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"yr", 31557600, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"ft", 0.3048, {0, 1, 0, 0, 0, 0, 0, 0}, false},
    {"yd", 0.9144, {0, 1, 0, 0, 0, 0, 0, 0}, false},
    {"mi", 1609.344, {0, 1, 0, 0, 0, 0, 0, 0}, false},
    {"mph", 0.44704, {0, 1, -1, 0, 0, 0, 0, 0}, false},
    {"rpm", 0.10471975511965977, {0, 0, -1, 0, 0, 0, 0, 1}, false},
    {"eV", 1.602176634e-19, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"Wh", 3600, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"cal", 4.184, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"Cal", 4184, {1, 2, -2, 0, 0, 0, 0, 0}, false},
    {"Nm", 1, {1, 2, -2, 0, 0, 0, 0, 0}, false},
    {"hp", 745.6998715822702, {1, 2, -3, 0, 0, 0, 0, 0}, false},
    {"VA", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"var", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"VAr", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"bar", 100000, {1, -1, -2, 0, 0, 0, 0, 0}, true},
    {"atm", 101325, {1, -1, -2, 0, 0, 0, 0, 0}, false},
    {"mmHg", 133.322387415, {1, -1, -2, 0, 0, 0, 0, 0}, false},
};

// A unit with a single exponent of 1 and room for an offset, which UnitDef lacks. These names take
// no prefix, since the prefix step searches kUnitTable alone: "mdeg" is refused.
struct SpecialName {
  std::string_view name;
  double scale;
  int dimension;  // index of the one exponent that is 1
  double offset;
};

// Positions in Dimension order; they must move with it if that order changes.
constexpr int kTemperature = 4;
constexpr int kAngle = 7;

constexpr SpecialName kSpecialNames[] = {
    {"\u00B0", 0.017453292519943295, kAngle, 0}, {"deg", 0.017453292519943295, kAngle, 0},
    {"rev", 6.283185307179586, kAngle, 0},       {"\u00B0C", 1, kTemperature, 273.15},
    {"degC", 1, kTemperature, 273.15},
};

struct Prefix {
  std::string_view text;
  double factor;
};

// No text here is the beginning of another, which lets resolve_unit_symbol stop at the first
// match. Adding a prefix that shares its first character with one of these would break that.
constexpr Prefix kPrefixes[] = {
    {"G", 1e9},       {"M", 1e6},       {"k", 1e3},  {"c", 1e-2},  {"m", 1e-3},  {"u", 1e-6},
    {"\u00B5", 1e-6}, {"\u03BC", 1e-6}, {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15},
};

// Brings a fraction to its one normal form: 6/-4 is divided by 2 to 3/-2, then the signs flip to
// give -3/2. Zero always ends as 0/1, because the gcd of 0 and den is the magnitude of den.
std::optional<DimExponent> make_exponent(std::int64_t num, std::int64_t den) {
  // -2**63 has no magnitude in 64 bits: std::gcd and the sign change would overflow. No unit has
  // such an exponent, so the text fails.
  if (den == 0 || num == INT64_MIN || den == INT64_MIN) return std::nullopt;
  std::int64_t g = std::gcd(num, den);  // gcd of the magnitudes
  if (g >= 2) {
    num /= g;
    den /= g;
  }
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return DimExponent{num, den};
}

// Works over the product of both denominators: 1/2 - 1/3 gives ad = 3, cb = 2, den = 6, hence 1/6.
// The overflow checks come before the reduction, so a sum is refused when an intermediate product
// overflows, even if the reduced fraction would fit.
std::optional<DimExponent> exponent_sum(DimExponent a, DimExponent b, bool subtract) {
  std::int64_t ad, cb, num, den;
  if (__builtin_mul_overflow(a.num, b.den, &ad) || __builtin_mul_overflow(b.num, a.den, &cb) ||
      __builtin_mul_overflow(a.den, b.den, &den))
    return std::nullopt;
  bool overflow = subtract ? __builtin_sub_overflow(ad, cb, &num) : __builtin_add_overflow(ad, cb, &num);
  if (overflow) return std::nullopt;
  return make_exponent(num, den);
}

// 2 times 1/2 gives 2/2, which make_exponent reduces to 1/1.
std::optional<DimExponent> exponent_product(DimExponent a, DimExponent p) {
  std::int64_t num, den;
  if (__builtin_mul_overflow(a.num, p.num, &num) || __builtin_mul_overflow(a.den, p.den, &den))
    return std::nullopt;
  return make_exponent(num, den);
}

// The table's whole exponents become n/1, already in lowest terms. factor is the prefix's, so "mg"
// has the scale 0.001 × 0.001 = 1e-6.
Unit unit_from_def(const UnitDef& def, double factor) {
  Unit unit;
  for (int i = 0; i < kDimensionCount; ++i) unit.dims[i] = {def.exponents[i], 1};
  unit.scale = factor * def.scale;
  return unit;
}

// With an offset the conversion to SI is no longer a single factor, so "degC/m" has no scale to
// give and fails. For "km/h" the scale is 1000 / 3600 and the exponents subtract to length 1, time
// -1.
std::optional<Unit> combine(const Unit& a, const Unit& b, bool quotient) {
  if (a.offset != 0.0 || b.offset != 0.0) return std::nullopt;
  Unit result;
  for (int i = 0; i < kDimensionCount; ++i) {
    auto e = exponent_sum(a.dims[i], b.dims[i], quotient);
    if (!e) return std::nullopt;
    result.dims[i] = *e;
  }
  result.scale = quotient ? a.scale / b.scale : a.scale * b.scale;
  return result;
}

// At most one leading sign, then one or more ASCII digits, within the 64-bit range.
std::optional<std::int64_t> parse_signed_decimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  // Reading into an unsigned type makes from_chars refuse a further sign, so "+-5" fails; the
  // check of end refuses trailing characters.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) {
    // A magnitude of exactly 2**63 is allowed for a negative number: the unsigned subtraction
    // gives the bits of INT64_MIN, which no positive value could be negated to.
    if (magnitude > std::uint64_t{1} << 63) return std::nullopt;
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

// Splits at the first slash, so "1/2/3" leaves "2/3" as a denominator and fails. A sign may stand
// on either side; make_exponent moves it to the numerator.
std::optional<DimExponent> parse_ratio_text(std::string_view text, std::size_t slash) {
  auto num = parse_signed_decimal(text::trim_white_space(text.substr(0, slash)));
  auto den = parse_signed_decimal(text::trim_white_space(text.substr(slash + 1)));
  if (!num || !den || *den == 0) return std::nullopt;
  return make_exponent(*num, *den);
}

// "-0.5" becomes the digits "05" over 10, then -5/10 and finally -1/2. The sign is taken from the
// text beforehand, because the integer part "-0" would lose it. The caller has refused empty text,
// so text[0] exists. Either side of the point may be empty: ".5" is 1/2 and "5." is 5.
std::optional<DimExponent> parse_decimal_text(std::string_view text, std::size_t point) {
  bool negative = text[0] == '-';
  std::string_view integer_part = text.substr(0, point);
  while (!integer_part.empty() && (integer_part[0] == '+' || integer_part[0] == '-'))
    integer_part.remove_prefix(1);
  std::string_view fraction_part = text.substr(point + 1);
  // 10**18 is the largest power of ten that fits in 64 signed bits, so den below cannot overflow.
  if (fraction_part.size() > 18) return std::nullopt;
  auto n = parse_signed_decimal(std::string(integer_part) + std::string(fraction_part));
  if (!n) return std::nullopt;
  std::int64_t den = 1;
  for (std::size_t i = 0; i < fraction_part.size(); ++i) den *= 10;
  std::int64_t num = *n;
  if (negative) {
    if (num == INT64_MIN) return std::nullopt;
    num = -num;
  }
  return make_exponent(num, den);
}

}  // namespace

// Case matters: "cal" is 4.184 J and "Cal" is 4184 J.
std::optional<UnitDef> lookup_unit(std::string_view symbol) {
  for (const UnitDef& def : kUnitTable)
    if (def.symbol == symbol) return def;
  return std::nullopt;
}

// Whole names come before prefixes. Otherwise "min" would be taken as "m" with the unknown unit
// "in" and refused.
std::optional<Unit> resolve_unit_symbol(std::string_view symbol) {
  if (auto def = lookup_unit(symbol)) return unit_from_def(*def, 1.0);
  for (const SpecialName& special : kSpecialNames) {
    if (special.name != symbol) continue;
    Unit unit;
    unit.dims[special.dimension] = {1, 1};
    unit.scale = special.scale;
    unit.offset = special.offset;
    return unit;
  }
  for (const Prefix& prefix : kPrefixes) {
    // The size check keeps a prefix standing alone, such as "k", from matching with nothing after
    // it.
    if (symbol.size() <= prefix.text.size() || !symbol.starts_with(prefix.text)) continue;
    auto def = lookup_unit(symbol.substr(prefix.text.size()));
    if (def && def->prefixable) return unit_from_def(*def, prefix.factor);
    return std::nullopt;  // the first character is the only candidate prefix
  }
  return std::nullopt;
}

std::optional<Unit> unit_product(const Unit& a, const Unit& b) {
  return combine(a, b, false);
}

std::optional<Unit> unit_quotient(const Unit& a, const Unit& b) {
  return combine(a, b, true);
}

// For "cm^2" the length exponent becomes 2 and the scale 0.01 squared, about 1e-4. The exponents
// stay exact; only the scale goes through floating point, so a root such as ^(1/2) is possible for
// any unit without an offset whose exponents stay in range.
std::optional<Unit> unit_power(const Unit& unit, DimExponent p) {
  if (unit.offset != 0.0) return std::nullopt;
  auto dims = scale_dims(unit.dims, p);
  if (!dims) return std::nullopt;
  Unit result;
  result.dims = *dims;
  result.scale = std::pow(unit.scale, static_cast<double>(p.num) / static_cast<double>(p.den));
  return result;
}

// Stops at the first exponent that fails, so a partly scaled dimension is never returned.
std::optional<Dimension> scale_dims(const Dimension& dims, DimExponent p) {
  Dimension result;
  for (int i = 0; i < kDimensionCount; ++i) {
    auto e = exponent_product(dims[i], p);
    if (!e) return std::nullopt;
    result[i] = *e;
  }
  return result;
}

// "1/2", "2/4" and "0.5" all give {1, 2}. The slash is looked for first, and its two sides must be
// whole numbers, so "1.5/2" is refused.
std::optional<DimExponent> parse_rational(std::string_view raw) {
  std::string_view text = text::trim_white_space(raw);
  if (text.empty()) return std::nullopt;
  if (auto slash = text.find('/'); slash != std::string_view::npos) return parse_ratio_text(text, slash);
  if (auto point = text.find('.'); point != std::string_view::npos) return parse_decimal_text(text, point);
  auto n = parse_signed_decimal(text);
  if (!n) return std::nullopt;
  return DimExponent{*n, 1};
}

}  // namespace ob::core

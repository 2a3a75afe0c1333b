#pragma once
// format(value, spec): Python's format mini-language over runtime values, in four layers:
// the spec parser, the integer formatter, the float formatter and the dispatcher by kind,
// with an exact fixed-point path for Fractions and two shared finishing steps.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace ob::rt {

// Widths above this make a spec invalid (they would only pad).
inline constexpr std::uint64_t kMaxFormatWidth = 1048576;
// Longest float texts made: digits after the point for "e", "f" and "%". Larger precisions
// fail with Value "precision too big" ("g" texts are short whatever the precision).
inline constexpr std::uint64_t kMaxFixedPrecision = 65535;

// [[fill]align][sign][z][#][0][width][grouping][.precision][type], read but not validated.
struct FormatSpec {
  std::optional<std::uint64_t> precision;
  std::string type;  // zero or one character
  std::uint64_t width = 0;
  char32_t fill = U' ';
  char sign = '-';
  std::optional<char> align;
  std::optional<char> grouping;
  bool alternate = false;
  bool zero = false;
};

// An integer to format: the sign and a magnitude held inline, or a big integer whose
// magnitude is used (so small ints need no big-integer allocation).
struct IntOperand {
  bool negative = false;
  std::uint64_t magnitude = 0;  // used when big is null
  const BigInt* big = nullptr;
};

PyResult format_value(const PyValue& value, std::string_view spec);

// Nothing when the spec is invalid; the caller decides what that means.
std::optional<FormatSpec> parse_format_spec(std::string_view spec);
// The text, a Value error, or nothing when the spec is not an integer spec (the caller
// then formats the number as a float).
Result<std::optional<std::string>> format_int(const IntOperand& integer, std::string_view spec);
// Reads any spec leniently; fails only for a precision beyond the limits above.
Result<std::string> format_float(double x, std::string_view spec);
// Exact fixed point for specs of the form ".{digits}f"; nothing for any other spec.
std::optional<std::string> format_fraction_fixed(const Rational& value, std::string_view spec);

// "," before every group of three digits of the leading digit run (a "-" set aside).
std::string insert_thousands_commas(std::string_view text);
// sign, prefix and body, filled to the spec's width by its alignment or the default one.
std::string pad_and_align(const FormatSpec& spec, std::string_view sign, std::string_view prefix,
                          std::string_view body, char default_align);

}  // namespace ob::rt

/*
 * Feeds unit texts to the parser and compares the resulting dimensions, scale and offset with
 * known values, then tests the exponent arithmetic beneath it. Texts go through `parse_unit`,
 * exponents through `parse_rational`, and the overflow cases also call `unit_power` and
 * `unit_product` directly. A refusal shows as an empty optional, so tests assert a result before
 * reading it. The constants built by `dims` are the shared expected dimensions.
 */
#include "core/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/unit_text.h"

namespace ob::core {
namespace {

// Exponents fill the dimension from index 0 and later places keep their default, so `dims({1, 2,
// -2})` is kg m^2 s^-2. The list must not be longer than the dimension, because the index is not
// checked.
Dimension dims(std::initializer_list<std::int64_t> whole) {
  Dimension d{};
  int i = 0;
  for (std::int64_t e : whole) d[i++] = {e, 1};
  return d;
}

const Dimension kLength = dims({0, 1});
const Dimension kTime = dims({0, 0, 1});
const Dimension kEnergy = dims({1, 2, -2});
const Dimension kPower = dims({1, 2, -3});
const Dimension kAcceleration = dims({0, 1, -2});
const Dimension kFrequency = dims({0, 0, -1});
// The exponent at index 7 belongs to the radian, which is what keeps rad/s apart from Hz although
// both carry s^-1.
const Dimension kAngularSpeed = dims({0, 0, -1, 0, 0, 0, 0, 1});
const Dimension kTemperature = dims({0, 0, 0, 0, 1});
const Dimension kNone = dims({});

struct UnitCase {
  std::string text;
  Dimension dims;
  double scale;
  double offset;
};

TEST(UnitText, ReadsUnits) {
  // Several texts could be misread as a prefix plus a unit: "min" is 60 s, and "ms" and "Ms"
  // differ by a factor of 1e9. The rpm scale is 2*pi/60, and "%^2" squares 0.01 to 0.0001.
  const UnitCase cases[] = {
      {"min", kTime, 60, 0},
      {"mi", kLength, 1609.344, 0},
      {"mm", kLength, 0.001, 0},
      {"ms", kTime, 0.001, 0},
      {"Ms", kTime, 1e6, 0},
      {"kg", dims({1}), 1, 0},
      {"g", dims({1}), 0.001, 0},
      {"mg", dims({1}), 1e-3 * 0.001, 0},
      {"kcal", kEnergy, 1e3 * 4.184, 0},
      {"kWh", kEnergy, 1e3 * 3600, 0},
      {"keV", kEnergy, 1e3 * 1.602176634e-19, 0},
      {"\u00B5s", kTime, 1e-6, 0},
      {"us", kTime, 1e-6, 0},
      {"\u03BCs", kTime, 1e-6, 0},
      {"k\u03A9", dims({1, 2, -3, -2}), 1e3, 0},
      {"Mohm", dims({1, 2, -3, -2}), 1e6, 0},
      {"rpm", kAngularSpeed, 0.10471975511965977, 0},
      {"rad/s", kAngularSpeed, 1, 0},
      {"Hz", kFrequency, 1, 0},
      {"1/s", kFrequency, 1, 0},
      {"1", kNone, 1, 0},
      {"m/s^2", kAcceleration, 1, 0},
      {"m*s**-2", kAcceleration, 1, 0},
      {"m\u00B7s^-2", kAcceleration, 1, 0},
      {"m\u22C5s^(-2)", kAcceleration, 1, 0},
      {"m/s/s", kAcceleration, 1, 0},
      {"kg*m\u00B2/s\u00B2", kEnergy, 1, 0},
      {"kWh/h", kPower, 1000, 0},
      {"J/(mol*K)", dims({1, 2, -2, 0, -1, -1}), 1, 0},
      {"\u00B0C", kTemperature, 1, 273.15},
      {"degC", kTemperature, 1, 273.15},
      {"(\u00B0C)", kTemperature, 1, 273.15},
      {"  N*m  ", kEnergy, 1, 0},
      {"%^2", kNone, 0.0001, 0},
      {"m^( -3 / 2 )",
       [] {
         // `dims` takes only whole exponents, so the fraction -3/2 is set by hand at the length
         // index.
         Dimension d{};
         d[1] = {-3, 2};
         return d;
       }(),
       1, 0},
  };
  for (const UnitCase& c : cases) {
    auto unit = parse_unit(c.text);
    ASSERT_TRUE(unit) << c.text;
    EXPECT_EQ(unit->dims, c.dims) << c.text;
    EXPECT_DOUBLE_EQ(unit->scale, c.scale) << c.text;
    EXPECT_EQ(unit->offset, c.offset) << c.text;
  }
}

TEST(UnitText, HalfPowers) {
  for (const char* text : {"m^0.5", "m^(1/2)"}) {
    auto unit = parse_unit(text);
    ASSERT_TRUE(unit) << text;
    EXPECT_EQ(unit->dims[1], (DimExponent{1, 2})) << text;
    EXPECT_EQ(unit->scale, 1.0);
  }
}

TEST(UnitText, RefusesMalformedText) {
  const char* refused[] = {
      "mkg",       "kkg",       "kCal",    "\u00B0F", "Gy",  "TW",       "mdeg",    "krev",
      "\u2126",    "10",        "1m",      "1.5",     "m2",  "J/(mol*K", "m)",      "\u00B0C/s",
      "\u00B0C*m", "\u00B0C^2", "m^(1.5)", "m^(1/0)", "N m", "kg*xyz",   "m^2^3",   "m^",
      "m^ 2",      "m^+2",      "",        "   ",     "m/",  "*m",       "m\u00B9", "m\u207B\u00B9",
      "k",
  };
  for (const char* text : refused) EXPECT_FALSE(parse_unit(text)) << text;
  EXPECT_TRUE(parse_unit("m"));
}

TEST(UnitText, LengthLimitCountsCodePointsAfterTrimming) {
  std::string text60 = "mm";
  while (text60.size() < 60) text60 += "*m";  // 2 + 29 * 2 = 60 characters
  ASSERT_EQ(text60.size(), 60u);
  EXPECT_TRUE(parse_unit("  " + text60 + "  "));
  // The longer text ends in "*mm", a valid factor, so only the length of 61 can cause the refusal.
  EXPECT_FALSE(parse_unit(text60 + "m"));
  std::string micro60 = "\u00B5m";  // 60 characters in 61 bytes
  while (micro60.size() < 61) micro60 += "*m";
  EXPECT_TRUE(parse_unit(micro60));
  EXPECT_FALSE(parse_unit(micro60 + "m"));
}

TEST(UnitConversion, OffsetDroppedForDifferences) {
  auto celsius = parse_unit("\u00B0C");
  ASSERT_TRUE(celsius);
  EXPECT_DOUBLE_EQ(quantity_to_si(5, *celsius, false), 278.15);
  EXPECT_DOUBLE_EQ(quantity_to_si(5, *celsius, true), 5);
}

TEST(Rational, ParsesExponentTexts) {
  struct Case {
    const char* text;
    std::optional<DimExponent> value;
  };
  // Results are in lowest terms with a positive denominator: 3/-6 becomes -1/2. Eighteen decimals
  // fit, since 10^18 is below 2^63, but nineteen would need a denominator of 10^19.
  const Case cases[] = {
      {"  2 ", DimExponent{2, 1}},
      {"-4/6", DimExponent{-2, 3}},
      {"3/-6", DimExponent{-1, 2}},
      {"0.5", DimExponent{1, 2}},
      {".25", DimExponent{1, 4}},
      {"5.", DimExponent{5, 1}},
      {"-1.5", DimExponent{-3, 2}},
      {"0.123456789012345678", DimExponent{61728394506172839, 500000000000000000}},
      {"0.1234567890123456789", std::nullopt},
      {"1/0", std::nullopt},
      {"+", std::nullopt},
      {"1e3", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.-5", std::nullopt},
      {"", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", DimExponent{INT64_MIN, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_rational(c.text), c.value) << c.text;
}

TEST(Units, ExponentOverflowFailsWithoutCrashing) {
  Unit metre = *resolve_unit_symbol("m");
  // The exponent is 2^62, which still fits. Multiplying it by 4 gives 2^64 and adding it to itself
  // gives 2^63, both beyond the signed 64-bit range.
  auto big = unit_power(metre, {INT64_MAX / 2 + 1, 1});
  ASSERT_TRUE(big);
  EXPECT_FALSE(unit_power(*big, {4, 1}));
  EXPECT_FALSE(unit_product(*big, *big));
  // An exponent of exactly -2**63 has no magnitude in 64 bits, however it is reached.
  EXPECT_FALSE(unit_power(metre, {INT64_MIN, 1}));
  for (const char* text :
       {"m^-9223372036854775808", "m^(-9223372036854775808/1)", "m^(1/-9223372036854775808)",
        "(m^-4611686018427387904)^2", "m^-4611686018427387904/m^4611686018427387904"})
    EXPECT_FALSE(parse_unit(text)) << text;
  // The unit "1" has only zero exponents, so even this power leaves nothing to overflow.
  EXPECT_TRUE(parse_unit("1^-9223372036854775808"));
}

}  // namespace
}  // namespace ob::core

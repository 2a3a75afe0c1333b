/*
 * Checks how values are turned into text under a format spec, from parsing the spec to padding the
 * result. Most tests feed tables of value, spec and expected text through format_value, with
 * errors folded into the same text column. The tables go kind by kind through integers, floats,
 * complex numbers, Fractions and values that take no spec, then cover the size limits. One test
 * compares format_float with printf on random doubles, and the last ones call the spec parser, the
 * comma grouping and the padding helper directly.
 */
#include "runtime/format_spec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "test_values.h"

namespace ob::rt {
namespace format_spec_test {

using namespace test_values;

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// The formatted text, or the error's debug text.
std::string format_text(const PyValue& value, std::string_view spec) {
  // An error becomes text such as Overflow or Value("..."), so one table can mix successes and
  // failures.
  PyResult r = format_value(value, spec);
  if (!r) return r.error().debug_text();
  return r.value().as_str();
}

struct TextCase {
  PyValue value;
  std::string spec;
  std::string expected;
};

void expect_texts(const std::vector<TextCase>& cases) {
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row; the spec
  // in the message tells which row it was.
  for (const TextCase& c : cases) {
    EXPECT_EQ(format_text(c.value, c.spec), c.expected) << "spec '" << c.spec << "'";
  }
}

TEST(FormatValue, TwelveSignificantDigits) {
  // The exponent form starts once the number needs more than 12 integer digits: 1234567 stays
  // plain, while 123456789012345 becomes 1.23456789012e+14.
  expect_texts({
      {f(0.0), ".12g", "0"},
      {f(-0.0), ".12g", "-0"},
      {f(kInf), ".12g", "inf"},
      {f(-kInf), ".12g", "-inf"},
      {f(kNan), ".12g", "nan"},
      {f(1e16), ".12g", "1e+16"},
      {f(1e-5), ".12g", "1e-05"},
      {f(0.1 + 0.2), ".12g", "0.3"},
      {f(123456789012345.0), ".12g", "1.23456789012e+14"},
      {f(1234567.0), ".12g", "1234567"},
      // ints, big ints and Fractions become doubles first; a complex formats each part
      {i(123456789012345), ".12g", "1.23456789012e+14"},
      {big(power(10, 30)), ".12g", "1e+30"},
      {frac(1, 3), ".12g", "0.333333333333"},
      {PyValue::from_bool(true), ".12g", "1"},
      {PyValue::from_complex(0.1 + 0.2, -2.0), ".12g", "0.3-2j"},
  });
}

TEST(FormatValue, EmptySpecGivesPlainText) {
  // With no spec the value prints as itself: True stays a word, though .12g makes it 1, and a
  // complex gets parentheses, which it lacks under a spec.
  expect_texts({
      {i(5), "", "5"},
      {i(-9223372036854775807 - 1), "", "-9223372036854775808"},
      {PyValue::from_bool(true), "", "True"},
      {f(1.5), "", "1.5"},
      {make_str("abc"), "", "abc"},
      {PyValue::none(), "", "None"},
      {frac(1, 3), "", "1/3"},
      {frac(6, 2), "", "3"},
      {make_list({i(1), i(2)}), "", "[1, 2]"},
      {PyValue::from_complex(1.0, 2.0), "", "(1+2j)"},
      {big(power(10, 20)), "", "100000000000000000000"},
  });
}

TEST(FormatValue, Integers) {
  // Sign and prefix count towards the width: in +#010_x the three characters -0x and the digits ff
  // leave five zeros to reach 10. Underscores group hex digits by four but decimal digits by
  // three. With <05 the explicit alignment wins over the zero flag, so the padding is spaces. The
  // smallest 64-bit integer is written as a subtraction because its magnitude does not fit a
  // signed 64-bit literal.
  expect_texts({
      {PyValue::from_bool(true), "d", "1"},
      {i(255), "#x", "0xff"},
      {i(255), "#X", "0XFF"},
      {i(5), "08b", "00000101"},
      {i(-42), "05d", "-0042"},
      {i(1234567), ",", "1,234,567"},
      {i(1234567), "_d", "1_234_567"},
      {i(0xabcdef), "_x", "ab_cdef"},
      {i(65), "c", "A"},
      {i(65), "3c", "A  "},
      {i(65), "*^5c", "**A**"},
      {i(0xE9), "c", "\xC3\xA9"},
      {i(5), "#o", "0o5"},
      {i(5), "#d", "5"},
      {i(-5), " d", "-5"},
      {i(5), " d", " 5"},
      {i(5), "+d", "+5"},
      {i(0), "x", "0"},
      {i(-255), "X", "-FF"},
      {i(-9223372036854775807 - 1), "x", "-8000000000000000"},
      // padding is never grouped
      {i(-255), "+#010_x", "-0x00000ff"},
      {i(42), "<05", "42   "},
      // an integer with a float type is formatted as a float
      {i(5), ".2f", "5.00"},
      {i(5), "%", "500.000000%"},
      {big("123456789012345678901234567890"), "x", "18ee90ff6c373e0ee4e3f0ad2"},
      {big("-123456789012345678901234567890"), "#X", "-0X18EE90FF6C373E0EE4E3F0AD2"},
      {big("123456789012345678901234567890"), ",d", "123,456,789,012,345,678,901,234,567,890"},
      {big("123456789012345678901234567890"), ">32", "  123456789012345678901234567890"},
      {big("123456789012345678901234567890"), ".3e", "1.235e+29"},
  });
}

TEST(FormatValue, IntegerErrors) {
  // The comma is refused for hex and binary, though the underscore is accepted for hex. A
  // precision is an error on an integer type but fine with .2f, which goes through a double. Type
  // c refuses surrogates such as 0xD800 as well as values past 0x10FFFF.
  expect_texts({
      {i(5), ",x", "Value(\"Cannot specify ',' with 'x'.\")"},
      {i(5), ",b", "Value(\"Cannot specify ',' with 'b'.\")"},
      {i(5), ".2", "Value(\"Precision not allowed in integer format specifier\")"},
      {i(-1), "c", "Value(\"%c arg not in range(0x110000)\")"},
      {i(0xD800), "c", "Value(\"%c arg not in range(0x110000)\")"},
      {i(0x110000), "c", "Value(\"%c arg not in range(0x110000)\")"},
      {big(power(10, 30)), "c", "Value(\"%c arg not in range(0x110000)\")"},
  });
}

TEST(FormatValue, DigitLimitOfBigIntegers) {
  const std::string limit_error =
      "Value(\"Exceeds the limit (4300 digits) for integer string conversion; use "
      "sys.set_int_max_str_digits() to increase the limit\")";
  // 10**4300 has 4301 digits, one over the limit, and 10**4299 below has exactly 4300. The limit
  // concerns decimal text, so the same number still formats as hex. 10**400 is within the limit
  // but fails under f because no double can hold it.
  const PyValue digits4301 = big(power(10, 4300));
  expect_texts({
      {digits4301, "", limit_error},
      {digits4301, "d", limit_error},
      {digits4301, ",", limit_error},
      {digits4301, ">10", limit_error},
      {big(power(10, 400)), "f", "Overflow"},
  });
  EXPECT_EQ(format_text(big(power(10, 4299)), "d").size(), 4300u);
  const std::string hex = format_text(digits4301, "x");
  EXPECT_EQ(hex, BigInt(digits4301.as_bigint()).get_str(16));
}

TEST(FormatValue, Floats) {
  // Ties in the stored binary value go to even, so 0.5 gives 0, 1.5 and 2.5 both give 2, and 0.125
  // gives 0.12. 2.675 is no tie: its double lies slightly below the literal, hence 2.67. Type E
  // still writes a lower-case e, and zero padding applies to inf as well. In =+12,.1f the fill
  // goes between the sign and the digits: 1 + 4 + 7 characters.
  expect_texts({
      {f(1.5), "e", "1.500000e+00"},
      {f(1.5), "E", "1.500000e+00"},
      {f(12345.678), ".2e", "1.23e+04"},
      {f(0.5), ".0f", "0"},
      {f(2.5), ".0f", "2"},
      {f(1.5), ".0f", "2"},
      {f(0.125), ".2f", "0.12"},
      {f(0.25), "%", "25.000000%"},
      {f(1234567.891), ",.2f", "1,234,567.89"},
      {f(-1.5), "08.2f", "-0001.50"},
      {f(1.5), "^9.1f", "   1.5   "},
      {f(1.5), "*<6", "1.5***"},
      {f(1.5), "10", "       1.5"},
      {f(1.0), "+", "+1"},
      {f(-0.0), ".2f", "-0.00"},
      {f(2.5), ".0e", "2e+00"},
      {f(1e-300), ".0e", "1e-300"},
      {f(1e23), ".0f", "99999999999999991611392"},
      {f(2.675), ".2f", "2.67"},
      {f(kInf), "f", "inf"},
      {f(-kInf), "08.2f", "-0000inf"},
      {f(kNan), "+.3e", "+nan"},
      {f(kNan), "%", "nan%"},
      {f(-1234.5), "=+12,.1f", "-    1,234.5"},
      {f(123456789.0), ",g", "1.23457e+08"},
      {f(123456789.0), ",", "123,456,789"},
      {f(1.5), " ", " 1.5"},
      {f(2.5), "G", "2.5"},
      {f(1.5), "#.3g", "1.5"},
      // lenient reading: an unknown type or trailing text gives the shortest text
      {f(0.1), "s", "0.1"},
      {f(0.1), ".3fx", "0.1"},
      {f(1.0 / 3), ".3", "0.333"},
      {f(2.0), "d", "2.0"},
      // an invalid spec (width beyond the limit) takes the lenient form too
      {f(1.5), "2000000", "1.5"},
      {i(5), "2000000d", "5.0"},
  });
}

TEST(FormatValue, ComplexPartsShareTheSpec) {
  // The spec is applied to each part separately, and a plus is put between them when the imaginary
  // text has no sign of its own. That is why nan gains one and -2.0 does not.
  expect_texts({
      {PyValue::from_complex(1.0, 2.0), ".1f", "1.0+2.0j"},
      {PyValue::from_complex(1.0, -2.0), ".1f", "1.0-2.0j"},
      {PyValue::from_complex(1.0, -0.0), "", "(1-0j)"},
      {PyValue::from_complex(1.0, kNan), "e", "1.000000e+00+nanj"},
      // The "+" option already signs the imaginary part: no second "+".
      {PyValue::from_complex(1.0, 2.0), "+.1f", "+1.0+2.0j"},
  });
}

TEST(FormatValue, FractionsAreExact) {
  // Rounding works on the fraction itself: 1/8 is 12.5 hundredths and goes to the even 12, and 3/8
  // is 37.5 and goes to 38. The excess of 10**-21 in the long case is far below what a double near
  // 0.125 can hold, so converting first would give 0.12. A negative value that rounds to zero
  // keeps its minus sign.
  expect_texts({
      {frac(1, 8), ".2f", "0.12"},
      {frac(3, 8), ".2f", "0.38"},
      {frac(-1, 1000), ".2f", "-0.00"},
      {frac(5, 2), ".0f", "2"},
      {frac(7, 2), ".0f", "4"},
      {frac(-5, 2), ".0f", "-2"},
      {frac(1, 3), ".12f", "0.333333333333"},
      {frac(-7, 3), ".+3f", "-2.333"},
      {frac(2, 3), ".0f", "1"},
      // exact where the double is not: 0.125000000000000000001 rounds up
      {PyValue::from_rational(Rational(BigInt("125000000000000000001"), BigInt("1000000000000000000000"))),
       ".2f", "0.13"},
      // other specs go through the nearest double
      {frac(1, 3), ".3e", "3.333e-01"},
      {frac(1, 8), "8.2f", "    0.12"},
  });
}

TEST(FormatValue, NonNumbersRefuseSpecs) {
  expect_texts({
      {make_str("abc"), ">5", "Unsupported(\"format spec >5 for this value\")"},
      {PyValue::none(), "d", "Unsupported(\"format spec d for this value\")"},
      {make_list({}), ".12g", "Unsupported(\"format spec .12g for this value\")"},
  });
}

// Precisions are bounded so that no spec can ask for an unbounded text.
TEST(FormatValue, PrecisionBeyondTheLimitFails) {
  const std::string too_big = "Value(\"precision too big\")";
  expect_texts({
      {f(1.5), ".65536f", too_big},
      {f(1.5), ".65536e", too_big},
      {f(1.5), ".65536%", too_big},
      {f(1.5), "20.9999999999999f", too_big},
      {i(5), ".100000f", too_big},
      {frac(1, 3), ".100000f", too_big},
      {frac(1, 3), ".99999999999999999f", too_big},
      {PyValue::from_complex(1.0, 2.0), ".70000e", too_big},
  });
  // 65535 is the largest precision accepted, and the length is one integer digit, the point and
  // 65535 decimals.
  EXPECT_EQ(format_text(f(1.5), ".65535f").size(), 65537u);
  EXPECT_EQ(format_text(frac(1, 3), ".65535f").size(), 65537u);
  // significant digits end with the exact value (55 digits for 0.1), so any count is safe
  EXPECT_EQ(format_text(f(0.1), ".100000g").size(), 57u);
  // The 57 bytes are the leading 0. and those 55 digits. The precision asked for is 2**64 - 1, so
  // adding to it without care would wrap around.
  EXPECT_EQ(format_text(f(0.1), ".18446744073709551615").size(), 57u);
}

// ".12g" is a numeric contract: it must be the correctly rounded text, which glibc's printf
// also gives. Random bit patterns cover subnormals, huge and tiny magnitudes.
TEST(FormatFloat, AgreesWithCorrectlyRoundedPrintf) {
  // The fixed seed makes each run test the same doubles, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  // The two arrays are read with the same index, so a spec and its printf form must stay at the
  // same position.
  const char* const specs[] = {".12g", ".3e", ".0e", ".17g", "f", ".2f"};
  const char* const printf_forms[] = {"%.12g", "%.3e", "%.0e", "%.17g", "%f", "%.2f"};
  // The longest text is a double near 1.8e308 under %f: a sign, 309 digits, the point, six
  // decimals and the final NUL, 318 bytes in all.
  char expected[512];
  for (int n = 0; n < 20000; ++n) {
    double x;
    const std::uint64_t bits = random();
    std::memcpy(&x, &bits, sizeof x);
    // Random bits can also form NaN or an infinity, which are skipped because printf may spell
    // them differently, for instance with a sign on NaN.
    if (!std::isfinite(x)) continue;
    for (std::size_t k = 0; k < std::size(specs); ++k) {
      std::snprintf(expected, sizeof expected, printf_forms[k], x);
      // The message prints the raw bits, which identify the double exactly where a short decimal
      // print might not.
      ASSERT_EQ(format_float(x, specs[k]).value(), expected) << specs[k] << " of " << bits;
    }
  }
}

TEST(FormatSpecParse, Fields) {
  // Sets each field once, in the order the spec requires: fill, alignment, sign, #, 0, width,
  // grouping, precision, type. The zero flag is recorded but does not replace the explicit fill
  // and alignment.
  const auto spec = parse_format_spec("*<+#012,.3f");
  ASSERT_TRUE(spec);
  EXPECT_EQ(spec->fill, U'*');
  EXPECT_EQ(spec->align, '<');
  EXPECT_EQ(spec->sign, '+');
  EXPECT_TRUE(spec->alternate);
  EXPECT_TRUE(spec->zero);
  EXPECT_EQ(spec->width, 12u);
  EXPECT_EQ(spec->grouping, ',');
  EXPECT_EQ(spec->precision, 3u);
  EXPECT_EQ(spec->type, "f");

  // the zero flag implies fill "0" and "=" only without an explicit alignment
  const auto zero = parse_format_spec("08");
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->fill, U'0');
  EXPECT_EQ(zero->align, '=');
  EXPECT_EQ(zero->width, 8u);

  // a non-ASCII fill is one character; "z" is skipped
  const auto wide = parse_format_spec("\xC3\xA9^z5");
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->fill, U'\u00E9');
  EXPECT_EQ(wide->align, '^');
  EXPECT_EQ(wide->width, 5u);
  // Width counts characters, not bytes: four fill characters of two bytes and the digit make width
  // 5 but nine bytes.
  EXPECT_EQ(format_text(i(7), "\xC3\xA9^5"),
            "\xC3\xA9\xC3\xA9"
            "7"
            "\xC3\xA9\xC3\xA9");

  const auto defaults = parse_format_spec("");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->fill, U' ');
  EXPECT_EQ(defaults->sign, '-');
  // Alignment stays unset rather than taking a default here, because the default depends on the
  // type: 3c pads on the right while a plain number pads on the left.
  EXPECT_FALSE(defaults->align);
  EXPECT_FALSE(defaults->precision);
  EXPECT_EQ(defaults->width, 0u);
}

TEST(FormatSpecParse, InvalidSpecs) {
  // The width limit is 1048576, so one more is refused. A precision too large for 64 bits fails
  // here, but 2**64 - 1 parses; the lower limit of 65535 comes into play during formatting and
  // depends on the type.
  const char* const invalid[] = {
      ".", ".f", "1048577", "99999999999999999999", ".99999999999999999999", "ff", "10,,,", "5.2.f",
  };
  for (const char* spec : invalid) EXPECT_FALSE(parse_format_spec(spec)) << spec;
  EXPECT_TRUE(parse_format_spec("1048576"));
  EXPECT_TRUE(parse_format_spec(".18446744073709551615"));
}

TEST(FormatHelpers, ThousandsCommas) {
  // Only the leading run of integer digits is grouped, after any sign; the fraction, the exponent
  // and the percent sign stay as they are, and text without such digits comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"1234567.891", "1,234,567.891"}, {"-1234", "-1,234"}, {"123", "123"},
      {"1234e+05", "1,234e+05"},        {"inf", "inf"},      {"", ""},
      {"100000%", "100,000%"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(insert_thousands_commas(text), expected);
}

TEST(FormatHelpers, PadAndAlignSplitsTheFillForCentring) {
  FormatSpec spec;
  spec.width = 7;
  spec.fill = U'\u00B7';  // two bytes, one character
  const std::string dot = "\xC2\xB7";
  // The text -0xf has 4 characters, leaving 3 fills for width 7; centring puts the odd one on the
  // right, so 1 before and 2 after.
  EXPECT_EQ(pad_and_align(spec, "-", "0x", "f", '^'), dot + "-0xf" + dot + dot);
  // An alignment in the spec overrides the default passed as the last argument, and = places the
  // fill between the prefix and the digits.
  spec.align = '=';
  EXPECT_EQ(pad_and_align(spec, "-", "0x", "f", '^'), "-0x" + dot + dot + dot + "f");
  // A width smaller than the text adds nothing and cuts nothing off.
  spec.width = 3;
  EXPECT_EQ(pad_and_align(spec, "-", "0x", "ff", '<'), "-0xff");
}

}  // namespace format_spec_test
}  // namespace ob::rt

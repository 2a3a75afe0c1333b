/*
 * Checks the texts that the runtime gives for its values: the repr of each kind, decimal integers,
 * quoted strs, and floats in shortest form or with a set number of significant digits. Most tests
 * walk a table of inputs and exact texts taken from Python's rules. The others build what a table
 * cannot show well: containers that hold themselves, integers around the digit limit, and random
 * doubles that are read back from their text.
 */
#include "runtime/text_forms.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "test_values.h"

namespace ob::rt {
namespace text_forms_test {

using namespace test_values;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Compared in full by the digit limit test, so any change in the wording fails there.
const char* const kDigitLimitMessage =
    "Exceeds the limit (4300 digits) for integer string conversion; use "
    "sys.set_int_max_str_digits() to increase the limit";

TEST(ValueRepr, ByKind) {
  struct Case {
    PyValue value;
    const char* text;
  };
  // A tuple of one item keeps its comma, and an empty set is written "set()" because "{}" is the
  // empty dict. Rational(6, 3) is reduced to 2/1 but still written as a Fraction, not as an int.
  const Case cases[] = {
      {PyValue::none(), "None"},
      {PyValue::from_bool(false), "False"},
      {i(-42), "-42"},
      {PyValue::from_bigint(BigInt(1) << 64), "18446744073709551616"},
      {PyValue::from_float(1.0), "1.0"},
      {make_list({i(1), s("a"), PyValue::none()}), "[1, 'a', None]"},
      {make_tuple({i(1)}), "(1,)"},
      {make_tuple({}), "()"},
      {make_tuple({i(1), i(2)}), "(1, 2)"},
      {make_dict({}), "{}"},
      {make_set({}), "set()"},
      {make_set({i(1), i(2)}), "{1, 2}"},
      {make_dict({{s("a"), make_list({PyValue::from_float(1.0)})}}), "{'a': [1.0]}"},
      {make_dict({{i(1), i(2)}, {s("b"), PyValue::none()}}), "{1: 2, 'b': None}"},
      {PyValue::from_rational(Rational(-3, 4)), "Fraction(-3, 4)"},
      {PyValue::from_rational(Rational(6, 3)), "Fraction(2, 1)"},
      {make_function([](const ValueList&) -> PyResult { return PyValue::none(); }), "<function>"},
  };
  for (const Case& c : cases) EXPECT_EQ(value_repr(c.value), c.text);
}

TEST(ValueRepr, ComplexFollowsPythonLayout) {
  struct Case {
    double re, im;
    const char* text;
  };
  // The real part and the parentheses are dropped only when the real part is positive zero.
  // Negative zero keeps them, so (0, -0.0) is "-0j" while (-0.0, 0.0) is "(-0+0j)". Whole parts
  // lose the ".0" that a plain float would show.
  const Case cases[] = {
      {0.0, 1.0, "1j"},
      {1.0, -2.0, "(1-2j)"},
      {-0.0, 0.0, "(-0+0j)"},
      {0.0, kNan, "nanj"},
      {0.0, -0.0, "-0j"},
      {0.0, 0.0, "0j"},
      {0.0, -2.5, "-2.5j"},
      {kNan, 0.0, "(nan+0j)"},
      {-0.0, -1.0, "(-0-1j)"},
      {1e16, -2.5, "(1e+16-2.5j)"},
      {kInf, -kInf, "(inf-infj)"},
      {-0.0, 1.5, "(-0+1.5j)"},
  };
  for (const Case& c : cases) EXPECT_EQ(value_repr(PyValue::from_complex(c.re, c.im)), c.text) << c.text;
}

TEST(ValueRepr, BigIntBeyondDigitLimitGivesBitLength) {
  // 5000 * log2(10) is about 16609.6, hence 16610 bits. The short form gives no sign, so the
  // negative number reads the same. 10**4299 has 4300 digits, exactly the limit, and is still
  // written out.
  EXPECT_EQ(value_repr(PyValue::from_bigint(power(10, 5000))), "<int of 16610 bits>");
  EXPECT_EQ(value_repr(PyValue::from_bigint(-power(10, 5000))), "<int of 16610 bits>");
  const std::string digits = value_repr(PyValue::from_bigint(power(10, 4299)));
  EXPECT_EQ(digits.size(), 4300u);
  EXPECT_EQ(digits, "1" + std::string(4299, '0'));
}

TEST(ValueRepr, ContainerHoldingItselfIsWrittenAsPythonDoes) {
  PyValue list = make_list({i(1)});
  // The pushed copy refers to the same payload, so the list now holds itself and the repr must
  // stop at the second visit.
  list.as_list().push_back(list);
  EXPECT_EQ(value_repr(list), "[1, [...]]");

  PyValue dict = make_dict({});
  dict.as_dict().emplace_back(i(1), dict);
  EXPECT_EQ(value_repr(dict), "{1: {...}}");

  // The cycle runs through two kinds: the tuple holds a list that is given the tuple afterwards.
  // The marker takes the shape of the container met again, here "(...)".
  PyValue inner = make_list({});
  PyValue tuple = make_tuple({inner});
  inner.as_list().push_back(tuple);
  EXPECT_EQ(value_repr(tuple), "([(...)],)");

  PyValue holder = make_list({});
  PyValue set = make_set({holder});
  holder.as_list().push_back(set);
  EXPECT_EQ(value_repr(set), "{[set(...)]}");

  // Break the cycles so the payloads are released.
  list.as_list().clear();
  dict.as_dict().clear();
  inner.as_list().clear();
  holder.as_list().clear();
}

TEST(ValueRepr, SharedButAcyclicItemsAreWrittenInFull) {
  // The same list appears twice but not inside itself. The guard against cycles must therefore
  // forget a container once it is written, or the second copy would come out as "[...]".
  PyValue shared = make_list({i(1)});
  EXPECT_EQ(value_repr(make_list({shared, shared})), "[[1], [1]]");
}

TEST(IntToDecimal, DigitLimit) {
  // 10**4300 - 1 and 10**4300 both take 14285 bits but have 4300 and 4301 digits. Bit length alone
  // cannot tell them apart, so the digits must be counted.
  const BigInt nines = power(10, 4300) - 1;  // 4300 digits, in the counted range of bit lengths
  auto text = int_to_decimal(nines);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), std::string(4300, '9'));
  auto negative = int_to_decimal(-nines);
  ASSERT_TRUE(negative.ok());
  // The minus sign does not count towards the limit.
  EXPECT_EQ(negative.value(), "-" + std::string(4300, '9'));

  // Each entry is wrapped in BigInt because arithmetic on GMP's C++ integers yields expression
  // types, and the list needs a single type.
  for (const BigInt& too_long :
       {BigInt(power(10, 4300)), BigInt(-power(10, 4300)), BigInt(BigInt(1) << 20000)}) {
    auto failed = int_to_decimal(too_long);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), PyError::value(kDigitLimitMessage));
  }
}

TEST(StrRepr, QuotesAndEscapes) {
  struct Case {
    const char* text;
    const char* repr;
  };
  // Single quotes are the default. Double quotes are used only when the text has a single quote
  // and no double one; with both, the single quote is escaped. Unprintable characters take the
  // shortest escape that fits: two hex digits below 0x100, four up to 0xFFFF and eight beyond
  // that.
  const Case cases[] = {
      {"it's", "\"it's\""},
      {"a\"b'c", "'a\"b\\'c'"},
      {"a\"b", "'a\"b'"},
      {"", "''"},
      {"\t\n\r\\", "'\\t\\n\\r\\\\'"},
      {"\x01", "'\\x01'"},
      {"\x7f", "'\\x7f'"},
      {"\xc3\xa9", "'\xc3\xa9'"},                  // é is printable
      {"\xc2\xa0", "'\\xa0'"},                     // no-break space (Zs)
      {"\xc2\x85", "'\\x85'"},                     // a C1 control
      {"\xe2\x80\x8b", "'\\u200b'"},               // zero width space (Cf)
      {"\xe2\x80\xa8", "'\\u2028'"},               // line separator
      {"\xf3\xa0\x80\x81", "'\\U000e0001'"},       // language tag (Cf)
      {"\xf4\x8f\xbf\xbf", "'\\U0010ffff'"},       // unassigned
      {"\xf0\x9f\x98\x80", "'\xf0\x9f\x98\x80'"},  // an emoji is printable
  };
  for (const Case& c : cases) EXPECT_EQ(str_repr(c.text), c.repr) << c.text;
}

TEST(FloatRepr, PythonTexts) {
  struct Case {
    double x;
    const char* text;
  };
  // The exponent form starts below 1e-4 and at 1e16: 0.0001 and 1e15 are written plainly, 0.00001
  // and 1e16 are not. The exponent has at least two digits, and a plain whole number gets ".0".
  const Case cases[] = {
      {0.1, "0.1"},
      {1e16, "1e+16"},
      {1e15, "1000000000000000.0"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {5e-324, "5e-324"},
      {2.5e-310, "2.5e-310"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {1e100, "1e+100"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {3.0, "3.0"},
      {123.456, "123.456"},
      {-1.5, "-1.5"},
      {0.25, "0.25"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {kNan, "nan"},
      {kInf, "inf"},
      {-kInf, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(float_repr(c.x), c.text);
}

TEST(FloatRepr, RandomDoublesReadBackBitExactly) {
  // A fixed seed gives the same bit patterns on each run, so a failure can be repeated. Raw bits
  // spread over the whole exponent range, and the infinities and NaNs among them are skipped.
  std::mt19937_64 random(20240607);
  for (int i = 0; i < 5000; ++i) {
    const double x = std::bit_cast<double>(random());
    if (!std::isfinite(x)) continue;
    const std::string text = float_repr(x);
    double read = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    ASSERT_EQ(error, std::errc()) << text;
    // Without this check, a text with trailing characters that the parser ignores would pass.
    ASSERT_EQ(end, text.data() + text.size()) << text;
    // Comparing bits also tells -0.0 from 0.0, which == would not.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(x)) << text;
  }
}

TEST(FormatSigDigits, PythonGeneralFormat) {
  struct Case {
    double x;
    std::uint64_t n;
    const char* text;
  };
  // Trailing zeros are dropped, and the exponent form is chosen after rounding: 999999 to 5 digits
  // rounds up to 1e+06, while 9.99 to 2 digits becomes 10 and still fits. A count of 0 acts as 1,
  // so 2.5 is a tie and goes to 2. The stored value of 0.1 ends after 55 significant digits, so a
  // larger count, even the greatest 64-bit one, adds nothing and must not set a buffer size.
  const Case cases[] = {
      {1234.5678, 6, "1234.57"},
      {1234.5678, 3, "1.23e+03"},
      {0.1, 12, "0.1"},
      {100.0, 12, "100"},
      {0.00001234, 3, "1.23e-05"},
      {0.0001234, 3, "0.000123"},
      {2.5, 0, "2"},
      {-0.0, 12, "-0"},
      {0.0, 12, "0"},
      {1e16, 12, "1e+16"},
      {0.125, 2, "0.12"},  // exact ties round to even
      {0.375, 2, "0.38"},
      {9.99, 2, "10"},
      {99999, 5, "99999"},
      {999999, 5, "1e+06"},
      {123456789, 3, "1.23e+08"},
      {5e-324, 3, "4.94e-324"},
      {0.0001, 1, "0.0001"},
      {-12.5, 12, "-12.5"},
      {kNan, 6, "nan"},
      {-kInf, 6, "-inf"},
      {0.1, 1000, "0.1000000000000000055511151231257827021181583404541015625"},
      {0.1, std::numeric_limits<std::uint64_t>::max(),
       "0.1000000000000000055511151231257827021181583404541015625"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_sig_digits(c.x, c.n), c.text) << c.x << " " << c.n;
}

}  // namespace text_forms_test
}  // namespace ob::rt

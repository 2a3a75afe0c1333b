/*
 * Checks the conversions that move runtime values to and from plain C++ and JSON types: doubles,
 * 64-bit integers, rationals, lists, complex pairs, typed inputs and output values. The tests
 * mostly run small tables, each row pairing an input with its exact result or error. The rounding
 * cases use BigInt and Rational inputs placed on or beside the midpoint between two doubles, where
 * a wrong tie rule or a lost low bit changes the answer. The input and output tests build nested
 * containers and look at the kind and content of what comes back. The tests share no state, and
 * the value builders come from test_values.
 */
#include "runtime/convert.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "test_values.h"

namespace ob::rt {
namespace convert_test {

using namespace test_values;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Comparing bit patterns separates -0.0 from 0.0, which == treats as equal, so a lost sign of zero
// fails the test.
std::uint64_t bits_of(double x) {
  return std::bit_cast<std::uint64_t>(x);
}

TEST(ValueToFloat, Numbers) {
  struct Case {
    PyValue value;
    double expected;
  };
  // 2**53 + 1 lies midway between two doubles and goes to the even one, 2**53. The largest double
  // is 2**1024 - 2**971, so the midpoint between it and 2**1024 is 2**1024 - 2**970; an integer
  // one below that midpoint still converts.
  const Case cases[] = {
      {PyValue::from_bool(true), 1.0},
      {i((std::int64_t{1} << 53) + 1), 9007199254740992.0},
      {big(pow2(1023)), 8.98846567431158e+307},
      {big(pow2(1024) - pow2(970) - 1), 1.7976931348623157e308},  // just below the rounding edge
      {frac(1, 3), 0.3333333333333333},
      {frac(-1, 3), -0.3333333333333333},
      {frac(pow2(1100), 1), kInf},  // a Fraction beyond the range is an infinity, not a failure
      {f(-2.5), -2.5},
  };
  for (const Case& c : cases) {
    auto x = value_to_float(c.value);
    ASSERT_TRUE(x.ok()) << static_cast<int>(c.value.kind());
    EXPECT_EQ(bits_of(x.value()), bits_of(c.expected)) << x.value();
  }
}

TEST(ValueToFloat, Failures) {
  struct Case {
    PyValue value;
    PyError error;
  };
  // At the midpoint 2**1024 - 2**970 the tie goes to 2**1024, which no double holds, so an int
  // reports overflow where a Fraction yields an infinity. A complex is refused even when its
  // imaginary part is zero.
  const Case cases[] = {
      {big(pow2(1024)), PyError::overflow()},
      {big(pow2(1024) - pow2(970)), PyError::overflow()},  // rounds up to 2**1024
      {big(-pow2(1024)), PyError::overflow()},
      {s("1.5"), PyError::type("a number is required")},
      {PyValue::none(), PyError::type("a number is required")},
      {PyValue::from_complex(1, 0), PyError::type("a number is required")},
      {make_list({}), PyError::type("a number is required")},
  };
  for (const Case& c : cases) {
    auto x = value_to_float(c.value);
    ASSERT_FALSE(x.ok());
    EXPECT_EQ(x.error(), c.error);
  }
}

// Big integers round to nearest with ties to even, every bit below the top 64 counting.
TEST(BigintToDoubleNearest, TiesAndStickyBits) {
  struct Case {
    BigInt value;
    BigInt expected;
  };
  // A double has 53 significant bits, so near 2**73 neighbours are 2**21 apart and adding 2**20
  // lands on a tie. The extra 1 sits at bit 0 of a 74-bit number, outside its top 64 bits, yet
  // must push the result up. In 2**64 - 1 the rounding carries into a new leading bit.
  const Case cases[] = {
      {pow2(53) + 1, pow2(53)},                        // tie, down to even
      {pow2(53) + 3, pow2(53) + 4},                    // tie, up to even
      {pow2(73) + pow2(20), pow2(73)},                 // tie beyond 64 bits
      {pow2(73) + pow2(20) + 1, pow2(73) + pow2(21)},  // a low bit breaks the tie
      {pow2(73) + pow2(21) + pow2(20), pow2(73) + pow2(22)},
      {-(pow2(73) + pow2(20) + 1), -(pow2(73) + pow2(21))},
      {pow2(64) - 1, pow2(64)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bigint_to_double_nearest(c.value), bigint_to_double_nearest(c.expected)) << c.value.get_str();
    // Each expected value is exactly a double, so turning the result back into an integer must
    // reproduce it. This catches an error that affects both conversions in the previous check
    // alike.
    EXPECT_EQ(BigInt(bigint_to_double_nearest(c.value)), c.expected) << c.value.get_str();
  }
  // Out of range, this function gives a signed infinity; reporting overflow is left to
  // value_to_float, which fails for this same number.
  EXPECT_EQ(bigint_to_double_nearest(pow2(1024) - pow2(970)), kInf);
  EXPECT_EQ(bigint_to_double_nearest(-pow2(5000)), -kInf);
}

TEST(RationalToDoubleNearest, TiesAndSubnormals) {
  struct Case {
    Rational value;
    double expected;
  };
  // Subnormals are multiples of 2**-1074, so fewer than 53 bits may be kept. (2**53 - 1) / 2**1075
  // is 2**52 - 0.5 such units, a tie that goes to the even 2**52, which is the smallest normal. In
  // (2**1000 + 1) / 2**2075 the final 1 lies a thousand bits down and still has to break the tie.
  // A tiny negative value keeps its sign as -0.0.
  const Case cases[] = {
      {Rational(1, 3), 0.3333333333333333},
      {Rational(pow2(53) + 1, 1), 9007199254740992.0},
      {Rational(pow2(53) + 3, 1), 9007199254740996.0},
      {Rational(pow2(54) + 3, 2), 9007199254740994.0},
      {Rational(1, pow2(1074)), 5e-324},
      {Rational(3, pow2(1075)), 1e-323},               // 1.5 units of the last place: up to even
      {Rational(1, pow2(1075)), 0.0},                  // half the smallest subnormal: down to even
      {Rational(pow2(1000) + 1, pow2(2075)), 5e-324},  // just above that half
      {Rational(pow2(53) - 1, pow2(1075)), 2.2250738585072014e-308},  // rounds up to the smallest normal
      {Rational(-1, BigInt("1" + std::string(400, '0'))), -0.0},
      {Rational(pow2(1024), 1), kInf},
      {Rational(-pow2(1024) + pow2(970), 1), -kInf},
      {Rational(pow2(1024) - pow2(970) - 1, 1), 1.7976931348623157e308},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bits_of(rational_to_double_nearest(c.value)), bits_of(c.expected)) << c.value.get_str();
  }
}

TEST(ValueToI64, ByKind) {
  // A bool counts as an integer here, but 2.0 does not, although its value is whole. 2**63 is one
  // more than the largest signed 64-bit integer.
  EXPECT_EQ(value_to_i64(PyValue::from_bool(true)).value(), 1);
  EXPECT_EQ(value_to_i64(i(-7)).value(), -7);
  EXPECT_EQ(value_to_i64(f(2.0)).error(), PyError::type("an integer is required"));
  EXPECT_EQ(value_to_i64(s("2")).error(), PyError::type("an integer is required"));
  EXPECT_EQ(value_to_i64(big(pow2(63))).error(), PyError::unsupported("an integer beyond 64 bits"));
}

TEST(FloatAsIntegerRatio, ExactValues) {
  struct Case {
    double x;
    Rational ratio;
  };
  // The ratio is that of the stored double, not of the decimal literal: 0.1 is 3602879701896397 /
  // 2**55. Both zeros give 0/1, so the sign of -0.0 is lost, and a negative value carries its sign
  // in the numerator.
  const Case cases[] = {
      {0.75, Rational(3, 4)},
      {6.0, Rational(6, 1)},
      {-0.0, Rational(0, 1)},
      {0.0, Rational(0, 1)},
      {5e-324, Rational(1, pow2(1074))},
      {-2.5, Rational(-5, 2)},
      {0.1, Rational(BigInt(3602879701896397), pow2(55))},
      {1e22, Rational(BigInt("10000000000000000000000"), 1)},
      {2.2250738585072014e-308, Rational(1, pow2(1022))},
  };
  for (const Case& c : cases) {
    auto ratio = float_as_integer_ratio(c.x);
    ASSERT_TRUE(ratio.ok());
    EXPECT_EQ(ratio.value(), c.ratio) << c.x;
    // The denominator is checked separately to pin down lowest terms: 0.75 has to come back over
    // 4, not as an unreduced 6/8.
    EXPECT_EQ(ratio.value().get_den(), c.ratio.get_den()) << "lowest terms for " << c.x;
  }
  EXPECT_EQ(float_as_integer_ratio(kNan).error(), PyError::value("cannot convert NaN to integer ratio"));
  EXPECT_EQ(float_as_integer_ratio(-kInf).error(), PyError::overflow());
}

TEST(ValueToList, ByKind) {
  // The text is three bytes but two characters, because the second one takes two bytes in UTF-8;
  // splitting must not cut it in half.
  auto chars = value_to_list(s("a\xc3\xa9"));
  ASSERT_TRUE(chars.ok());
  ASSERT_EQ(chars.value().size(), 2u);
  EXPECT_EQ(chars.value()[1].as_str(), "\xc3\xa9");

  // Iterating a dict yields its keys in insertion order, without the values.
  auto keys = value_to_list(make_dict({{s("k"), i(1)}, {i(2), i(3)}}));
  ASSERT_TRUE(keys.ok());
  ASSERT_EQ(keys.value().size(), 2u);
  EXPECT_EQ(keys.value()[0].as_str(), "k");
  EXPECT_EQ(keys.value()[1].as_int(), 2);

  EXPECT_EQ(value_to_list(i(5)).error(), PyError::type("object is not iterable"));
  EXPECT_EQ(value_to_list(PyValue::none()).error(), PyError::type("object is not iterable"));
}

TEST(ValueToList, LaterChangesAreNotSeen) {
  PyValue list = make_list({i(1)});
  auto copy = value_to_list(list);
  // The result has element storage of its own, so growing the source after the call leaves the
  // copy at one element.
  list.as_list().push_back(i(2));
  EXPECT_EQ(copy.value().size(), 1u);
}

TEST(ValueToComplex, ByKind) {
  using Pair = std::pair<double, double>;
  // The result is an optional pair of real and imaginary parts. Comparing it directly with a Pair
  // also fails when it is empty, so no separate check is needed.
  EXPECT_EQ(value_to_complex(PyValue::from_complex(1, -2)), Pair(1, -2));
  EXPECT_EQ(value_to_complex(frac(1, 2)), Pair(0.5, 0));
  EXPECT_EQ(value_to_complex(PyValue::from_bool(true)), Pair(1, 0));
  EXPECT_EQ(value_to_complex(big(pow2(64))), Pair(18446744073709551616.0, 0));
  EXPECT_FALSE(value_to_complex(big(pow2(1024))).has_value());  // the overflow is dropped
  EXPECT_FALSE(value_to_complex(s("1")).has_value());
  EXPECT_FALSE(value_to_complex(PyValue::none()).has_value());
}

TEST(ValueFromInput, EachVariant) {
  EXPECT_EQ(value_from_input(TypedInput(2.5)).as_float(), 2.5);
  EXPECT_EQ(value_from_input(TypedInput(std::int64_t{-3})).as_int(), -3);
  EXPECT_EQ(value_from_input(TypedInput(std::string("tx"))).as_str(), "tx");
  // The kind is checked along with the value, since a flag that arrived as the integer 1 would
  // print and behave differently.
  PyValue flag = value_from_input(TypedInput(true));
  EXPECT_TRUE(flag.is(Kind::Bool) && flag.as_bool());

  PyValue vector = value_from_input(TypedInput(Vector{1.0, 2.0}));
  ASSERT_TRUE(vector.is(Kind::List));
  EXPECT_EQ(vector.as_list()[1].as_float(), 2.0);

  // Rows may differ in length; each becomes a list of its own, with no padding to a rectangle.
  PyValue matrix = value_from_input(TypedInput(Matrix{{1.0}, {2.0, 3.0}}));
  ASSERT_EQ(matrix.as_list().size(), 2u);
  ASSERT_TRUE(matrix.as_list()[1].is(Kind::List));
  EXPECT_EQ(matrix.as_list()[1].as_list()[1].as_float(), 3.0);

  // An edge without a weight becomes a 2-tuple rather than a 3-tuple ending in None, so the tuple
  // size tells the two forms apart.
  PyValue edges = value_from_input(TypedInput(EdgeList{{"a", "b", std::nullopt}, {"b", "c", 0.5}}));
  ASSERT_EQ(edges.as_list().size(), 2u);
  const PyValue& plain = edges.as_list()[0];
  const PyValue& weighted = edges.as_list()[1];
  ASSERT_TRUE(plain.is(Kind::Tuple) && weighted.is(Kind::Tuple));
  ASSERT_EQ(plain.as_tuple().size(), 2u);
  EXPECT_EQ(plain.as_tuple()[1].as_str(), "b");
  ASSERT_EQ(weighted.as_tuple().size(), 3u);
  EXPECT_EQ(weighted.as_tuple()[2].as_float(), 0.5);
}

// Takes the number as text, so the expected values spell out the form wanted, such as 3.0 rather
// than 3.
json::Value number(const char* text) {
  return json::Value::number(std::string(text));
}

TEST(ValueToOutput, Scalars) {
  struct Case {
    PyValue value;
    json::Value json;
  };
  // 2**20000 has 6021 decimal digits and becomes null instead of an error. NaN and the infinities
  // have no JSON number form and become null too, as does a function. A negative zero is written
  // 0.0, also inside the parts of a complex.
  const Case cases[] = {
      {PyValue::none(), json::Value()},
      {PyValue::from_bool(false), json::Value::boolean(false)},
      {i(-12), number("-12")},
      {big(pow2(64)), number("18446744073709551616")},
      {big(pow2(20000)), json::Value()},  // beyond the digit limit
      {f(2.5), number("2.5")},
      {f(1e16), number("1e+16")},
      {f(-0.0), number("0.0")},
      {f(0.0), number("0.0")},
      {f(3.0), number("3.0")},
      {f(kNan), json::Value()},
      {f(-kInf), json::Value()},
      {frac(1, 3), number("0.3333333333333333")},
      {s("x\"y"), json::Value::string("x\"y")},
      {make_function([](const ValueList&) -> PyResult { return PyValue::none(); }), json::Value()},
      {PyValue::from_complex(1, -0.0), json::Value::object({{"re", number("1.0")}, {"im", number("0.0")}})},
  };
  for (const Case& c : cases) EXPECT_EQ(value_to_output(c.value), c.json) << static_cast<int>(c.value.kind());
}

TEST(ValueToOutput, Containers) {
  EXPECT_EQ(value_to_output(make_tuple({i(1), s("a")})),
            json::Value::array({number("1"), json::Value::string("a")}));
  // One element keeps the expected array independent of the order in which a set is walked.
  EXPECT_EQ(value_to_output(make_set({i(2)})), json::Value::array({number("2")}));
  EXPECT_EQ(value_to_output(make_list({make_list({})})), json::Value::array({json::Value::array()}));
}

TEST(ValueToOutput, DictKeyTexts) {
  // A str key is used as it is, while other keys use their printed form, so the str inside the
  // tuple key keeps its quotes. Seven entries give six members because two keys share the text 2.
  PyValue dict = make_dict({
      {s("2"), i(0)},
      {PyValue::from_bool(true), i(1)},
      {frac(1, 2), i(2)},
      {frac(4, 2), i(3)},
      {make_tuple({i(1), s("a")}), i(4)},
      {PyValue::none(), i(5)},
      {f(0.25), i(6)},
  });
  json::Object expected{{"2", number("3")},  // Fraction 2/1 writes as "2" and replaces the str key's value
                        {"True", number("1")}, {"1/2", number("2")}, {"(1, 'a')", number("4")},
                        {"None", number("5")}, {"0.25", number("6")}};
  EXPECT_EQ(value_to_output(dict), json::Value::object(expected));
}

TEST(ValueToOutput, EqualKeyTextsKeepFirstPositionAndLastValue) {
  PyValue dict = make_dict({{i(1), f(2.5)}, {s("1"), i(3)}});
  EXPECT_EQ(value_to_output(dict), json::Value::object({{"1", number("3")}}));
}

TEST(ValueToOutput, ContainerHoldingItselfBecomesNull) {
  PyValue list = make_list({i(1)});
  // The list now contains itself, so a plain recursive walk would not end. The inner occurrence is
  // written as null and the elements before it are kept.
  list.as_list().push_back(list);
  EXPECT_EQ(value_to_output(list), json::Value::array({number("1"), json::Value()}));

  PyValue dict = make_dict({});
  dict.as_dict().emplace_back(s("self"), dict);
  EXPECT_EQ(value_to_output(dict), json::Value::object({{"self", json::Value()}}));

  // Emptying both removes the handle each container keeps to itself, so the cycle does not hold
  // them alive after the test.
  list.as_list().clear();
  dict.as_dict().clear();
}

}  // namespace convert_test
}  // namespace ob::rt

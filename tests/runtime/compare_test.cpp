#include "runtime/compare.h"

#include <gtest/gtest.h>

#include <limits>

#include "runtime/text_forms.h"
#include "runtime/work_meter.h"

namespace ob::rt {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

PyValue num(std::int64_t i) {
  return PyValue::from_int(i);
}
PyValue flt(double x) {
  return PyValue::from_float(x);
}
PyValue str(const char* s) {
  return make_str(s);
}
PyValue big(const BigInt& z) {
  return PyValue::from_bigint(z);
}
PyValue frac(std::int64_t n, std::int64_t d) {
  return PyValue::from_rational(Rational(BigInt(static_cast<long>(n)), BigInt(static_cast<long>(d))));
}
PyValue list(ValueList items) {
  return make_list(std::move(items));
}
PyValue tuple(ValueList items) {
  return make_tuple(std::move(items));
}
PyValue set(ValueList items) {
  return make_set(std::move(items));
}
BigInt pow2(unsigned long k) {
  return BigInt(1) << k;
}

std::string describe(const PyValue& a, const PyValue& b) {
  return value_repr(a) + " vs " + value_repr(b);
}

TEST(ValueEq, AcrossKinds) {
  struct Case {
    PyValue a, b;
    bool equal;
  };
  const Case cases[] = {
      {num(1), flt(1.0), true},
      {PyValue::from_bool(true), num(1), true},
      {PyValue::from_bool(true), flt(1.0), true},
      {num(1), PyValue::from_complex(1, 0), true},
      {PyValue::from_complex(1, 1), num(1), false},
      {PyValue::from_complex(0.5, 0), frac(1, 2), true},
      {frac(1, 2), flt(0.5), true},
      {frac(1, 3), flt(1.0 / 3.0), false},  // exact comparison
      {list({num(1), num(2)}), tuple({num(1), num(2)}), false},
      {make_dict({{num(1), num(2)}}), make_dict({{num(1), flt(2.0)}}), true},
      {make_dict({{num(1), num(2)}, {num(3), num(4)}}), make_dict({{num(3), num(4)}, {num(1), num(2)}}),
       true},
      {make_dict({{num(1), num(2)}}), make_dict({{num(1), num(2)}, {num(3), num(4)}}), false},
      {set({num(1), num(2)}), set({num(2), num(1)}), true},
      {set({num(1), num(2)}), set({num(1), num(3)}), false},
      {num((std::int64_t{1} << 53) + 1), flt(9007199254740992.0), true},  // the int is rounded first
      {big(pow2(64)), flt(18446744073709551616.0), true},
      {big(pow2(64) + 1), flt(18446744073709551616.0), false},  // a big int compares exactly
      {big(pow2(64)), PyValue::from_rational(Rational(pow2(64), 1)), true},
      {big(pow2(64)), flt(kInf), false},
      {big(pow2(1024)), PyValue::from_complex(1, 0), false},  // the big int does not convert
      {frac(1, 2), str("0.5"), false},
      {flt(kNan), flt(kNan), false},
      {str("abc"), str("abc"), true},
      {str("abc"), str("abd"), false},
      {str("1"), num(1), false},
      {PyValue::none(), PyValue::none(), true},
      {PyValue::none(), PyValue::from_bool(false), false},
      {list({num(1), list({num(2)})}), list({num(1), list({flt(2.0)})}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_eq(c.a, c.b), c.equal) << describe(c.a, c.b);
    EXPECT_EQ(value_eq(c.b, c.a), c.equal) << describe(c.b, c.a);
  }
}

TEST(ValueEq, NoIdentityShortcut) {
  PyValue with_nan = list({flt(kNan)});
  EXPECT_FALSE(value_eq(with_nan, with_nan));
  PyValue function = make_function([](const ValueList&) -> PyResult { return PyValue::none(); });
  EXPECT_FALSE(value_eq(function, function));
}

TEST(ValueEq, ContainerHoldingItselfIsAnsweredWithoutRecursingForever) {
  PyValue a = list({num(1)});
  a.as_list().push_back(a);
  PyValue b = list({num(1)});
  b.as_list().push_back(b);
  EXPECT_FALSE(value_eq(a, a));
  EXPECT_FALSE(value_eq(a, b));

  PyValue dict = make_dict({});
  dict.as_dict().emplace_back(num(1), dict);
  EXPECT_FALSE(value_eq(dict, dict));

  // A value seen twice without holding itself is no cycle.
  PyValue shared = list({num(1)});
  EXPECT_TRUE(value_eq(list({shared, shared}), list({shared, shared})));

  a.as_list().clear();
  b.as_list().clear();
  dict.as_dict().clear();
}

TEST(ValueIs, Identity) {
  PyValue some_list = list({num(1)});
  PyValue some_str = str("x");
  PyValue some_tuple = tuple({});
  struct Case {
    PyValue a, b;
    bool identical;
  };
  const Case cases[] = {
      {num(256), num(256), true},
      {num(-5), num(-5), true},
      {num(257), num(257), false},
      {num(-6), num(-6), false},
      {PyValue::from_bool(true), PyValue::from_bool(true), true},
      {PyValue::from_bool(true), num(1), false},
      {PyValue::none(), PyValue::none(), true},
      {flt(1.0), flt(1.0), false},
      {some_list, PyValue(some_list), true},
      {list({}), list({}), false},
      {some_str, PyValue(some_str), true},
      {str("x"), str("x"), false},
      {some_tuple, PyValue(some_tuple), true},
      {big(pow2(70)), big(pow2(70)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(value_is(c.a, c.b), c.identical) << describe(c.a, c.b);
  PyValue fraction = frac(1, 2);
  EXPECT_FALSE(value_is(fraction, fraction));
}

// Expected outcome of an ordering: a bool, or the failure.
struct Outcome {
  std::optional<bool> result;
  std::optional<PyError> error;
  Outcome(bool b) : result(b) {}
  Outcome(PyError e) : error(std::move(e)) {}
};

void expect_outcome(const Result<bool>& got, const Outcome& expected, const std::string& what) {
  if (expected.error) {
    ASSERT_FALSE(got.ok()) << what;
    EXPECT_EQ(got.error(), *expected.error) << what;
  } else {
    ASSERT_TRUE(got.ok()) << what << ": " << got.error().debug_text();
    EXPECT_EQ(got.value(), *expected.result) << what;
  }
}

const PyError kNotSupported = PyError::type("'<' not supported");
const PyError kNanOrder = PyError::unsupported("nan");

TEST(ValueLt, Table) {
  struct Case {
    PyValue a, b;
    Outcome less;
  };
  const Case cases[] = {
      {num(1), flt(kNan), false},
      {flt(kNan), num(1), false},
      {big(pow2(70)), flt(kNan), kNanOrder},
      {frac(1, 2), flt(kNan), kNanOrder},
      {str("abc"), str("abd"), true},
      {str("ab"), str("abc"), true},
      {str("z"), str("\xc3\xa9"), true},  // code-point order
      {list({num(1), num(2)}), list({num(1), num(3)}), true},
      {tuple({num(1), num(2)}), tuple({num(1), num(2), num(3)}), true},
      {list({num(2)}), list({num(1), num(5)}), false},
      {list({}), list({}), false},
      {tuple({num(1), str("a")}), tuple({num(1), num(2)}), kNotSupported},
      {list({num(1)}), tuple({num(1)}), kNotSupported},
      {PyValue::none(), PyValue::none(), kNotSupported},
      {num(1), str("a"), kNotSupported},
      {PyValue::from_complex(1, 0), num(2), kNotSupported},
      {set({num(1)}), set({num(1), num(2)}), true},
      {set({num(1), num(2)}), set({num(1), num(2)}), false},
      {set({num(1)}), list({num(1)}), unsupported_operand("<")},
      {list({num(1)}), set({num(1)}), unsupported_operand("<")},
      {big(pow2(64)), flt(kInf), true},
      {flt(-kInf), big(pow2(64)), true},
      {big(pow2(64)), flt(18446744073709551616.0), false},
      {flt(1.0 / 3.0), frac(1, 3), true},
      {str("a"), big(pow2(70)), unsupported_operand("<")},
      {frac(1, 2), str("a"), unsupported_operand("<")},
      {PyValue::from_bool(true), num(2), true},
      {num(-3), flt(-2.5), true},
      {list({num(1), flt(kNan)}), list({num(1), flt(kNan)}), kNanOrder},
  };
  for (const Case& c : cases) expect_outcome(value_lt(c.a, c.b), c.less, describe(c.a, c.b));
}

TEST(ValueLe, Table) {
  struct Case {
    PyValue a, b;
    Outcome less_or_equal;
  };
  const Case cases[] = {
      {set({num(1), num(2)}), set({num(1), num(2)}), true},
      {set({num(1), num(3)}), set({num(1), num(2)}), false},
      {list({num(1)}), set({num(1)}), unsupported_operand("<=")},
      {num(1), flt(1.0), true},
      {flt(kNan), flt(kNan), false},
      {big(pow2(64)), flt(18446744073709551616.0), true},
      {list({}), list({}), true},
      {str("b"), str("a"), false},
      {PyValue::none(), num(1), kNotSupported},
      {big(pow2(70)), flt(kNan), kNanOrder},
  };
  for (const Case& c : cases) expect_outcome(value_le(c.a, c.b), c.less_or_equal, describe(c.a, c.b));
}

TEST(ValueLt, CountsOneWorkStep) {
  const std::uint64_t before = work_meter().steps;
  ASSERT_TRUE(value_lt(list({num(1), num(2)}), list({num(1), num(3)})).ok());
  ASSERT_TRUE(value_le(set({num(1)}), set({num(1)})).ok());
  EXPECT_EQ(work_meter().steps, before + 2);
}

TEST(NumericCmp, InfinitiesAndNan) {
  struct Case {
    PyValue a, b;
    std::optional<Ordering> order;
  };
  const Case cases[] = {
      {big(pow2(64)), flt(kInf), Ordering::Less}, {frac(-1, 2), flt(-kInf), Ordering::Greater},
      {flt(kInf), frac(1, 2), Ordering::Greater}, {flt(-kInf), big(pow2(64)), Ordering::Less},
      {frac(1, 2), flt(0.5), Ordering::Equal},    {big(-pow2(64)), num(0), Ordering::Less},
      {frac(1, 2), flt(kNan), std::nullopt},
  };
  for (const Case& c : cases) {
    auto order = numeric_cmp(c.a, c.b);
    ASSERT_TRUE(order.ok()) << describe(c.a, c.b);
    EXPECT_EQ(order.value(), c.order) << describe(c.a, c.b);
  }
  EXPECT_EQ(numeric_cmp(big(pow2(64)), str("x")).error(), unsupported_operand("<"));
}

TEST(ValueCmpOrder, ContainerHoldingItselfFailsInsteadOfRecursingForever) {
  PyValue a = list({});
  a.as_list().push_back(a);
  PyValue b = list({});
  b.as_list().push_back(b);
  const PyError too_deep = PyError::value("maximum recursion depth exceeded in comparison");
  EXPECT_EQ(value_cmp_order(a, a).error(), too_deep);
  EXPECT_EQ(value_cmp_order(a, b).error(), too_deep);
  a.as_list().clear();
  b.as_list().clear();
}

TEST(ValueCmpOrder, MixedNumbers) {
  EXPECT_EQ(value_cmp_order(num(2), flt(1.5)).value(), Ordering::Greater);
  EXPECT_EQ(value_cmp_order(frac(3, 2), flt(1.5)).value(), Ordering::Equal);
  EXPECT_EQ(value_cmp_order(flt(kNan), num(1)).error(), kNanOrder);
  EXPECT_EQ(value_cmp_order(str("a"), flt(1.0)).error(), kNotSupported);
}

}  // namespace
}  // namespace ob::rt

#include "runtime/compare.h"

#include <gtest/gtest.h>

#include <limits>

#include "runtime/text_forms.h"
#include "runtime/work_meter.h"
#include "value_builders.h"

namespace ob::rt {
namespace {

using namespace testing;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

PyValue big(const BigInt& z) {
  return PyValue::from_bigint(z);
}
PyValue frac(std::int64_t n, std::int64_t d) {
  return PyValue::from_rational(Rational(BigInt(static_cast<long>(n)), BigInt(static_cast<long>(d))));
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
      {I(1), F(1.0), true},
      {PyValue::from_bool(true), I(1), true},
      {PyValue::from_bool(true), F(1.0), true},
      {I(1), PyValue::from_complex(1, 0), true},
      {PyValue::from_complex(1, 1), I(1), false},
      {PyValue::from_complex(0.5, 0), frac(1, 2), true},
      {frac(1, 2), F(0.5), true},
      {frac(1, 3), F(1.0 / 3.0), false},  // exact comparison
      {L({I(1), I(2)}), T({I(1), I(2)}), false},
      {make_dict({{I(1), I(2)}}), make_dict({{I(1), F(2.0)}}), true},
      {make_dict({{I(1), I(2)}, {I(3), I(4)}}), make_dict({{I(3), I(4)}, {I(1), I(2)}}), true},
      {make_dict({{I(1), I(2)}}), make_dict({{I(1), I(2)}, {I(3), I(4)}}), false},
      {Set({I(1), I(2)}), Set({I(2), I(1)}), true},
      {Set({I(1), I(2)}), Set({I(1), I(3)}), false},
      {I((std::int64_t{1} << 53) + 1), F(9007199254740992.0), true},  // the int is rounded first
      {big(pow2(64)), F(18446744073709551616.0), true},
      {big(pow2(64) + 1), F(18446744073709551616.0), false},  // a big int compares exactly
      {big(pow2(64)), PyValue::from_rational(Rational(pow2(64), 1)), true},
      {big(pow2(64)), F(kInf), false},
      {big(pow2(1024)), PyValue::from_complex(1, 0), false},  // the big int does not convert
      {frac(1, 2), S("0.5"), false},
      {F(kNan), F(kNan), false},
      {S("abc"), S("abc"), true},
      {S("abc"), S("abd"), false},
      {S("1"), I(1), false},
      {PyValue::none(), PyValue::none(), true},
      {PyValue::none(), PyValue::from_bool(false), false},
      {L({I(1), L({I(2)})}), L({I(1), L({F(2.0)})}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_eq(c.a, c.b), c.equal) << describe(c.a, c.b);
    EXPECT_EQ(value_eq(c.b, c.a), c.equal) << describe(c.b, c.a);
  }
}

TEST(ValueEq, NoIdentityShortcut) {
  PyValue with_nan = L({F(kNan)});
  EXPECT_FALSE(value_eq(with_nan, with_nan));
  PyValue function = make_function([](const ValueList&) -> PyResult { return PyValue::none(); });
  EXPECT_FALSE(value_eq(function, function));
}

TEST(ValueEq, ContainerHoldingItselfIsAnsweredWithoutRecursingForever) {
  PyValue a = L({I(1)});
  a.as_list().push_back(a);
  PyValue b = L({I(1)});
  b.as_list().push_back(b);
  EXPECT_FALSE(value_eq(a, a));
  EXPECT_FALSE(value_eq(a, b));

  PyValue dict = make_dict({});
  dict.as_dict().emplace_back(I(1), dict);
  EXPECT_FALSE(value_eq(dict, dict));

  // A value seen twice without holding itself is no cycle.
  PyValue shared = L({I(1)});
  EXPECT_TRUE(value_eq(L({shared, shared}), L({shared, shared})));

  a.as_list().clear();
  b.as_list().clear();
  dict.as_dict().clear();
}

TEST(ValueIs, Identity) {
  PyValue some_list = L({I(1)});
  PyValue some_str = S("x");
  PyValue some_tuple = T({});
  struct Case {
    PyValue a, b;
    bool identical;
  };
  const Case cases[] = {
      {I(256), I(256), true},
      {I(-5), I(-5), true},
      {I(257), I(257), false},
      {I(-6), I(-6), false},
      {PyValue::from_bool(true), PyValue::from_bool(true), true},
      {PyValue::from_bool(true), I(1), false},
      {PyValue::none(), PyValue::none(), true},
      {F(1.0), F(1.0), false},
      {some_list, PyValue(some_list), true},
      {L({}), L({}), false},
      {some_str, PyValue(some_str), true},
      {S("x"), S("x"), false},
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
      {I(1), F(kNan), false},
      {F(kNan), I(1), false},
      {big(pow2(70)), F(kNan), kNanOrder},
      {frac(1, 2), F(kNan), kNanOrder},
      {S("abc"), S("abd"), true},
      {S("ab"), S("abc"), true},
      {S("z"), S("\xc3\xa9"), true},  // code-point order
      {L({I(1), I(2)}), L({I(1), I(3)}), true},
      {T({I(1), I(2)}), T({I(1), I(2), I(3)}), true},
      {L({I(2)}), L({I(1), I(5)}), false},
      {L({}), L({}), false},
      {T({I(1), S("a")}), T({I(1), I(2)}), kNotSupported},
      {L({I(1)}), T({I(1)}), kNotSupported},
      {PyValue::none(), PyValue::none(), kNotSupported},
      {I(1), S("a"), kNotSupported},
      {PyValue::from_complex(1, 0), I(2), kNotSupported},
      {Set({I(1)}), Set({I(1), I(2)}), true},
      {Set({I(1), I(2)}), Set({I(1), I(2)}), false},
      {Set({I(1)}), L({I(1)}), unsupported_operand("<")},
      {L({I(1)}), Set({I(1)}), unsupported_operand("<")},
      {big(pow2(64)), F(kInf), true},
      {F(-kInf), big(pow2(64)), true},
      {big(pow2(64)), F(18446744073709551616.0), false},
      {F(1.0 / 3.0), frac(1, 3), true},
      {S("a"), big(pow2(70)), unsupported_operand("<")},
      {frac(1, 2), S("a"), unsupported_operand("<")},
      {PyValue::from_bool(true), I(2), true},
      {I(-3), F(-2.5), true},
      {L({I(1), F(kNan)}), L({I(1), F(kNan)}), kNanOrder},
  };
  for (const Case& c : cases) expect_outcome(value_lt(c.a, c.b), c.less, describe(c.a, c.b));
}

TEST(ValueLe, Table) {
  struct Case {
    PyValue a, b;
    Outcome less_or_equal;
  };
  const Case cases[] = {
      {Set({I(1), I(2)}), Set({I(1), I(2)}), true},
      {Set({I(1), I(3)}), Set({I(1), I(2)}), false},
      {L({I(1)}), Set({I(1)}), unsupported_operand("<=")},
      {I(1), F(1.0), true},
      {F(kNan), F(kNan), false},
      {big(pow2(64)), F(18446744073709551616.0), true},
      {L({}), L({}), true},
      {S("b"), S("a"), false},
      {PyValue::none(), I(1), kNotSupported},
      {big(pow2(70)), F(kNan), kNanOrder},
  };
  for (const Case& c : cases) expect_outcome(value_le(c.a, c.b), c.less_or_equal, describe(c.a, c.b));
}

TEST(ValueLt, CountsOneWorkStep) {
  const std::uint64_t before = work_meter().steps;
  ASSERT_TRUE(value_lt(L({I(1), I(2)}), L({I(1), I(3)})).ok());
  ASSERT_TRUE(value_le(Set({I(1)}), Set({I(1)})).ok());
  EXPECT_EQ(work_meter().steps, before + 2);
}

TEST(NumericCmp, InfinitiesAndNan) {
  struct Case {
    PyValue a, b;
    std::optional<Ordering> order;
  };
  const Case cases[] = {
      {big(pow2(64)), F(kInf), Ordering::Less}, {frac(-1, 2), F(-kInf), Ordering::Greater},
      {F(kInf), frac(1, 2), Ordering::Greater}, {F(-kInf), big(pow2(64)), Ordering::Less},
      {frac(1, 2), F(0.5), Ordering::Equal},    {big(-pow2(64)), I(0), Ordering::Less},
      {frac(1, 2), F(kNan), std::nullopt},
  };
  for (const Case& c : cases) {
    auto order = numeric_cmp(c.a, c.b);
    ASSERT_TRUE(order.ok()) << describe(c.a, c.b);
    EXPECT_EQ(order.value(), c.order) << describe(c.a, c.b);
  }
  EXPECT_EQ(numeric_cmp(big(pow2(64)), S("x")).error(), unsupported_operand("<"));
}

TEST(ValueCmpOrder, ContainerHoldingItselfFailsInsteadOfRecursingForever) {
  PyValue a = L({});
  a.as_list().push_back(a);
  PyValue b = L({});
  b.as_list().push_back(b);
  const PyError too_deep = PyError::value("maximum recursion depth exceeded in comparison");
  EXPECT_EQ(value_cmp_order(a, a).error(), too_deep);
  EXPECT_EQ(value_cmp_order(a, b).error(), too_deep);
  a.as_list().clear();
  b.as_list().clear();
}

TEST(ValueCmpOrder, MixedNumbers) {
  EXPECT_EQ(value_cmp_order(I(2), F(1.5)).value(), Ordering::Greater);
  EXPECT_EQ(value_cmp_order(frac(3, 2), F(1.5)).value(), Ordering::Equal);
  EXPECT_EQ(value_cmp_order(F(kNan), I(1)).error(), kNanOrder);
  EXPECT_EQ(value_cmp_order(S("a"), F(1.0)).error(), kNotSupported);
}

}  // namespace
}  // namespace ob::rt

/*
 * Checks equality, identity and ordering of values against tables of operand pairs, plus cases a
 * table can't hold. Equality and identity answer with a bool, while ordering can also fail, so its
 * rows carry an Outcome that expect_outcome compares with the Result. Nan, mixed number kinds and
 * containers that hold themselves get the closest attention, since the functions treat them
 * differently.
 */
#include "runtime/compare.h"

#include <gtest/gtest.h>

#include <limits>

#include "runtime/text_forms.h"
#include "runtime/work_meter.h"
#include "test_values.h"

namespace ob::rt {
namespace compare_test {

using namespace test_values;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string describe(const PyValue& a, const PyValue& b) {
  return value_repr(a) + " vs " + value_repr(b);
}

TEST(ValueEq, AcrossKinds) {
  struct Case {
    PyValue a, b;
    bool equal;
  };
  // An int is rounded to a double before meeting a float, so 2**53 + 1 equals 9007199254740992.0.
  // A big int or a Fraction is compared exactly, so 2**64 + 1 differs from 2.0**64 and 1/3 from
  // its nearest double. Order doesn't matter for dicts and sets, and a list is not equal to a
  // tuple with the same items.
  const Case cases[] = {
      {i(1), f(1.0), true},
      {PyValue::from_bool(true), i(1), true},
      {PyValue::from_bool(true), f(1.0), true},
      {i(1), PyValue::from_complex(1, 0), true},
      {PyValue::from_complex(1, 1), i(1), false},
      {PyValue::from_complex(0.5, 0), frac(1, 2), true},
      {frac(1, 2), f(0.5), true},
      {frac(1, 3), f(1.0 / 3.0), false},  // exact comparison
      {L({i(1), i(2)}), T({i(1), i(2)}), false},
      {make_dict({{i(1), i(2)}}), make_dict({{i(1), f(2.0)}}), true},
      {make_dict({{i(1), i(2)}, {i(3), i(4)}}), make_dict({{i(3), i(4)}, {i(1), i(2)}}), true},
      {make_dict({{i(1), i(2)}}), make_dict({{i(1), i(2)}, {i(3), i(4)}}), false},
      {Set({i(1), i(2)}), Set({i(2), i(1)}), true},
      {Set({i(1), i(2)}), Set({i(1), i(3)}), false},
      {i((std::int64_t{1} << 53) + 1), f(9007199254740992.0), true},  // the int is rounded first
      {big(pow2(64)), f(18446744073709551616.0), true},
      {big(pow2(64) + 1), f(18446744073709551616.0), false},  // a big int compares exactly
      {big(pow2(64)), PyValue::from_rational(Rational(pow2(64), 1)), true},
      {big(pow2(64)), f(kInf), false},
      {big(pow2(1024)), PyValue::from_complex(1, 0), false},  // the big int does not convert
      {frac(1, 2), s("0.5"), false},
      {f(kNan), f(kNan), false},
      {s("abc"), s("abc"), true},
      {s("abc"), s("abd"), false},
      {s("1"), i(1), false},
      {PyValue::none(), PyValue::none(), true},
      {PyValue::none(), PyValue::from_bool(false), false},
      {L({i(1), L({i(2)})}), L({i(1), L({f(2.0)})}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_eq(c.a, c.b), c.equal) << describe(c.a, c.b);
    // Each row runs both ways round, as equality must not depend on the order of operands.
    EXPECT_EQ(value_eq(c.b, c.a), c.equal) << describe(c.b, c.a);
  }
}

TEST(ValueEq, NoIdentityShortcut) {
  PyValue with_nan = L({f(kNan)});
  // The items are compared even when both sides are one list, and a nan is unequal to itself.
  // Python's own lists would take the identical item as equal.
  EXPECT_FALSE(value_eq(with_nan, with_nan));
  PyValue function = make_function([](const ValueList&) -> PyResult { return PyValue::none(); });
  EXPECT_FALSE(value_eq(function, function));
}

TEST(ValueEq, ContainerHoldingItselfIsAnsweredWithoutRecursingForever) {
  PyValue a = L({i(1)});
  // The pushed copy refers to the same list, so the list now contains itself and a plain walk over
  // the items would not end.
  a.as_list().push_back(a);
  PyValue b = L({i(1)});
  b.as_list().push_back(b);
  EXPECT_FALSE(value_eq(a, a));
  EXPECT_FALSE(value_eq(a, b));

  PyValue dict = make_dict({});
  dict.as_dict().emplace_back(i(1), dict);
  EXPECT_FALSE(value_eq(dict, dict));

  // A value seen twice without holding itself is no cycle.
  PyValue shared = L({i(1)});
  // A guard that merely remembered each list it had met would wrongly see a cycle here.
  EXPECT_TRUE(value_eq(L({shared, shared}), L({shared, shared})));

  // Emptying the containers removes their references to themselves before the values go out of
  // scope.
  a.as_list().clear();
  b.as_list().clear();
  dict.as_dict().clear();
}

TEST(ValueIs, Identity) {
  PyValue some_list = L({i(1)});
  PyValue some_str = s("x");
  PyValue some_tuple = T({});
  struct Case {
    PyValue a, b;
    bool identical;
  };
  // Ints from -5 to 256 are identical whenever equal, as with the small ints CPython keeps; 257
  // and -6 are not. A list, str or tuple is identical to a copy of the same value, but not to one
  // built separately with equal contents.
  const Case cases[] = {
      {i(256), i(256), true},
      {i(-5), i(-5), true},
      {i(257), i(257), false},
      {i(-6), i(-6), false},
      {PyValue::from_bool(true), PyValue::from_bool(true), true},
      {PyValue::from_bool(true), i(1), false},
      {PyValue::none(), PyValue::none(), true},
      {f(1.0), f(1.0), false},
      {some_list, PyValue(some_list), true},
      {L({}), L({}), false},
      {some_str, PyValue(some_str), true},
      {s("x"), s("x"), false},
      {some_tuple, PyValue(some_tuple), true},
      {big(pow2(70)), big(pow2(70)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(value_is(c.a, c.b), c.identical) << describe(c.a, c.b);
  PyValue fraction = frac(1, 2);
  // A Fraction is not identical even to itself.
  EXPECT_FALSE(value_is(fraction, fraction));
}

// Expected outcome of an ordering: a bool, or the failure.
struct Outcome {
  // Each constructor fills one of the two, and both convert implicitly, so a row can end with a
  // bool or a PyError.
  std::optional<bool> result;
  std::optional<PyError> error;
  Outcome(bool b) : result(b) {}
  Outcome(PyError e) : error(std::move(e)) {}
};

// The ASSERT lines leave this helper before a missing value or error is read; the caller's loop
// still goes on to the next row.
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
  // An int against a float nan is plainly false, but a big int, a Fraction or an item inside a
  // list against nan is an error. Sequences are decided by the first differing item, so [2] is not
  // less than [1, 5], and a prefix comes before the longer one. For sets less means proper subset.
  // Which of the two error texts applies depends on the kinds: a str fails one way with an int and
  // another with a big int.
  const Case cases[] = {
      {i(1), f(kNan), false},
      {f(kNan), i(1), false},
      {big(pow2(70)), f(kNan), kNanOrder},
      {frac(1, 2), f(kNan), kNanOrder},
      {s("abc"), s("abd"), true},
      {s("ab"), s("abc"), true},
      {s("z"), s("\xc3\xa9"), true},  // code-point order
      {L({i(1), i(2)}), L({i(1), i(3)}), true},
      {T({i(1), i(2)}), T({i(1), i(2), i(3)}), true},
      {L({i(2)}), L({i(1), i(5)}), false},
      {L({}), L({}), false},
      {T({i(1), s("a")}), T({i(1), i(2)}), kNotSupported},
      {L({i(1)}), T({i(1)}), kNotSupported},
      {PyValue::none(), PyValue::none(), kNotSupported},
      {i(1), s("a"), kNotSupported},
      {PyValue::from_complex(1, 0), i(2), kNotSupported},
      {Set({i(1)}), Set({i(1), i(2)}), true},
      {Set({i(1), i(2)}), Set({i(1), i(2)}), false},
      {Set({i(1)}), L({i(1)}), unsupported_operand("<")},
      {L({i(1)}), Set({i(1)}), unsupported_operand("<")},
      {big(pow2(64)), f(kInf), true},
      {f(-kInf), big(pow2(64)), true},
      {big(pow2(64)), f(18446744073709551616.0), false},
      {f(1.0 / 3.0), frac(1, 3), true},
      {s("a"), big(pow2(70)), unsupported_operand("<")},
      {frac(1, 2), s("a"), unsupported_operand("<")},
      {PyValue::from_bool(true), i(2), true},
      {i(-3), f(-2.5), true},
      {L({i(1), f(kNan)}), L({i(1), f(kNan)}), kNanOrder},
  };
  for (const Case& c : cases) expect_outcome(value_lt(c.a, c.b), c.less, describe(c.a, c.b));
}

TEST(ValueLe, Table) {
  struct Case {
    PyValue a, b;
    Outcome less_or_equal;
  };
  // For sets this means subset, so {1, 3} and {1, 2} are not ordered and give false. The set and
  // list error names the operator <=, while the one for None still says '<'.
  const Case cases[] = {
      {Set({i(1), i(2)}), Set({i(1), i(2)}), true},
      {Set({i(1), i(3)}), Set({i(1), i(2)}), false},
      {L({i(1)}), Set({i(1)}), unsupported_operand("<=")},
      {i(1), f(1.0), true},
      {f(kNan), f(kNan), false},
      {big(pow2(64)), f(18446744073709551616.0), true},
      {L({}), L({}), true},
      {s("b"), s("a"), false},
      {PyValue::none(), i(1), kNotSupported},
      {big(pow2(70)), f(kNan), kNanOrder},
  };
  for (const Case& c : cases) expect_outcome(value_le(c.a, c.b), c.less_or_equal, describe(c.a, c.b));
}

TEST(ValueLt, CountsOneWorkStep) {
  // The meter is read as a difference because it may already have counted. Each call adds one
  // step, with none for the items compared inside.
  const std::uint64_t before = work_meter().steps;
  ASSERT_TRUE(value_lt(L({i(1), i(2)}), L({i(1), i(3)})).ok());
  ASSERT_TRUE(value_le(Set({i(1)}), Set({i(1)})).ok());
  EXPECT_EQ(work_meter().steps, before + 2);
}

TEST(NumericCmp, InfinitiesAndNan) {
  struct Case {
    PyValue a, b;
    // Empty stands for a nan operand: the call succeeds but there is no order, unlike the str
    // below, which is an error.
    std::optional<Ordering> order;
  };
  const Case cases[] = {
      {big(pow2(64)), f(kInf), Ordering::Less}, {frac(-1, 2), f(-kInf), Ordering::Greater},
      {f(kInf), frac(1, 2), Ordering::Greater}, {f(-kInf), big(pow2(64)), Ordering::Less},
      {frac(1, 2), f(0.5), Ordering::Equal},    {big(-pow2(64)), i(0), Ordering::Less},
      {frac(1, 2), f(kNan), std::nullopt},
  };
  for (const Case& c : cases) {
    auto order = numeric_cmp(c.a, c.b);
    ASSERT_TRUE(order.ok()) << describe(c.a, c.b);
    EXPECT_EQ(order.value(), c.order) << describe(c.a, c.b);
  }
  EXPECT_EQ(numeric_cmp(big(pow2(64)), s("x")).error(), unsupported_operand("<"));
}

TEST(ValueCmpOrder, ContainerHoldingItselfFailsInsteadOfRecursingForever) {
  PyValue a = L({});
  a.as_list().push_back(a);
  PyValue b = L({});
  b.as_list().push_back(b);
  const PyError too_deep = PyError::value("maximum recursion depth exceeded in comparison");
  // Each level compares the same lists again, so the depth limit ends it with an error, where
  // value_eq answers false.
  EXPECT_EQ(value_cmp_order(a, a).error(), too_deep);
  EXPECT_EQ(value_cmp_order(a, b).error(), too_deep);
  a.as_list().clear();
  b.as_list().clear();
}

TEST(ValueCmpOrder, MixedNumbers) {
  EXPECT_EQ(value_cmp_order(i(2), f(1.5)).value(), Ordering::Greater);
  EXPECT_EQ(value_cmp_order(frac(3, 2), f(1.5)).value(), Ordering::Equal);
  // value_lt gives false for this pair, but a three-way order has no such answer to give.
  EXPECT_EQ(value_cmp_order(f(kNan), i(1)).error(), kNanOrder);
  EXPECT_EQ(value_cmp_order(s("a"), f(1.0)).error(), kNotSupported);
}

}  // namespace compare_test
}  // namespace ob::rt

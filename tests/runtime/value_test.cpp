/*
 * Checks the basic behaviour of runtime values: truth, reading as a machine float, the border
 * between small and big integers, sharing of payloads, and iteration. Truth and float reading use
 * tables over the kinds. The sharing and iteration tests change a list through one handle and
 * watch the effect through another or through a running iterator.
 */
#include "runtime/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ob::rt {
namespace {

TEST(ValueTruth, ByKind) {
  struct Case {
    PyValue value;
    bool truthy;
  };
  // NaN is true because it is not equal to zero, also as one part of a complex number. Containers
  // go by size alone, so a list holding None is true.
  const Case cases[] = {
      {PyValue::none(), false},
      {PyValue::from_bool(true), true},
      {PyValue::from_int(0), false},
      {PyValue::from_float(0.0), false},
      {PyValue::from_float(-0.0), false},
      {PyValue::from_float(std::nan("")), true},
      {PyValue::from_complex(0.0, -0.0), false},
      {PyValue::from_complex(std::nan(""), 0.0), true},
      {PyValue::from_rational(Rational(0, 1)), false},
      {PyValue::from_bigint(BigInt(1) << 64), true},
      {make_str(""), false},
      {make_list({}), false},
      {make_tuple({}), false},
      {make_dict({}), false},
      {make_set({}), false},
      {make_list({PyValue::none()}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(value_truthy(c.value), c.truthy) << static_cast<int>(c.value.kind());
}

TEST(ValueFloat, ReadsOnlyKindsWithAMachineFloat) {
  struct Case {
    PyValue value;
    double expected;  // NaN: no float to give
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The kind decides, not the number: 2**64 would fit a double exactly, yet a big integer gives
  // NaN. INT64_MAX has no exact double and rounds up to 2**63.
  const Case cases[] = {
      {PyValue::from_float(-2.5), -2.5},
      {PyValue::from_int(3), 3.0},
      {PyValue::from_int(std::numeric_limits<std::int64_t>::max()), 9223372036854775808.0},
      {PyValue::from_bool(true), 1.0},
      {PyValue::from_bigint(BigInt(1) << 64), nan},
      {PyValue::from_rational(Rational(1, 2)), nan},
      {make_str("1.5"), nan},
      {PyValue::none(), nan},
  };
  for (const Case& c : cases) {
    const double got = c.value.as_float();
    // NaN equals nothing, itself included, so these rows need their own check.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << static_cast<int>(c.value.kind());
    } else {
      EXPECT_EQ(got, c.expected) << static_cast<int>(c.value.kind());
    }
  }
}

TEST(ValueIntegers, SmallestInt64IsAnInt) {
  // from_bigint returns a plain Int whenever the number fits 64 bits; one below the smallest stays
  // a BigInt.
  BigInt smallest(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(PyValue::from_bigint(smallest).kind(), Kind::Int);
  EXPECT_EQ(PyValue::from_bigint(smallest - 1).kind(), Kind::BigInt);
}

TEST(ValueSharing, CopiesShareMutableItems) {
  PyValue list = make_list({PyValue::from_int(1)});
  PyValue alias = list;
  alias.as_list().push_back(PyValue::from_int(2));
  EXPECT_EQ(list.as_list().size(), 2u);
  { PyValue released = list; }
  // Dropping one copy gives up only that copy's share, so the payload must survive for the others.
  EXPECT_EQ(alias.as_list().size(), 2u);
}

TEST(ValueIteration, LiveListSeesAppendedItems) {
  PyValue list = make_list({PyValue::from_int(1), PyValue::from_int(2)});
  auto iter = value_iter(list);
  ASSERT_TRUE(iter.ok());
  int visited = 0;
  while (auto item = iter.value().next()) {
    // 1, 2 and 3 append 3, 4 and 5, while 4 and 5 append nothing, so the walk ends. Appending can
    // move the list's storage, so the iterator must not keep a pointer into it.
    if (item->as_int() < 4) list.as_list().push_back(PyValue::from_int(item->as_int() + 2));
    ++visited;
  }
  EXPECT_EQ(visited, 5);  // 1 2 3 4 5: items appended while walking are visited
}

TEST(ValueIteration, StrSnapshotAndRefusal) {
  // The str is a temporary that ends with this statement, so the iterator must keep the text alive
  // itself. It yields characters, so both bytes of é come as one item.
  auto iter = value_iter(make_str("a\xc3\xa9"));
  ASSERT_TRUE(iter.ok());
  auto first = iter.value().next();
  auto second = iter.value().next();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->as_str(), "\xc3\xa9");
  EXPECT_FALSE(iter.value().next());

  auto refused = value_iter(PyValue::from_int(5));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), PyError::type("object is not iterable"));
}

}  // namespace
}  // namespace ob::rt

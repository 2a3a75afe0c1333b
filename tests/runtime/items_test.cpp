#include "runtime/items.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/text_forms.h"
#include "value_builders.h"

namespace ob::rt {
namespace {

using namespace testing;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

PyValue big(unsigned power_of_two) {
  return PyValue::from_bigint(BigInt(1) << power_of_two);
}
PyValue range_list(std::int64_t n) {
  ValueList items;
  for (std::int64_t k = 0; k < n; ++k) items.push_back(I(k));
  return L(std::move(items));
}

// A result as one text: the value's repr, or the error's debug text.
std::string outcome(const PyResult& r) {
  return r.ok() ? value_repr(r.value()) : r.error().debug_text();
}
std::string outcome(const Result<bool>& r) {
  return r.ok() ? (r.value() ? "True" : "False") : r.error().debug_text();
}
std::string outcome(const Status& r) {
  return r.ok() ? "ok" : r.error().debug_text();
}

TEST(ItemsGetItem, ByContainerAndKey) {
  struct Case {
    PyValue container, key;
    std::string expected;
  };
  const Case cases[] = {
      {S("abc"), I(-1), "'c'"},
      {S("abc"), I(3), "Index"},
      {S("abc"), I(-4), "Index"},
      {S("h\xc3\xa9llo"), I(1), "'\xc3\xa9'"},
      {S("h\xc3\xa9llo"), I(-4), "'\xc3\xa9'"},
      {S("h\xc3\xa9llo"), I(4), "'o'"},
      {S("abc"), big(70), "Unsupported(\"an integer beyond 64 bits\")"},
      {L({I(1), I(2), I(3)}), PyValue::from_bool(true), "2"},
      {L({I(1), I(2)}), F(1.0), "Type(\"an integer is required\")"},
      {L({}), F(0.0), "Type(\"an integer is required\")"},  // the kind is tested before the range
      {L({I(1)}), big(70), "Unsupported(\"an integer beyond 64 bits\")"},
      {L({I(1)}), I(kMin), "Index"},
      {L({I(1)}), I(kMax), "Index"},
      {T({I(1), I(2)}), I(-2), "1"},
      {I(5), I(0), "Type(\"object is not subscriptable\")"},
      {make_set({I(1)}), I(0), "Type(\"object is not subscriptable\")"},
      {PyValue::none(), I(0), "Type(\"object is not subscriptable\")"},
      {make_dict({{S("a"), I(1)}}), S("b"), "Key(\"'b'\")"},
      {make_dict({{S("a"), I(1)}}), S("a"), "1"},
      {make_dict({{I(1), S("x")}}), F(1.0), "'x'"},
      {make_dict({{L({I(1)}), I(2)}}), L({I(1)}), "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(value_getitem(c.container, c.key)), c.expected)
        << value_repr(c.container) << "[" << value_repr(c.key) << "]";
  }
}

TEST(ItemsGetItem, ElementIsSharedNotCopied) {
  PyValue inner = L({I(1)});
  PyValue outer = L({inner});
  PyResult got = value_getitem(outer, I(0));
  ASSERT_TRUE(got.ok());
  got.value().as_list().push_back(I(2));
  EXPECT_EQ(value_repr(outer), "[[1, 2]]");
}

TEST(ItemsSetItem, ListInPlaceAndRefusals) {
  PyValue list = L({I(1), I(2)});
  PyValue alias = list;
  EXPECT_EQ(outcome(value_setitem(list, I(2), I(9))), "Index");
  EXPECT_EQ(value_repr(list), "[1, 2]");
  EXPECT_EQ(outcome(value_setitem(list, F(0.0), I(9))), "Type(\"an integer is required\")");
  EXPECT_EQ(outcome(value_setitem(list, I(-1), I(9))), "ok");
  EXPECT_EQ(value_repr(alias), "[1, 9]");

  EXPECT_EQ(outcome(value_setitem(T({I(1)}), I(0), I(9))),
            "Type(\"object does not support item assignment\")");
  EXPECT_EQ(outcome(value_setitem(S("a"), I(0), S("b"))),
            "Type(\"object does not support item assignment\")");
}

TEST(ItemsSetItem, DictKeepsStoredKeyAndAppendsNewOnes) {
  PyValue dict = make_dict({});
  ASSERT_TRUE(value_setitem(dict, I(1), S("a")).ok());
  ASSERT_TRUE(value_setitem(dict, F(1.0), S("b")).ok());
  ASSERT_EQ(dict.as_dict().size(), 1u);
  EXPECT_TRUE(dict.as_dict()[0].first.is(Kind::Int));
  EXPECT_EQ(value_repr(dict), "{1: 'b'}");

  ASSERT_TRUE(value_setitem(dict, L({I(1)}), I(2)).ok());  // a list is an acceptable key
  ASSERT_TRUE(value_setitem(dict, S("z"), I(3)).ok());
  EXPECT_EQ(value_repr(dict), "{1: 'b', [1]: 2, 'z': 3}");
}

struct SliceCase {
  PyValue sequence;
  std::optional<std::int64_t> start, stop, step;
  std::string expected;
};

void expect_slices(const std::vector<SliceCase>& cases) {
  for (const SliceCase& c : cases) {
    auto bound = [](std::optional<std::int64_t> b) { return b ? std::to_string(*b) : std::string(); };
    EXPECT_EQ(outcome(value_slice(c.sequence, c.start, c.stop, c.step)), c.expected)
        << value_repr(c.sequence) << "[" << bound(c.start) << ":" << bound(c.stop) << ":" << bound(c.step)
        << "]";
  }
}

TEST(ItemsSlice, PythonClamping) {
  const auto none = std::nullopt;
  expect_slices({
      {S("hello"), none, none, -1, "'olleh'"},
      {S("h\xc3\xa9llo"), none, none, -1, "'oll\xc3\xa9h'"},
      {S("h\xc3\xa9llo"), 1, 3, none, "'\xc3\xa9l'"},
      {range_list(5), 1, 4, 2, "[1, 3]"},
      {range_list(3), 5, none, none, "[]"},
      {range_list(3), -10, 2, none, "[0, 1]"},
      {range_list(4), 3, 0, -1, "[3, 2, 1]"},
      {range_list(3), -1, -4, -1, "[2, 1, 0]"},
      {T({I(1), I(2), I(3)}), none, none, -1, "(3, 2, 1)"},
      {L({}), none, none, -1, "[]"},
      {make_dict({{S("a"), I(1)}, {S("b"), I(2)}}), none, none, none, "['a', 'b']"},
      {make_set({I(3), I(4)}), 1, none, none, "[4]"},
      {range_list(3), none, none, 0, "Value(\"slice step cannot be zero\")"},
      {I(5), none, none, 0, "Type(\"object is not iterable\")"},
  });
}

// Bounds and steps at the ends of the 64-bit range clamp instead of overflowing.
TEST(ItemsSlice, ExtremeBoundsAndStepsSaturate) {
  const auto none = std::nullopt;
  expect_slices({
      {range_list(5), kMin, kMax, none, "[0, 1, 2, 3, 4]"},
      {range_list(5), kMax, kMin, -1, "[4, 3, 2, 1, 0]"},
      {range_list(5), none, kMin, -1, "[4, 3, 2, 1, 0]"},
      {range_list(5), none, none, kMax, "[0]"},
      {range_list(5), 1, none, kMax, "[1]"},
      {range_list(5), kMax, none, kMax, "[]"},
      {range_list(5), none, none, kMin, "[4]"},
      {range_list(5), -2, none, kMin, "[3]"},
      {range_list(5), kMin, none, kMin, "[]"},
      {range_list(5), kMax, kMax, kMin + 1, "[]"},
      {range_list(5), -1, kMin, kMin + 1, "[4]"},
      {range_list(5), kMin, kMin, 1, "[]"},
      {S("abc"), kMax, kMin, kMin, "'c'"},
      {T({I(1), I(2)}), kMin, kMax, kMax, "(1,)"},
  });
}

TEST(ItemsSlice, ItemsAreSharedAndTheSourceIsUnchanged) {
  PyValue inner = L({I(1)});
  PyValue list = L({inner, I(2)});
  PyResult sliced = value_slice(list, std::nullopt, 1, std::nullopt);
  ASSERT_TRUE(sliced.ok());
  inner.as_list().push_back(I(7));
  EXPECT_EQ(value_repr(sliced.value()), "[[1, 7]]");
  EXPECT_EQ(value_repr(list), "[[1, 7], 2]");
}

TEST(ItemsContains, ByContainerKind) {
  struct Case {
    PyValue container, item;
    std::string expected;
  };
  const Case cases[] = {
      {S("abc"), S(""), "True"},
      {S("abc"), S("bc"), "True"},
      {S("abc"), S("ac"), "False"},
      {S("h\xc3\xa9llo"), S("\xc3\xa9l"), "True"},
      {S("abc"), I(1), "Type(\"a str is required\")"},
      {L({I(1), I(2)}), F(1.0), "True"},
      {L({I(1), I(2)}), I(3), "False"},
      {T({L({I(1)})}), L({I(1)}), "True"},
      {make_set({S("x")}), S("x"), "True"},
      {make_dict({{S("a"), I(1)}}), S("a"), "True"},
      {make_dict({{S("a"), I(1)}}), I(1), "False"},  // keys, not values
      {I(5), I(3), "Type(\"object is not iterable\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(value_contains(c.container, c.item)), c.expected)
        << value_repr(c.item) << " in " << value_repr(c.container);
  }
}

TEST(ItemsLen, ByKind) {
  struct Case {
    PyValue value;
    std::string expected;
  };
  const Case cases[] = {
      {S("h\xc3\xa9llo"), "5"},
      {S(""), "0"},
      {make_dict({}), "0"},
      {make_dict({{I(1), I(2)}}), "1"},
      {make_set({I(1), I(2)}), "2"},
      {T({I(1), I(2), I(3)}), "3"},
      {I(5), "Type(\"object has no len()\")"},
      {PyValue::none(), "Type(\"object has no len()\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(builtin_len(c.value)), c.expected) << value_repr(c.value);
}

TEST(ItemsInPlaceAdd, ListExtendsItselfInPlace) {
  PyValue list = L({I(1)});
  PyResult doubled = value_iadd(list, list);
  ASSERT_TRUE(doubled.ok());
  EXPECT_TRUE(value_is(doubled.value(), list));
  EXPECT_EQ(value_repr(list), "[1, 1]");

  ASSERT_TRUE(value_iadd(list, T({I(2)})).ok());
  EXPECT_EQ(value_repr(list), "[1, 1, 2]");

  // A str is not special: the result is whatever + gives, and the list is unchanged.
  EXPECT_EQ(outcome(value_iadd(list, S("ab"))), outcome(value_add(list, S("ab"))));
  EXPECT_EQ(value_repr(list), "[1, 1, 2]");
  EXPECT_EQ(outcome(value_iadd(I(2), I(3))), "5");
}

TEST(ItemsRealImag, ByKind) {
  struct Case {
    PyValue value;
    std::string real, imag;
  };
  const Case cases[] = {
      {PyValue::from_bool(true), "1", "0"},
      {I(7), "7", "0"},
      {big(70), "1180591620717411303424", "0"},
      {F(2.5), "2.5", "0.0"},
      {PyValue::from_complex(3.0, 4.0), "3.0", "4.0"},
      {PyValue::from_rational(Rational(1, 2)), "Type(\"object has no attribute 'real'\")",
       "Type(\"object has no attribute 'imag'\")"},
      {S("1"), "Type(\"object has no attribute 'real'\")", "Type(\"object has no attribute 'imag'\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(value_real(c.value)), c.real) << value_repr(c.value);
    EXPECT_EQ(outcome(value_imag(c.value)), c.imag) << value_repr(c.value);
  }
  PyResult real_of_true = value_real(PyValue::from_bool(true));
  ASSERT_TRUE(real_of_true.ok());
  EXPECT_TRUE(real_of_true.value().is(Kind::Int));
}

TEST(ItemsDistinctValues, KeepsFirstAppearances) {
  ValueList distinct =
      distinct_values({I(1), F(1.0), I(2), PyValue::from_bool(true), L({I(1)}), L({I(1)}), S("a")});
  EXPECT_EQ(value_repr(L(distinct)), "[1, 2, [1], 'a']");
  EXPECT_TRUE(distinct[0].is(Kind::Int));
}

}  // namespace
}  // namespace ob::rt

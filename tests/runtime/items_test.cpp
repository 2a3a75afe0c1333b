/*
 * Tests the container operations of the runtime: indexing, assignment, slicing, membership,
 * length, in-place addition, real and imaginary parts, and removal of duplicates. The outcome
 * overloads turn a value, a bool, a status or an error into one text, so a single table can mix
 * successes and refusals, and a wrong error message fails like a wrong value. Where a repr cannot
 * show the difference, tests look at identity, at the stored kind, or at a change made through a
 * second reference.
 */
#include "runtime/items.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/text_forms.h"
#include "test_values.h"

namespace ob::rt {
namespace items_test {

using namespace test_values;

// Has no positive counterpart in 64 bits, so code that negates a step or a bound overflows on it.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Each item equals its index, so an expected slice such as [1, 3] reads directly as the positions
// taken. Zero gives an empty list.
PyValue range_list(std::int64_t n) {
  ValueList items;
  for (std::int64_t k = 0; k < n; ++k) items.push_back(i(k));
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
  // Strings are indexed by character: "h\xc3\xa9llo" has six bytes but five characters, so 4 is
  // the last index and -4 means 1. Integers that fit 64 bits give Index when out of range, even
  // kMin, while 2^70 is refused as unsupported. Dict keys are found by equality, so 1.0 finds the
  // key 1.
  const Case cases[] = {
      {s("abc"), i(-1), "'c'"},
      {s("abc"), i(3), "Index"},
      {s("abc"), i(-4), "Index"},
      {s("h\xc3\xa9llo"), i(1), "'\xc3\xa9'"},
      {s("h\xc3\xa9llo"), i(-4), "'\xc3\xa9'"},
      {s("h\xc3\xa9llo"), i(4), "'o'"},
      {s("abc"), big(pow2(70)), "Unsupported(\"an integer beyond 64 bits\")"},
      {L({i(1), i(2), i(3)}), PyValue::from_bool(true), "2"},
      {L({i(1), i(2)}), f(1.0), "Type(\"an integer is required\")"},
      {L({}), f(0.0), "Type(\"an integer is required\")"},  // the kind is tested before the range
      {L({i(1)}), big(pow2(70)), "Unsupported(\"an integer beyond 64 bits\")"},
      {L({i(1)}), i(kMin), "Index"},
      {L({i(1)}), i(kMax), "Index"},
      {T({i(1), i(2)}), i(-2), "1"},
      {i(5), i(0), "Type(\"object is not subscriptable\")"},
      {make_set({i(1)}), i(0), "Type(\"object is not subscriptable\")"},
      {PyValue::none(), i(0), "Type(\"object is not subscriptable\")"},
      {make_dict({{s("a"), i(1)}}), s("b"), "Key(\"'b'\")"},
      {make_dict({{s("a"), i(1)}}), s("a"), "1"},
      {make_dict({{i(1), s("x")}}), f(1.0), "'x'"},
      {make_dict({{L({i(1)}), i(2)}}), L({i(1)}), "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(value_getitem(c.container, c.key)), c.expected)
        << value_repr(c.container) << "[" << value_repr(c.key) << "]";
  }
}

TEST(ItemsGetItem, ElementIsSharedNotCopied) {
  PyValue inner = L({i(1)});
  PyValue outer = L({inner});
  PyResult got = value_getitem(outer, i(0));
  ASSERT_TRUE(got.ok());
  // Appends through the returned element; the change must show in the outer list.
  got.value().as_list().push_back(i(2));
  EXPECT_EQ(value_repr(outer), "[[1, 2]]");
}

TEST(ItemsSetItem, ListInPlaceAndRefusals) {
  PyValue list = L({i(1), i(2)});
  PyValue alias = list;
  // Index 2 is one past the end of a two-item list. Assignment does not append, and the failed
  // call must leave the list as it was.
  EXPECT_EQ(outcome(value_setitem(list, i(2), i(9))), "Index");
  EXPECT_EQ(value_repr(list), "[1, 2]");
  EXPECT_EQ(outcome(value_setitem(list, f(0.0), i(9))), "Type(\"an integer is required\")");
  EXPECT_EQ(outcome(value_setitem(list, i(-1), i(9))), "ok");
  // Read through the alias, which shows that the assignment changed the shared list and not a
  // private copy.
  EXPECT_EQ(value_repr(alias), "[1, 9]");

  EXPECT_EQ(outcome(value_setitem(T({i(1)}), i(0), i(9))),
            "Type(\"object does not support item assignment\")");
  EXPECT_EQ(outcome(value_setitem(s("a"), i(0), s("b"))),
            "Type(\"object does not support item assignment\")");
}

TEST(ItemsSetItem, DictKeepsStoredKeyAndAppendsNewOnes) {
  PyValue dict = make_dict({});
  ASSERT_TRUE(value_setitem(dict, i(1), s("a")).ok());
  // 1.0 equals the stored key 1, so the value is replaced while the key stays the Int that came
  // first. A replaced key would print as 1.0.
  ASSERT_TRUE(value_setitem(dict, f(1.0), s("b")).ok());
  ASSERT_EQ(dict.as_dict().size(), 1u);
  EXPECT_TRUE(dict.as_dict()[0].first.is(Kind::Int));
  EXPECT_EQ(value_repr(dict), "{1: 'b'}");

  ASSERT_TRUE(value_setitem(dict, L({i(1)}), i(2)).ok());  // a list is an acceptable key
  ASSERT_TRUE(value_setitem(dict, s("z"), i(3)).ok());
  // The repr lists the pairs in the order they were inserted.
  EXPECT_EQ(value_repr(dict), "{1: 'b', [1]: 2, 'z': 3}");
}

struct SliceCase {
  PyValue sequence;
  // nullopt stands for a bound left out of the slice, which is not the same as zero.
  std::optional<std::int64_t> start, stop, step;
  std::string expected;
};

void expect_slices(const std::vector<SliceCase>& cases) {
  for (const SliceCase& c : cases) {
    // An omitted bound prints as nothing, so a failure label reads like Python, for example
    // [::-1].
    auto bound = [](std::optional<std::int64_t> b) { return b ? std::to_string(*b) : std::string(); };
    EXPECT_EQ(outcome(value_slice(c.sequence, c.start, c.stop, c.step)), c.expected)
        << value_repr(c.sequence) << "[" << bound(c.start) << ":" << bound(c.stop) << ":" << bound(c.step)
        << "]";
  }
}

TEST(ItemsSlice, PythonClamping) {
  const auto none = std::nullopt;
  // For three items, start -10 becomes -7 and is clamped to 0. Going backwards, stop -4 becomes
  // -1, the place before the first item, so index 0 is still taken. Dicts and sets slice into
  // lists. In the last row the kind is refused before the zero step is noticed.
  expect_slices({
      {s("hello"), none, none, -1, "'olleh'"},
      {s("h\xc3\xa9llo"), none, none, -1, "'oll\xc3\xa9h'"},
      {s("h\xc3\xa9llo"), 1, 3, none, "'\xc3\xa9l'"},
      {range_list(5), 1, 4, 2, "[1, 3]"},
      {range_list(3), 5, none, none, "[]"},
      {range_list(3), -10, 2, none, "[0, 1]"},
      {range_list(4), 3, 0, -1, "[3, 2, 1]"},
      {range_list(3), -1, -4, -1, "[2, 1, 0]"},
      {T({i(1), i(2), i(3)}), none, none, -1, "(3, 2, 1)"},
      {L({}), none, none, -1, "[]"},
      {make_dict({{s("a"), i(1)}, {s("b"), i(2)}}), none, none, none, "['a', 'b']"},
      {make_set({i(3), i(4)}), 1, none, none, "[4]"},
      {range_list(3), none, none, 0, "Value(\"slice step cannot be zero\")"},
      {i(5), none, none, 0, "Type(\"object is not iterable\")"},
  });
}

// Bounds and steps at the ends of the 64-bit range clamp instead of overflowing.
TEST(ItemsSlice, ExtremeBoundsAndStepsSaturate) {
  const auto none = std::nullopt;
  // Adding such a step to an index can leave the 64-bit range: start 1 with step kMax takes item
  // 1, and the next index would overflow. With a negative step, start kMax is clamped to the last
  // item and kMin to before the first, so the former gives [4, 3, 2, 1, 0] and the latter nothing.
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
      {s("abc"), kMax, kMin, kMin, "'c'"},
      {T({i(1), i(2)}), kMin, kMax, kMax, "(1,)"},
  });
}

TEST(ItemsSlice, ItemsAreSharedAndTheSourceIsUnchanged) {
  PyValue inner = L({i(1)});
  PyValue list = L({inner, i(2)});
  PyResult sliced = value_slice(list, std::nullopt, 1, std::nullopt);
  ASSERT_TRUE(sliced.ok());
  // Changes the inner list after slicing. Both reprs must show the 7, since the slice is a new
  // list that holds the same items.
  inner.as_list().push_back(i(7));
  EXPECT_EQ(value_repr(sliced.value()), "[[1, 7]]");
  EXPECT_EQ(value_repr(list), "[[1, 7], 2]");
}

TEST(ItemsContains, ByContainerKind) {
  struct Case {
    PyValue container, item;
    std::string expected;
  };
  // A string looks for a contiguous run, so "ac" is not in "abc", and the item must itself be a
  // str. The other containers compare by equality, which lets 1.0 match 1 and one list match
  // another with the same contents.
  const Case cases[] = {
      {s("abc"), s(""), "True"},
      {s("abc"), s("bc"), "True"},
      {s("abc"), s("ac"), "False"},
      {s("h\xc3\xa9llo"), s("\xc3\xa9l"), "True"},
      {s("abc"), i(1), "Type(\"a str is required\")"},
      {L({i(1), i(2)}), f(1.0), "True"},
      {L({i(1), i(2)}), i(3), "False"},
      {T({L({i(1)})}), L({i(1)}), "True"},
      {make_set({s("x")}), s("x"), "True"},
      {make_dict({{s("a"), i(1)}}), s("a"), "True"},
      {make_dict({{s("a"), i(1)}}), i(1), "False"},  // keys, not values
      {i(5), i(3), "Type(\"object is not iterable\")"},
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
  // Length counts characters for a str, five here for six bytes, and pairs for a dict.
  const Case cases[] = {
      {s("h\xc3\xa9llo"), "5"},
      {s(""), "0"},
      {make_dict({}), "0"},
      {make_dict({{i(1), i(2)}}), "1"},
      {make_set({i(1), i(2)}), "2"},
      {T({i(1), i(2), i(3)}), "3"},
      {i(5), "Type(\"object has no len()\")"},
      {PyValue::none(), "Type(\"object has no len()\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(builtin_len(c.value)), c.expected) << value_repr(c.value);
}

TEST(ItemsInPlaceAdd, ListExtendsItselfInPlace) {
  PyValue list = L({i(1)});
  // The list is both target and source. Its items must be taken once, as they were before the
  // call, or appending would keep feeding the loop.
  PyResult doubled = value_iadd(list, list);
  ASSERT_TRUE(doubled.ok());
  // Checks identity, since an equal new list would give the same repr.
  EXPECT_TRUE(value_is(doubled.value(), list));
  EXPECT_EQ(value_repr(list), "[1, 1]");

  ASSERT_TRUE(value_iadd(list, T({i(2)})).ok());
  EXPECT_EQ(value_repr(list), "[1, 1, 2]");

  // A str is not special: the result is whatever + gives, and the list is unchanged.
  EXPECT_EQ(outcome(value_iadd(list, s("ab"))), outcome(value_add(list, s("ab"))));
  EXPECT_EQ(value_repr(list), "[1, 1, 2]");
  // Without a list on the left, the result is that of ordinary addition.
  EXPECT_EQ(outcome(value_iadd(i(2), i(3))), "5");
}

TEST(ItemsRealImag, ByKind) {
  struct Case {
    PyValue value;
    std::string real, imag;
  };
  // The imaginary part of a real number keeps its kind: 0 for ints and bools, 0.0 for a float.
  // Fractions are refused although they are numbers.
  const Case cases[] = {
      {PyValue::from_bool(true), "1", "0"},
      {i(7), "7", "0"},
      {big(pow2(70)), "1180591620717411303424", "0"},
      {f(2.5), "2.5", "0.0"},
      {PyValue::from_complex(3.0, 4.0), "3.0", "4.0"},
      {PyValue::from_rational(Rational(1, 2)), "Type(\"object has no attribute 'real'\")",
       "Type(\"object has no attribute 'imag'\")"},
      {s("1"), "Type(\"object has no attribute 'real'\")", "Type(\"object has no attribute 'imag'\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(value_real(c.value)), c.real) << value_repr(c.value);
    EXPECT_EQ(outcome(value_imag(c.value)), c.imag) << value_repr(c.value);
  }
  PyResult real_of_true = value_real(PyValue::from_bool(true));
  ASSERT_TRUE(real_of_true.ok());
  // Asks for the kind as well, because the repr 1 does not tell an Int from a BigInt.
  EXPECT_TRUE(real_of_true.value().is(Kind::Int));
}

TEST(ItemsDistinctValues, KeepsFirstAppearances) {
  // 1, 1.0 and True are equal, so the first stands for the three, and the second [1] is dropped
  // because lists compare by contents. Seven inputs leave four values in their original order.
  ValueList distinct =
      distinct_values({i(1), f(1.0), i(2), PyValue::from_bool(true), L({i(1)}), L({i(1)}), s("a")});
  EXPECT_EQ(value_repr(L(distinct)), "[1, 2, [1], 'a']");
  EXPECT_TRUE(distinct[0].is(Kind::Int));
}

}  // namespace items_test
}  // namespace ob::rt

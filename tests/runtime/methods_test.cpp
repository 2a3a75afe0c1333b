/*
 * Drives call_method with a receiver, a method name and arguments, and checks the returned value
 * or error and, where it matters, the receiver afterwards. Most tests are tables of Case rows
 * handed to run_cases, which sends each result to expect_value or expect_error. Tests that need
 * two handles on one container, or several calls in a row, are written out by hand. Containers are
 * shared by their handles, so a method changes the receiver in place even though the table itself
 * is const.
 */
#include "runtime/methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "runtime/compare.h"
#include "runtime/text_forms.h"
#include "test_values.h"

namespace ob::rt {
namespace methods_test {

using namespace test_values;

// Lets a table write pairs in nested braces, since make_dict is handed a vector here.
PyValue dict(std::initializer_list<ValuePair> pairs) {
  return make_dict(std::vector<ValuePair>(pairs));
}

// Same kind and equal: an int result must not be a bool, a set result must not be a list.
void expect_value(const PyResult& result, const PyValue& expected) {
  // Stops this helper before it reads a value that a failed result does not have.
  ASSERT_TRUE(result.ok()) << result.error().debug_text();
  // Equality alone is too weak, because 1, True and 1.0 compare equal in the runtime.
  EXPECT_EQ(result.value().kind(), expected.kind()) << value_repr(result.value());
  EXPECT_TRUE(value_eq(result.value(), expected))
      << value_repr(result.value()) << " != " << value_repr(expected);
}

void expect_error(const PyResult& result, const PyError& expected) {
  // The message prints the value that came back where an error was expected.
  ASSERT_FALSE(result.ok()) << value_repr(result.value());
  EXPECT_EQ(result.error(), expected) << result.error().debug_text();
}

// Rows fill these fields by position, so their order is part of every table below. Both a value
// and an error convert to the expected result.
struct Case {
  const char* what;
  PyValue receiver;
  const char* name;
  ValueList args;
  PyResult expected;
  PyValue receiver_after;  // None when the receiver's state is not checked
};

void run_cases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    // Names the row in any failure reported from the helpers, which otherwise point at their own
    // lines.
    SCOPED_TRACE(c.what);
    // Runs before the receiver is checked and may change it. Rows that share one receiver value
    // would also share such a change.
    PyResult result = call_method(c.receiver, c.name, c.args);
    if (c.expected.ok()) {
      expect_value(result, c.expected.value());
    } else {
      expect_error(result, c.expected.error());
    }
    // Reached even when the result check failed, as an ASSERT in a helper returns from that helper
    // only. Error rows use this to show that a refused call left the receiver alone.
    if (!c.receiver_after.is_none()) {
      EXPECT_TRUE(value_eq(c.receiver, c.receiver_after)) << value_repr(c.receiver);
    }
  }
}

// Has two meanings in the tables: as the expected result it is the None that a changing method
// returns, and in the last column it turns the receiver check off.
const PyValue kNone = PyValue::none();

TEST(ListMethods, PopInsertRemove) {
  // pop refuses an index outside the list, so 3 and -4 fail on three items, while insert clamps:
  // -10 goes to the front and 10 to the end. A negative insert position counts from the end, so -1
  // in a list of two means position 1. An empty list fails in pop before the argument's type is
  // looked at. remove goes by equality, so 1.0 takes out the first 1 and leaves the later one.
  run_cases({
      {"pop() takes the last", L({i(1), i(2), i(3)}), "pop", {}, i(3), L({i(1), i(2)})},
      {"pop(-1) takes the last", L({i(1), i(2), i(3)}), "pop", {i(-1)}, i(3), L({i(1), i(2)})},
      {"pop(0)", L({i(1), i(2), i(3)}), "pop", {i(0)}, i(1), L({i(2), i(3)})},
      {"pop(3) out of range", L({i(1), i(2), i(3)}), "pop", {i(3)}, PyError::index(), L({i(1), i(2), i(3)})},
      {"pop(-4) out of range",
       L({i(1), i(2), i(3)}),
       "pop",
       {i(-4)},
       PyError::index(),
       L({i(1), i(2), i(3)})},
      {"pop of empty before the argument", L({}), "pop", {s("x")}, PyError::index(), kNone},
      {"pop with a float index",
       L({i(1)}),
       "pop",
       {PyValue::from_float(0.0)},
       PyError::type("an integer is required"),
       L({i(1)})},
      {"insert far left", L({i(1), i(2)}), "insert", {i(-10), i(0)}, kNone, L({i(0), i(1), i(2)})},
      {"insert far right",
       L({i(0), i(1), i(2)}),
       "insert",
       {i(10), i(3)},
       kNone,
       L({i(0), i(1), i(2), i(3)})},
      {"insert negative inside", L({i(1), i(2)}), "insert", {i(-1), i(9)}, kNone, L({i(1), i(9), i(2)})},
      {"insert without the value",
       L({i(1)}),
       "insert",
       {i(0)},
       PyError::type("insert() missing an argument"),
       L({i(1)})},
      {"insert with a big int index",
       L({}),
       "insert",
       {PyValue::from_bigint(BigInt(1) << 70), i(1)},
       PyError::unsupported("an integer beyond 64 bits"),
       L({})},
      {"remove the first equal",
       L({i(1), i(2), i(1)}),
       "remove",
       {PyValue::from_float(1.0)},
       kNone,
       L({i(2), i(1)})},
      {"remove missing",
       L({i(1), i(2)}),
       "remove",
       {i(5)},
       PyError::value("list.remove(x): x not in list"),
       L({i(1), i(2)})},
      {"popleft", L({i(1), i(2)}), "popleft", {}, i(1), L({i(2)})},
      {"popleft of empty", L({}), "popleft", {}, PyError::index(), kNone},
      {"append without argument", L({}), "append", {}, PyError::type("append() missing an argument"), L({})},
  });
}

TEST(ListMethods, SetAndOrderMethods) {
  // Lists also answer to add, discard and update, which treat them as sets that keep their order.
  // add(True) changes nothing in [1], because True equals 1. update compares each new item with
  // those already added as well, so [1] with [2, 1, 2, 3] becomes [1, 2, 3]. A non-iterable
  // argument leaves the list unchanged.
  run_cases({
      {"add a new item", L({i(1)}), "add", {i(2)}, kNone, L({i(1), i(2)})},
      {"add an equal item", L({i(1)}), "add", {PyValue::from_bool(true)}, kNone, L({i(1)})},
      {"discard present", L({i(1), i(2)}), "discard", {i(1)}, kNone, L({i(2)})},
      {"discard missing", L({i(1)}), "discard", {i(7)}, kNone, L({i(1)})},
      {"update skips duplicates, its own too",
       L({i(1)}),
       "update",
       {L({i(2), i(1), i(2), i(3)})},
       kNone,
       L({i(1), i(2), i(3)})},
      {"update from a non-iterable",
       L({i(1)}),
       "update",
       {i(5)},
       PyError::type("object is not iterable"),
       L({i(1)})},
      {"extend with a str", L({}), "extend", {s("ab")}, kNone, L({s("a"), s("b")})},
      {"extend from a non-iterable",
       L({i(1)}),
       "extend",
       {i(5)},
       PyError::type("object is not iterable"),
       L({i(1)})},
      {"reverse", L({i(1), i(2), i(3)}), "reverse", {}, kNone, L({i(3), i(2), i(1)})},
      {"clear", L({i(1), i(2)}), "clear", {}, kNone, L({})},
      {"no sort method", L({}), "sort", {}, PyError::unsupported("method .sort"), kNone},
  });
}

TEST(ListMethods, ExtendWithItselfDoubles) {
  PyValue l = L({i(1), i(2)});
  // The argument is the receiver itself. Reading it while appending would chase a growing end, so
  // the result must hold the two original items exactly twice.
  ASSERT_TRUE(call_method(l, "extend", {l}).ok());
  EXPECT_TRUE(value_eq(l, L({i(1), i(2), i(1), i(2)})));
}

TEST(ListMethods, ChangesAreSeenThroughEveryAlias) {
  PyValue l = L({});
  PyValue alias = l;
  // Appends through one handle and looks through the other, which must show the same list.
  ASSERT_TRUE(call_method(alias, "append", {i(7)}).ok());
  EXPECT_TRUE(value_eq(l, L({i(7)})));
}

TEST(ListMethods, CopyIsShallowAndIndependent) {
  PyValue inner = L({i(1)});
  PyValue l = L({inner});
  PyResult copy = call_method(l, "copy", {});
  ASSERT_TRUE(copy.ok());
  // The first append goes to the outer list and must not reach the copy; the second goes to the
  // inner list, which both outer lists hold, so it must show in the copy.
  ASSERT_TRUE(call_method(l, "append", {i(2)}).ok());
  ASSERT_TRUE(call_method(inner, "append", {i(3)}).ok());
  EXPECT_TRUE(value_eq(copy.value(), L({L({i(1), i(3)})})));
}

TEST(SequenceMethods, IndexAndCount) {
  // Search is by equality across kinds: 2 is found at the position of 2.0, and 1, True and 1.0
  // count as three. The error text contains the repr of the missing item, so a string appears in
  // quotes, and it says "list" for tuples too.
  run_cases({
      {"tuple count", T({i(1), i(2), i(1)}), "count", {i(1)}, i(2), kNone},
      {"tuple index missing says list",
       T({i(1), i(2)}),
       "index",
       {i(3)},
       PyError::value("3 is not in list"),
       kNone},
      {"index across kinds", L({i(1), PyValue::from_float(2.0)}), "index", {i(2)}, i(1), kNone},
      {"list index of a str",
       L({s("a"), s("b")}),
       "index",
       {s("c")},
       PyError::value("'c' is not in list"),
       kNone},
      {"count across kinds",
       L({i(1), PyValue::from_bool(true), PyValue::from_float(1.0)}),
       "count",
       {i(1)},
       i(3),
       kNone},
      {"count without argument", T({}), "count", {}, PyError::type("count() missing an argument"), kNone},
      {"tuple has no append", T({}), "append", {i(1)}, PyError::unsupported("method .append"), kNone},
  });
}

TEST(DictMethods, LookupAndRemoval) {
  // Keys match by equality, so 1.0 finds the entry stored under 1. A missing key makes pop fail
  // unless a default is given, while get falls back to None. The key error holds the repr of the
  // key, hence the inner quotes. items and values return lists, and comparing lists also checks
  // the insertion order.
  run_cases({
      {"pop missing key", dict({}), "pop", {s("a")}, PyError::key("'a'"), kNone},
      {"pop missing with default", dict({}), "pop", {s("a"), i(0)}, i(0), kNone},
      {"pop present",
       dict({{i(1), s("x")}, {i(2), s("y")}}),
       "pop",
       {PyValue::from_float(1.0)},
       s("x"),
       dict({{i(2), s("y")}})},
      {"get across kinds", dict({{i(1), s("x")}}), "get", {PyValue::from_float(1.0)}, s("x"), kNone},
      {"get missing is None", dict({}), "get", {i(1)}, kNone, kNone},
      {"get missing with default", dict({}), "get", {i(1), i(5)}, i(5), kNone},
      {"get without key", dict({}), "get", {}, PyError::type("get() missing an argument"), kNone},
      {"items are pairs in order",
       dict({{s("b"), i(1)}, {s("a"), i(2)}}),
       "items",
       {},
       L({T({s("b"), i(1)}), T({s("a"), i(2)})}),
       kNone},
      {"values in order", dict({{s("b"), i(1)}, {s("a"), i(2)}}), "values", {}, L({i(1), i(2)}), kNone},
      {"clear", dict({{i(1), i(2)}}), "clear", {}, kNone, dict({})},
      {"no setdefault", dict({}), "setdefault", {i(1)}, PyError::unsupported("method .setdefault"), kNone},
      {"no popitem", dict({}), "popitem", {}, PyError::unsupported("method .popitem"), kNone},
  });
}

TEST(DictMethods, Update) {
  // The key 1.0 equals the stored 1, so the value changes to "z" without a second entry, and 3 is
  // added as new. A list is refused even when empty, and the dict stays as it was.
  run_cases({
      {"equal key keeps its place, new key appended",
       dict({{i(1), s("a")}, {i(2), s("b")}}),
       "update",
       {dict({{PyValue::from_float(1.0), s("z")}, {i(3), s("c")}})},
       kNone,
       dict({{i(1), s("z")}, {i(2), s("b")}, {i(3), s("c")}})},
      {"non-dict argument",
       dict({}),
       "update",
       {L({})},
       PyError::unsupported("dict.update with a non-dict"),
       dict({})},
      {"missing argument", dict({}), "update", {}, PyError::type("update() missing an argument"), kNone},
  });
}

TEST(DictMethods, UpdateFromItselfLeavesItUnchanged) {
  PyValue d = dict({{i(1), s("a")}, {i(2), s("b")}});
  // Source and target are the same storage, so the entries are read while they are being written;
  // the two pairs must survive.
  ASSERT_TRUE(call_method(d, "update", {d}).ok());
  EXPECT_TRUE(value_eq(d, dict({{i(1), s("a")}, {i(2), s("b")}})));
}

TEST(DictMethods, KeysIsASnapshot) {
  PyValue d = dict({{i(1), s("a")}});
  // Taken before the changes. The dict then gains 2 and loses 1, yet the list must still hold just
  // the 1.
  PyResult keys = call_method(d, "keys", {});
  ASSERT_TRUE(keys.ok());
  ASSERT_TRUE(call_method(d, "update", {dict({{i(2), s("b")}})}).ok());
  ASSERT_TRUE(call_method(d, "pop", {i(1)}).ok());
  EXPECT_TRUE(value_eq(keys.value(), L({i(1)})));
  PyResult copy = call_method(d, "copy", {});
  // The copy was made while the dict held only the key 2, and clearing the original must not empty
  // it.
  ASSERT_TRUE(call_method(d, "clear", {}).ok());
  expect_value(copy, dict({{i(2), s("b")}}));
}

TEST(SetMethods, PopTakesTheEarliestMember) {
  PyValue set_value = Set({});
  // Added one by one so that the order of entry, 3, 1, 2, differs from the sorted order. A pop
  // that took the smallest member would return 1 instead of 3.
  for (int n : {3, 1, 2}) ASSERT_TRUE(call_method(set_value, "add", {i(n)}).ok());
  expect_value(call_method(set_value, "pop", {}), i(3));
  EXPECT_TRUE(value_eq(set_value, Set({i(1), i(2)})));
}

TEST(SetMethods, ElementMethods) {
  // remove fails on a missing member where discard does nothing. Adding 1.0 to a set with 1 leaves
  // one member. The messages for unknown methods carry the prefix "set", unlike those for lists
  // and dicts.
  run_cases({
      {"pop of empty", Set({}), "pop", {}, PyError::key("'pop from an empty set'"), kNone},
      {"add an equal member", Set({i(1)}), "add", {PyValue::from_float(1.0)}, kNone, Set({i(1)})},
      {"remove present", Set({i(1), i(2)}), "remove", {i(1)}, kNone, Set({i(2)})},
      {"remove missing", Set({i(1)}), "remove", {s("q")}, PyError::key("'q'"), Set({i(1)})},
      {"discard missing", Set({i(1)}), "discard", {i(5)}, kNone, Set({i(1)})},
      {"clear", Set({i(1)}), "clear", {}, kNone, Set({})},
      {"unknown name",
       Set({}),
       "symmetric_difference_update",
       {Set({})},
       PyError::unsupported("method set.symmetric_difference_update"),
       kNone},
      {"unknown name, another", Set({}), "sort", {}, PyError::unsupported("method set.sort"), kNone},
  });
}

TEST(SetMethods, Algebra) {
  // Several rows below use this same set as receiver, so a method that wrongly changed it would
  // also upset later rows; the first row checks that union leaves it alone.
  const PyValue a = Set({i(1), i(2)});
  // The repeated 3 is deliberate: a symmetric difference that toggled membership once per item
  // would add 3 and then drop it again, giving {1} instead of {1, 3}.
  const PyValue b = L({i(2), i(3), i(3)});
  // Arguments may be any iterables, not just sets. intersection and difference apply their
  // arguments in turn: {1, 2, 3} without [2] and then without [9, 3] leaves {1}. With no argument
  // both return the receiver's members, while symmetric_difference and isdisjoint demand one. A
  // non-iterable in second place still fails the whole union.
  run_cases({
      {"union keeps order", a, "union", {b}, Set({i(1), i(2), i(3)}), Set({i(1), i(2)})},
      {"union of several", a, "union", {L({i(5)}), s("x")}, Set({i(1), i(2), i(5), s("x")}), kNone},
      {"union with a non-iterable",
       a,
       "union",
       {L({}), i(5)},
       PyError::type("object is not iterable"),
       kNone},
      {"symmetric difference", a, "symmetric_difference", {b}, Set({i(1), i(3)}), kNone},
      {"symmetric difference needs its argument",
       a,
       "symmetric_difference",
       {},
       PyError::type("symmetric_difference() missing an argument"),
       kNone},
      {"intersection of every argument",
       Set({i(1), i(2), i(3)}),
       "intersection",
       {L({i(3), i(2)}), T({i(2), i(3), i(4)})},
       Set({i(2), i(3)}),
       kNone},
      {"intersection with no argument copies", a, "intersection", {}, Set({i(1), i(2)}), kNone},
      {"difference", Set({i(1), i(2), i(3)}), "difference", {L({i(2)}), L({i(9), i(3)})}, Set({i(1)}), kNone},
      {"difference with no argument copies", a, "difference", {}, Set({i(1), i(2)}), kNone},
      {"issubset", a, "issubset", {b}, PyValue::from_bool(false), kNone},
      {"issubset of a superset", a, "issubset", {L({i(3), i(2), i(1)})}, PyValue::from_bool(true), kNone},
      {"issuperset", a, "issuperset", {L({i(2), PyValue::from_float(1.0)})}, PyValue::from_bool(true), kNone},
      {"isdisjoint", a, "isdisjoint", {L({i(3)})}, PyValue::from_bool(true), kNone},
      {"isdisjoint needs its argument",
       a,
       "isdisjoint",
       {},
       PyError::type("isdisjoint() missing an argument"),
       kNone},
      {"copy", a, "copy", {}, Set({i(1), i(2)}), kNone},
  });
}

TEST(SetMethods, InPlaceForms) {
  // These return None and show their effect in the receiver. In the last row the first argument,
  // [2], is usable and the second is not; the set must remain {1}, so the arguments have to be
  // checked before the first member goes in.
  run_cases({
      {"update", Set({i(1)}), "update", {L({i(2), i(1)}), L({i(3)})}, kNone, Set({i(1), i(2), i(3)})},
      {"intersection_update",
       Set({i(1), i(2), i(3)}),
       "intersection_update",
       {L({i(3), i(1)})},
       kNone,
       Set({i(1), i(3)})},
      {"difference_update",
       Set({i(1), i(2), i(3)}),
       "difference_update",
       {L({i(2)})},
       kNone,
       Set({i(1), i(3)})},
      {"update fails before any change",
       Set({i(1)}),
       "update",
       {L({i(2)}), i(5)},
       PyError::type("object is not iterable"),
       Set({i(1)})},
  });
}

TEST(NumberMethods, Conjugate) {
  // A bool turns into an int, which the kind check in expect_value can tell although True equals
  // 1. Real numbers come back with their kind and value, and a complex number has its imaginary
  // part negated.
  run_cases({
      {"True is the int 1", PyValue::from_bool(true), "conjugate", {}, i(1), kNone},
      {"False is the int 0", PyValue::from_bool(false), "conjugate", {}, i(0), kNone},
      {"int", i(-4), "conjugate", {}, i(-4), kNone},
      {"float", PyValue::from_float(2.5), "conjugate", {}, PyValue::from_float(2.5), kNone},
      {"Fraction",
       PyValue::from_rational(Rational(1, 3)),
       "conjugate",
       {},
       PyValue::from_rational(Rational(1, 3)),
       kNone},
      {"complex", PyValue::from_complex(1, 2), "conjugate", {}, PyValue::from_complex(1, -2), kNone},
      {"no bit_length", i(5), "bit_length", {}, PyError::unsupported("method .bit_length"), kNone},
      {"no is_integer",
       PyValue::from_float(1.0),
       "is_integer",
       {},
       PyError::unsupported("method .is_integer"),
       kNone},
  });
}

TEST(NumberMethods, ConjugateFlipsTheSignBitOfZero) {
  PyResult result = call_method(PyValue::from_complex(1, 0.0), "conjugate", {});
  ASSERT_TRUE(result.ok());
  // Reads the sign bit directly, because -0.0 == 0.0 and an equality check would accept either
  // zero.
  EXPECT_TRUE(std::signbit(result.value().imag()));
  EXPECT_EQ(result.value().real(), 1.0);
}

TEST(MethodDispatch, KindsWithoutMethods) {
  PyValue function = make_function([](const ValueList&) -> PyResult { return PyValue::none(); });
  // None and functions have no methods at all here, so any name gives the same unsupported error
  // as an unknown list method. "Append" fails on a list that does have append, since names are
  // matched exactly.
  run_cases({
      {"None", kNone, "append", {i(1)}, PyError::unsupported("method .append"), kNone},
      {"function", function, "call", {}, PyError::unsupported("method .call"), kNone},
      {"names are case-sensitive", L({}), "Append", {i(1)}, PyError::unsupported("method .Append"), kNone},
  });
}

TEST(MethodDispatch, StrReceiversGoToTheStrMethods) {
  // An unknown name reports "str.startswith", without the word "method" used for other kinds. The
  // translate table is keyed by code point: 97 is "a", so "ab" becomes "xb", and the "b", having
  // no entry, is kept.
  run_cases({
      {"upper", s("ab"), "upper", {}, s("AB"), kNone},
      {"unknown str method", s("ab"), "startswith", {s("a")}, PyError::unsupported("str.startswith"), kNone},
      {"translate", s("ab"), "translate", {dict({{i(97), s("x")}})}, s("xb"), kNone},
      {"translate without table",
       s("ab"),
       "translate",
       {},
       PyError::type("translate() missing an argument"),
       kNone},
  });
}

// Expressions and polynomials have their methods in a later layer.
}  // namespace methods_test
}  // namespace ob::rt

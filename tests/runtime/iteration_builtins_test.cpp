/*
 * Runs the runtime's min, max, sum, zip, enumerate and sorting functions on small values and
 * compares each result with a text. Results pass through outcome(), which folds values and errors
 * into one string, so a table can mix successes and failures. CountingKey supplies the key
 * functions and records how often they ran, which pins down when a key is called and when it is
 * skipped. The list sort tests hold a second handle on the same list, because the sort is judged
 * by what other holders see afterwards.
 */
#include "runtime/iteration_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/text_forms.h"
#include "test_values.h"

namespace ob::rt {
namespace iteration_builtins_test {

using namespace test_values;

// A result as one text: the value's repr and kind name, or the error's debug text.
std::string outcome(const PyResult& r) {
  // The error branch has to come first, since a failed result has no value to print.
  if (!r.ok()) return r.error().debug_text();
  // The suffix separates kinds whose repr alone is ambiguous: an Int and a BigInt both print bare
  // digits, so 2**63 becomes "9223372036854775808 big". Other kinds get no suffix.
  const char* kind = r.value().is(Kind::BigInt) ? " big" : r.value().is(Kind::Int) ? " int" : "";
  return value_repr(r.value()) + kind;
}

// A key function that counts its calls and maps x to what `map` gives.
struct CountingKey {
  // Runs on across uses of the same object, so a test that checks it must do so before using the
  // key again.
  int calls = 0;
  PyValue function;
  template <class Map>
  explicit CountingKey(Map map)
      : function(make_function([this, map](const ValueList& args) -> PyResult {
          // The function captures this object's address, so the CountingKey must stay in place and
          // alive while the function can be called; a copy would still count in the original.
          // Counting before map runs means that a failing call is counted too.
          ++calls;
          return map(args.at(0));
        })) {}
};

PyResult identity(const PyValue& x) {
  return x;
}
PyResult negated(const PyValue& x) {
  return value_neg(x);
}
// Needs a tuple with at least one item; it is used to sort or choose by the first item while the
// rest shows which one was taken.
PyResult first_item(const PyValue& x) {
  return x.as_tuple().at(0);
}

TEST(IterationMinMax, ChoicesTiesAndRefusals) {
  struct Case {
    ValueList args;
    bool want_max;
    std::string expected;
  };
  // A lone argument is iterated, while two or more are themselves the candidates, so a lone 5 is
  // refused as not iterable. Ties go to the earlier item in both directions: max of [3, 1, 3.0] is
  // the int 3, but max of [3.0, 1, 3] is 3.0. A dict offers its keys, hence 5.
  const Case cases[] = {
      {{L({i(3), i(1), f(3.0)})}, true, "3 int"},
      {{L({f(3.0), i(1), i(3)})}, true, "3.0"},
      {{i(1), f(1.0)}, false, "1 int"},
      {{f(1.0), i(1)}, true, "1.0"},
      {{i(2), i(7)}, true, "7 int"},
      {{L({})}, true, "Value(\"min() arg is an empty sequence\")"},
      {{L({})}, false, "Value(\"min() arg is an empty sequence\")"},
      {{s("bca")}, false, "'a'"},
      {{make_dict({{i(1), s("x")}, {i(5), s("y")}, {i(2), s("z")}})}, true, "5 int"},
      {{L({i(1), s("a")})}, true, "Type(\"'<' not supported\")"},
      {{i(5)}, true, "Type(\"object is not iterable\")"},
  };
  for (const Case& c : cases) {
    // The arguments are printed as one tuple to tell the rows of the table apart on failure.
    EXPECT_EQ(outcome(builtin_min_max(c.args, c.want_max)), c.expected) << value_repr(make_tuple(c.args));
  }
}

TEST(IterationMinMax, ReturnsTheItemItself) {
  PyValue inner = L({i(9)});
  PyResult chosen = builtin_min_max({L({inner})}, false);
  ASSERT_TRUE(chosen.ok());
  // Compares identity, because an equal copy of [9] would pass an equality check.
  EXPECT_TRUE(value_is(chosen.value(), inner));
}

TEST(IterationMinKey, ChoosesByKeyCallingOncePerItem) {
  CountingKey negate(negated);
  // The keys are -1, -3 and -2, so the smallest key belongs to 3, and the item is returned, not
  // its key.
  EXPECT_EQ(outcome(builtin_min_max_key(L({i(1), i(3), i(2)}), negate.function)), "3 int");
  EXPECT_EQ(negate.calls, 3);

  CountingKey by_first(first_item);
  PyValue pairs = L({T({i(2), s("a")}), T({i(1), s("b")}), T({i(1), s("c")})});
  EXPECT_EQ(outcome(builtin_min_max_key(pairs, by_first.function)), "(1, 'b')");  // a tie keeps the earlier

  // The int 0 cannot be called, yet an empty list reports emptiness first; the next line shows the
  // call failing once there is one item.
  EXPECT_EQ(outcome(builtin_min_max_key(L({}), i(0))), "Value(\"min() arg is an empty sequence\")");
  EXPECT_EQ(outcome(builtin_min_max_key(L({i(1)}), i(0))), "Type(\"object is not callable\")");
  CountingKey failing([](const PyValue&) -> PyResult { return PyError::value("bad key"); });
  EXPECT_EQ(outcome(builtin_min_max_key(L({i(1), i(2)}), failing.function)), "Value(\"bad key\")");
  // The first failure ends the walk, so the second item never reaches the key.
  EXPECT_EQ(failing.calls, 1);
}

TEST(IterationSum, IntegerFloatAndGeneralPhases) {
  struct Case {
    PyValue items;
    std::optional<PyValue> start;
    std::string expected;
  };
  // Parentheses select the constructor that makes ten copies of 0.1; braces would be read as a
  // list of items.
  ValueList tenths(10, f(0.1));
  // Integers stay exact past 64 bits: 2**62 + 2**62 is 2**63, one above the int64 maximum, so a
  // BigInt comes back. Floats need compensated addition: a plain running sum of ten 0.1 ends at
  // 0.9999999999999999, and 1e100 + 1.0 - 1e100 would lose the 1.0. Once a sum reaches infinity it
  // stays there and the correction must not turn it into nan. Fractions, complex numbers and lists
  // take the general addition.
  const Case cases[] = {
      {L({}), std::nullopt, "0 int"},
      {L({i(1), i(2), i(3)}), std::nullopt, "6 int"},
      {L({i(1LL << 62), i(1LL << 62)}), std::nullopt, "9223372036854775808 big"},
      {L({PyValue::from_bool(true), PyValue::from_bool(true)}), std::nullopt, "2 int"},
      {L(tenths), std::nullopt, "1.0"},
      {L({f(1e308), f(1e308)}), std::nullopt, "inf"},
      {L({f(1e308), f(1e308), f(-1e308)}), std::nullopt, "inf"},
      {L({i(1), f(2.5)}), std::nullopt, "3.5"},
      {L({f(1e100), f(1.0), f(-1e100)}), std::nullopt, "1.0"},
      {L({PyValue::from_rational(Rational(1, 3)), PyValue::from_rational(Rational(1, 3))}), std::nullopt,
       "Fraction(2, 3)"},
      {L({i(1), PyValue::from_rational(Rational(1, 2))}), std::nullopt, "Fraction(3, 2)"},
      {L({PyValue::from_complex(1.0, 2.0), i(1)}), std::nullopt, "(2+2j)"},
      {L({L({i(1)}), L({i(2)})}), L({}), "[1, 2]"},
      {L({i(1), s("a")}), std::nullopt, "Type(\"unsupported operand for +\")"},
      {L({i(1), i(2)}), PyValue::from_bool(true), "4.0"},
      {L({f(0.5), PyValue::from_bigint(BigInt(1) << 1024)}), std::nullopt, "Overflow"},
      {i(5), std::nullopt, "Type(\"object is not iterable\")"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(builtin_sum(c.items, c.start)), c.expected) << value_repr(c.items);
}

TEST(IterationZipEnumerate, CompleteLists) {
  // The shorter input ends the result, so the 3 finds no partner and is dropped.
  EXPECT_EQ(outcome(builtin_zip(L({i(1), i(2), i(3)}), s("ab"))), "[(1, 'a'), (2, 'b')]");
  EXPECT_EQ(outcome(builtin_zip(L({}), s("ab"))), "[]");
  EXPECT_EQ(outcome(builtin_zip(L({i(1)}), i(2))), "Type(\"object is not iterable\")");
  EXPECT_EQ(outcome(builtin_enumerate(s("ab"))), "[(0, 'a'), (1, 'b')]");
  EXPECT_EQ(outcome(builtin_enumerate(i(1))), "Type(\"object is not iterable\")");
}

TEST(IterationSorted, ByKeyAscendingAndReversed) {
  CountingKey same(identity);
  EXPECT_EQ(outcome(sorted_by_key(L({i(3), i(1), i(2)}), same.function, true)), "[3, 2, 1]");
  // Checked here because the later sorts use the same counter.
  EXPECT_EQ(same.calls, 3);
  EXPECT_EQ(outcome(sorted_by_key(s("cab"), same.function, false)), "['a', 'b', 'c']");
  EXPECT_EQ(outcome(sorted_by_key(L({}), i(0), false)), "[]");  // no item asks for the key
  EXPECT_EQ(outcome(sorted_by_key(L({i(1)}), i(0), false)), "Type(\"object is not callable\")");
  EXPECT_EQ(outcome(sorted_by_key(L({i(1), s("a")}), same.function, false)), "Type(\"'<' not supported\")");
}

// Items tagged (key, input position); equal keys must keep their input positions in order,
// both for the insertion sort of short inputs and the merge sort of longer ones.
void expect_stable(int count, bool reverse) {
  ValueList items;
  // Multiplying by 7 modulo 5 gives the keys 0, 2, 4, 1, 3, 0, 2 and so on: unsorted, and
  // repeating after five items. With seven items, positions 0 and 5 share key 0, and positions 1
  // and 6 share key 2.
  for (int k = 0; k < count; ++k) items.push_back(T({i((k * 7) % 5), i(k)}));
  CountingKey by_first(first_item);
  PyResult sorted = sorted_by_key(L(items), by_first.function, reverse);
  ASSERT_TRUE(sorted.ok());
  const ValueList& order = sorted.value().as_list();
  // The loop below looks at neighbours only, so a result with lost items could still pass it.
  ASSERT_EQ(order.size(), items.size());
  for (std::size_t k = 1; k < order.size(); ++k) {
    std::int64_t previous_key = order[k - 1].as_tuple()[0].as_int();
    std::int64_t key = order[k].as_tuple()[0].as_int();
    EXPECT_TRUE(reverse ? previous_key >= key : previous_key <= key) << count << " at " << k;
    if (previous_key == key) {
      // The positions must rise in the reversed case as well; sorting upwards and then reversing
      // the whole list would fail here.
      EXPECT_LT(order[k - 1].as_tuple()[1].as_int(), order[k].as_tuple()[1].as_int()) << count << " at " << k;
    }
  }
}

TEST(IterationSorted, StableInBothDirectionsAndBothAlgorithms) {
  // Two items have the distinct keys 0 and 2 and test the order alone; from seven items on there
  // are ties to keep.
  for (int count : {2, 7, 20, 21, 64, 257}) {
    expect_stable(count, false);
    expect_stable(count, true);
  }
}

TEST(IterationListSort, InPlaceSeenByEveryHolder) {
  PyValue list = L({i(3), f(1.5), i(2), PyValue::from_bool(true)});
  // Copying the value shares the list, so alias shows whether the sort changed the contents or put
  // a new list in one handle.
  PyValue alias = list;
  EXPECT_EQ(outcome(list_sort(list, std::nullopt)), "None");
  EXPECT_EQ(value_repr(alias), "[True, 1.5, 2, 3]");

  CountingKey negate(negated);
  EXPECT_EQ(outcome(list_sort(list, negate.function)), "None");
  // The keys are -3, -2, -1.5 and -1. They only decide the order: True comes back as True, not as
  // its key.
  EXPECT_EQ(value_repr(alias), "[3, 2, 1.5, True]");

  EXPECT_EQ(outcome(list_sort(T({i(2), i(1)}), std::nullopt)), "Type(\"sort of a non-list\")");
}

TEST(IterationListSort, FailedComparisonLeavesTheListAsItWas) {
  for (int count : {2, 30}) {
    ValueList items;
    // Builds count items in all, falling from count to 2 with the string last. For 2 that is [2,
    // 'a']. The falling order means that a sort working directly in the list could have moved
    // numbers before it met the string.
    for (int k = count; k > 1; --k) items.push_back(i(k));
    items.push_back(s("a"));
    PyValue list = L(items);
    // Kept as text, since another handle would change along with the list.
    const std::string before = value_repr(list);
    EXPECT_EQ(outcome(list_sort(list, std::nullopt)), "Type(\"'<' not supported\")") << count;
    EXPECT_EQ(value_repr(list), before);
    CountingKey same(identity);
    EXPECT_EQ(outcome(list_sort(list, same.function)), "Type(\"'<' not supported\")") << count;
    EXPECT_EQ(value_repr(list), before);
  }
}

TEST(IterationListSort, KeyThatChangesTheListCannotDisturbTheSort) {
  PyValue list = L({i(3), i(1), i(2)});
  // Shares the list being sorted, so each key call appends to that very list.
  PyValue grows = list;
  CountingKey appending([grows](const PyValue& x) -> PyResult {
    grows.as_list().push_back(i(100));
    return x;
  });
  EXPECT_EQ(outcome(list_sort(list, appending.function)), "None");
  // Three calls, though the list grows during the sort: the items were fixed before the first key
  // ran.
  EXPECT_EQ(appending.calls, 3);
  EXPECT_EQ(value_repr(list), "[1, 2, 3]");  // the sorted private copy replaces the contents
}

}  // namespace iteration_builtins_test
}  // namespace ob::rt

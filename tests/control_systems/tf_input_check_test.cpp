/*
 * Exercises the check that turns a raw numerator and denominator into cleaned coefficient lists or
 * refuses them with one message. A table pairs the inputs with a rule set and the expected text,
 * which a local helper produces from either outcome. A second test holds the result against the
 * caller's own lists to show that they are neither reused nor changed.
 */
#include "numerics/tf_input_check.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "shown_result.h"

namespace ob::control {
namespace tf_input_check_test {

using namespace test_values;

const std::string kProper =
    "the transfer function must be proper (numerator degree at most the denominator's)";
const std::string kStrict =
    "the transfer function must be strictly proper (numerator degree below the denominator's)";

// Puts no limit on the numerator's degree, as [1, 2, 3] over [1, 1] shows, but a zero or constant
// denominator is still refused.
const TransferFunctionRules kNone{};
const TransferFunctionRules kProperOnly{.properness = Properness::Proper};
const TransferFunctionRules kStrictlyProper{.properness = Properness::StrictlyProper};

struct TfCase {
  PyValue num;
  PyValue den;
  TransferFunctionRules rules;
  std::string expected;
};

// The checked pair shown as the tuple (num, den), or the refusal.
std::string shown(const rt::Result<TransferFunction>& r) {
  if (!r) return r.error().debug_text();
  return rt::value_repr(rt::make_tuple({r.value().num, r.value().den}));
}

// The order of the refusals is fixed here too: a zero denominator is reported before a zero
// numerator, and a denominator of degree 0 before a breach of properness, so [1] over [0, 5] under
// the strict rule names the degree.
TEST(CheckTransferFunction, CleansAndRefusesInOrder) {
  // Ten entries, nine of them leading zeros, that trimming would reduce to the single coefficient
  // 1.
  std::vector<PyValue> ten_with_zeros(9, i(0));
  ten_with_zeros.push_back(i(1));
  const std::vector<TfCase> cases = {
      {L({i(0), i(0), i(1)}), L({i(0), i(1), i(2)}), kProperOnly, "([1.0], [1.0, 2.0])"},
      {T({f(2.5)}), T({i(1), i(3)}), kNone, "([2.5], [1.0, 3.0])"},
      {L({i(1)}), L({i(0), i(0)}), kNone, refused("the denominator must not be zero")},
      {L({i(0)}), L({i(1), i(1)}), kNone, refused("the numerator must not be zero")},
      {L({i(0), f(-0.0)}), L({i(0)}), kNone, refused("the denominator must not be zero")},
      {L({i(1)}), L({i(5)}), kNone, refused("the denominator needs degree 1 or more")},
      {L({i(1)}), L({i(0), i(5)}), kProperOnly, refused("the denominator needs degree 1 or more")},
      {L({i(1)}), L({i(0), i(5)}), kStrictlyProper, refused("the denominator needs degree 1 or more")},
      {L({i(1), i(0)}), L({i(1), i(1)}), kProperOnly, "([1.0, 0.0], [1.0, 1.0])"},
      {L({i(1), i(0)}), L({i(1), i(1)}), kStrictlyProper, refused(kStrict)},
      {L({i(0), i(1)}), L({i(1), i(1)}), kStrictlyProper, "([1.0], [1.0, 1.0])"},
      {L({i(1), i(2), i(3)}), L({i(0), i(1), i(1)}), kProperOnly, refused(kProper)},
      {L({i(1), i(2), i(3)}), L({i(0), i(1), i(1)}), kNone, "([1.0, 2.0, 3.0], [1.0, 1.0])"},
      // The bound counts raw entries, before trimming.
      {L(ten_with_zeros), L({i(1), i(1)}), kNone, refused("num needs between 1 and 9 entries")},
      {L({i(1)}), s("1 2"), kProperOnly, refused("den must be a list of numbers")},
      // The numerator is read first.
      {L({s("x")}), s("1 2"), kNone, refused("num must be a finite number")},
      {L({i(1)}), L({i(1), f(std::numeric_limits<double>::infinity())}), kNone,
       refused("den must be a finite number")},
  };
  for (const TfCase& c : cases) {
    EXPECT_EQ(shown(check_transfer_function(c.num, c.den, c.rules)), c.expected)
        << rt::value_repr(c.num) << " / " << rt::value_repr(c.den);
  }
}

TEST(CheckTransferFunction, ReturnsNewListsAndLeavesTheInputs) {
  const PyValue num = L({i(0), i(1)});
  // Has no leading zero to trim, so a new list for it shows that copying does not depend on
  // trimming.
  const PyValue den = L({i(1), i(2)});
  rt::Result<TransferFunction> r = check_transfer_function(num, den, kProperOnly);
  ASSERT_TRUE(r);
  EXPECT_NE(r.value().num.payload(), num.payload());
  EXPECT_NE(r.value().den.payload(), den.payload());
  // The integers and the leading 0 are still there, whereas the checked lists hold trimmed floats.
  EXPECT_EQ(rt::value_repr(num), "[0, 1]");
  EXPECT_EQ(rt::value_repr(den), "[1, 2]");
}

}  // namespace tf_input_check_test
}  // namespace ob::control

/*
 * Pins down the outcome of the checks on control-system inputs, as the text of the returned value
 * or as a refusal with its full message. Both the wording and the number form (3.0, not 3) are
 * therefore part of what callers can rely on. The finite-number refusal recurs at each level: for
 * a single number, for an entry of a list or matrix, and for a part of a state-space model. Inputs
 * that break two rules at once fix which refusal wins, so reordering the checks fails these tests
 * even if the same inputs are still refused.
 */
#include "framework/input_checks.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "named_results.h"
#include "shown_result.h"

namespace ob::control {
namespace input_checks_test {

using namespace test_values;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One input and the exact text it must give, either the number as a float or a refusal.
struct NumberCase {
  PyValue x;
  std::string expected;
};

TEST(Require, TruthOfTheConditionDecides) {
  EXPECT_EQ(shown(require(i(1), "never")), "None");
  EXPECT_EQ(shown(require(L({i(0)}), "never")), "None");
  EXPECT_EQ(shown(require(f(0.0), "the system must be stable")), refused("the system must be stable"));
  EXPECT_EQ(shown(require(none(), "x")), refused("x"));
  EXPECT_EQ(shown(require(false, "the closed loop must be stable")),
            refused("the closed loop must be stable"));
}

// Kind matters as well as value: True, the fraction 1/2 and the string "3" are refused although
// each could be turned into a float. The sign of -0.0 survives the conversion.
TEST(CheckFinite, AcceptsIntsAndFiniteFloatsAsFloats) {
  const std::vector<NumberCase> cases = {
      {i(3), "3.0"},
      {f(-2.5), "-2.5"},
      {f(-0.0), "-0.0"},
      {PyValue::from_bigint(rt::BigInt("100000000000000000000")), "1e+20"},
      {b(true), refused("K must be a finite number")},
      {b(false), refused("K must be a finite number")},
      {frac(1, 2), refused("K must be a finite number")},
      {c(1.0, 0.0), refused("K must be a finite number")},
      {s("3"), refused("K must be a finite number")},
      {none(), refused("K must be a finite number")},
      {L({i(1)}), refused("K must be a finite number")},
      {f(kNaN), refused("K must be a finite number")},
      {f(kInf), refused("K must be a finite number")},
      {f(-kInf), refused("K must be a finite number")},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(shown(check_finite(c.x, "K")), c.expected) << rt::value_repr(c.x);
}

TEST(CheckPositiveAndNonnegative, BoundsAndTails) {
  EXPECT_EQ(shown(check_positive(i(0), "T")), refused("T must be positive"));
  // Negative zero compares equal to zero, so it is not positive; check_nonnegative below accepts
  // it and keeps its sign.
  EXPECT_EQ(shown(check_positive(f(-0.0), "T")), refused("T must be positive"));
  // The bound has no tolerance: the tiniest values on either side of zero are judged by their sign
  // alone.
  EXPECT_EQ(shown(check_positive(f(1e-300), "T")), "1e-300");
  EXPECT_EQ(shown(check_positive(i(2), "T")), "2.0");
  // A value of the wrong kind gets the finite-number message, not the one about the bound.
  EXPECT_EQ(shown(check_positive(s("1"), "T")), refused("T must be a finite number"));

  EXPECT_EQ(shown(check_nonnegative(i(0), "t")), "0.0");
  EXPECT_EQ(shown(check_nonnegative(f(-0.0), "t")), "-0.0");
  EXPECT_EQ(shown(check_nonnegative(f(-1e-300), "t")), refused("t must be zero or positive"));
  // NaN < 0 is false, so a bound test alone would let NaN through; the finiteness test has to
  // catch it.
  EXPECT_EQ(shown(check_nonnegative(f(kNaN), "t")), refused("t must be a finite number"));
}

// An int too large for a double is of an accepted kind, so the failure comes from converting it
// and surfaces as Overflow, not as a refusal naming K. The list reader passes the same failure on
// from its entry.
TEST(NumberChecks, AnIntBeyondTheDoubleRangeOverflowsInsteadOfRefusing) {
  const PyValue huge = big_int(400);
  EXPECT_EQ(shown(check_finite(huge, "K")), "Overflow");
  EXPECT_EQ(shown(check_positive(huge, "K")), "Overflow");
  EXPECT_EQ(shown(check_nonnegative(huge, "K")), "Overflow");
  EXPECT_EQ(shown(read_number_list(L({huge}), "num", 1, 9)), "Overflow");
}

struct ListCase {
  PyValue x;
  std::string expected;
};

TEST(ReadNumberList, KindEntriesThenLength) {
  // Ten entries exceed the limit of 9 and the last one is a string, so this list breaks both
  // rules; the ten zeros in the table break only the length rule.
  std::vector<PyValue> ten(10, i(1));
  ten[9] = s("a");
  const std::vector<ListCase> cases = {
      {s("12"), refused("num must be a list of numbers")},
      {rt::make_dict({}), refused("num must be a list of numbers")},
      {T({i(1), i(2)}), "[1.0, 2.0]"},
      {L({i(1), f(2.5), f(-0.0)}), "[1.0, 2.5, -0.0]"},
      {L({i(1), s("a")}), refused("num must be a finite number")},
      {L({b(true)}), refused("num must be a finite number")},
      {L({}), refused("num needs between 1 and 9 entries")},
      {L(std::vector<PyValue>(10, i(0))), refused("num needs between 1 and 9 entries")},
      // Entries are tested before the length.
      {L(ten), refused("num must be a finite number")},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(shown(read_number_list(c.x, "num", 1, 9)), c.expected) << rt::value_repr(c.x);
  }
  // Equal bounds demand an exact length, and the message still prints both of them.
  EXPECT_EQ(shown(read_number_list(L({i(1), i(2), i(3)}), "den", 2, 2)),
            refused("den needs between 2 and 2 entries"));
}

TEST(ReadNumberList, ReturnsANewListAndLeavesItsArgument) {
  const PyValue x = L({i(1), i(2)});
  rt::PyResult r = read_number_list(x, "num", 1, 9);
  // Stops the test here on a failure, since the next line needs a value to read.
  ASSERT_TRUE(r);
  EXPECT_NE(r.value().payload(), x.payload());
  // Still ints: had the conversion been done in place, this would read [1.0, 2.0].
  EXPECT_EQ(rt::value_repr(x), "[1, 2]");
}

TEST(ReadMatrix, RefusalsInOrder) {
  // A single empty row passes the kind and entry checks and fails only as 1 x 0, which is not
  // square. The limit of 6 applies to columns as well as rows, so one row of seven is refused for
  // its size.
  const std::vector<ListCase> cases = {
      {L({}), refused("Q must be a matrix")},
      {T({}), refused("Q must be a matrix")},
      {s("[[1]]"), refused("Q must be a matrix")},
      {L({i(1), i(2)}), refused("Q must be a matrix (a list of rows)")},
      // A row's entries are read before the next row's kind is looked at.
      {L({L({i(1), s("a")}), i(5)}), refused("Q must be a finite number")},
      {L({L({i(1), i(2)}), L({i(3)})}), refused("Q must be rectangular")},
      {L({L({i(1), i(2), i(3)}), L({i(4), i(5), i(6)})}), refused("Q must be square")},
      {L({L({})}), refused("Q must be square")},
      {L(std::vector<PyValue>(7, L(std::vector<PyValue>(7, i(1))))), refused("Q is limited to 6 x 6")},
      // The size limit is tested before squareness.
      {L(std::vector<PyValue>(7, L({i(1), i(2), i(3)}))), refused("Q is limited to 6 x 6")},
      {L({L(std::vector<PyValue>(7, i(1)))}), refused("Q is limited to 6 x 6")},
      {L({L({i(1), i(2)}), T({i(3), i(4)})}), "[[1.0, 2.0], [3.0, 4.0]]"},
  };
  for (const ListCase& c : cases)
    EXPECT_EQ(shown(read_matrix(c.x, "Q", 6)), c.expected) << rt::value_repr(c.x);
}

TEST(ReadMatrix, RowsAreNewLists) {
  const PyValue row = L({i(1), i(2)});
  const PyValue x = L({row, L({i(3), i(4)})});
  rt::PyResult r = read_matrix(x, "Q", 6);
  ASSERT_TRUE(r);
  EXPECT_NE(r.value().payload(), x.payload());
  // The rows must be fresh too; a new outer list sharing its rows would let a later change reach
  // the caller's matrix.
  EXPECT_NE(r.value().as_list()[0].payload(), row.payload());
}

TEST(CheckSymmetric, ExactEqualityWithoutTolerance) {
  const PyValue M = L({L({i(1), i(2)}), L({f(2.0), i(5)})});
  rt::PyResult r = check_symmetric(M, "Q");
  ASSERT_TRUE(r);
  // On success the argument itself comes back, not a copy, and int 2 counts as equal to float 2.0.
  EXPECT_EQ(r.value().payload(), M.payload());
  EXPECT_EQ(shown(check_symmetric(L({L({i(1), i(2)}), L({f(2.0000001), i(5)})}), "Q")),
            refused("Q must be symmetric"));
  // NaN is unequal to itself, so even a 1 x 1 matrix fails, which shows that the diagonal is
  // compared too.
  EXPECT_EQ(shown(check_symmetric(L({L({f(kNaN)})}), "W")), refused("W must be symmetric"));
}

TEST(ReadStateSpace, ReadsTheGivenInputsAndLeavesTheOthersNone) {
  // A is 2 x 2, which sets the required length of B and C to exactly 2 in the cases below.
  const PyValue A = L({L({i(0), i(1)}), L({i(-2), i(-3)})});
  EXPECT_EQ(testing::shown_named(read_state_space(A, none(), L({i(1), i(0)}), none())),
            "([[0.0, 1.0], [-2.0, -3.0]], None, [1.0, 0.0], None)");
  EXPECT_EQ(testing::shown_named(read_state_space(A, L({i(0), i(1)}), L({i(1), i(0)}), i(0))),
            "([[0.0, 1.0], [-2.0, -3.0]], [0.0, 1.0], [1.0, 0.0], 0.0)");
  EXPECT_EQ(testing::shown_named(read_state_space(A, L({i(0), i(1), i(2)}), none(), none())),
            refused("B needs between 2 and 2 entries"));
  EXPECT_EQ(testing::shown_named(read_state_space(A, none(), L({i(1)}), none())),
            refused("C needs between 2 and 2 entries"));
  // D is read as a single number, so a bool is refused here just as in check_finite.
  EXPECT_EQ(testing::shown_named(read_state_space(A, none(), none(), b(true))),
            refused("D must be a finite number"));
  EXPECT_EQ(testing::shown_named(read_state_space(L({L({i(1), i(2)})}), none(), none(), none())),
            refused("A must be square"));
}

}  // namespace input_checks_test
}  // namespace ob::control

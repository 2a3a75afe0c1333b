#include "numerics/routh.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "shown_result.h"

namespace ob::control {
namespace routh_test {

using namespace test_values;

const std::string kNoDegree = refused("the polynomial needs degree 1 or more");

std::vector<PyValue> ints(std::initializer_list<std::int64_t> values) {
  std::vector<PyValue> out;
  for (std::int64_t v : values) out.push_back(i(v));
  return out;
}

struct Case {
  PyValue p;
  std::string expected;
};

TEST(RouthStable, VerdictFromTheExactFirstColumn) {
  const std::vector<Case> cases = {
      {L(ints({1, 2, 3})), "True"},
      {L(ints({1, -1})), "False"},
      {L(ints({1, 0, 1})), "False"},     // the second row's pivot is 0
      {L(ints({1, 1, 1, 1})), "False"},  // roots -1 and +-j: a row of zeros becomes the pivot
      {L(ints({-1, -2, -3})), "True"},   // the leading sign is removed first
      {L(ints({0, 0, 1, 3, 2})), "True"},
      {L(ints({2, 3})), "True"},  // degree 1: the two starting rows only
      {L(ints({2, -3})), "False"},
      {L(ints({1, 6, 11, 6})), "True"},  // roots -1, -2, -3
      {L(ints({1, 1, 2, 8})), "False"},  // first column 1, 1, -6, 8
      {L(ints({1, 2, 3, 4, 5})), "False"},
      {L(ints({1, 3, 3, 1})), "True"},           // (s + 1)^3, with exact thirds in the array
      {L(ints({1, 4, 6, 4, 1})), "True"},        // (s + 1)^4
      {L(ints({1, 0})), "False"},                // a root at 0, met in the last row
      {T({f(1.0), f(1e-300), f(1.0)}), "True"},  // a tiny positive entry counts, no tolerance
      {L({f(1.0), f(-1e-300), f(1.0)}), "False"},
      {L({f(0.5), f(0.1), f(0.005)}), "True"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(routh_stable(c.p)), c.expected) << rt::value_repr(c.p);
}

// Exact coefficients that no double holds: 1 -+ 2^-60 beside s^3 + s^2 + s rounds to
// (s + 1)(s^2 + 1), whose pair lies on the axis; 10^400 overflows the doubles.
TEST(RouthStable, ExactCoefficientsAreJudgedUnrounded) {
  auto q = [](const std::string& text) { return PyValue::from_rational(rt::Rational(text.c_str())); };
  const std::string two_to_60 = "1152921504606846976";
  const std::vector<Case> cases = {
      {L({q("1"), q("1"), q("1"), q("1152921504606846975/" + two_to_60)}), "True"},
      {L({q("1"), q("1"), q("1"), q("1152921504606846977/" + two_to_60)}), "False"},
      {L({q("-1"), q("-1"), q("-1"), q("-1152921504606846975/" + two_to_60)}), "True"},
      {L({q("1"), q("1" + std::string(400, '0')), q("1")}), "True"},
      {L({q("1"), q("0"), q("1")}), "False"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(routh_stable_exact(c.p)), c.expected) << rt::value_repr(c.p);
}

TEST(RouthStable, RefusesAPolynomialThatIsAConstant) {
  // A closed loop whose leading coefficient cancelled, e.g. [0.0, 4.0], has no poles to judge;
  // calling it stable would pass it as a sound design.
  const std::vector<Case> cases = {
      {L({f(0.0), f(4.0)}), kNoDegree}, {L(ints({5})), kNoDegree},    {L(ints({-2})), kNoDegree},
      {L(ints({0})), kNoDegree},        {L(ints({0, 0})), kNoDegree}, {L({}), kNoDegree},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(routh_stable(c.p)), c.expected) << rt::value_repr(c.p);
}

TEST(RouthStable, RuntimeErrorsPassThrough) {
  EXPECT_EQ(shown(routh_stable(L({f(1.0), f(std::numeric_limits<double>::quiet_NaN())}))),
            refused("cannot convert NaN to integer ratio"));
  EXPECT_EQ(shown(routh_stable(L({f(std::numeric_limits<double>::infinity()), f(1.0)}))), "Overflow");
  EXPECT_EQ(shown(routh_stable(L({c(1.0, 1.0), f(1.0)}))), "Type(\"a number is required\")");
}

TEST(RouthStable, LeavesItsArgument) {
  const PyValue p = L(ints({-1, -2, -3}));
  ASSERT_TRUE(routh_stable(p));
  EXPECT_EQ(rt::value_repr(p), "[-1, -2, -3]");
}

}  // namespace routh_test
}  // namespace ob::control

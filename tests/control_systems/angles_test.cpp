/*
 * Compares the shown text of each result with an expected string, so that values and refusals of
 * the pair finder and the range builder go through one kind of check.
 */
#include "numerics/angles.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/iteration_builtins.h"
#include "shown_result.h"

namespace ob::control {
namespace angles_test {

using namespace test_values;

struct PairCase {
  PyValue roots;
  std::string expected;
};

TEST(RequireOneConjugatePair, TheUpperMemberOfTheOnlyPair) {
  const std::string refusal = refused("this capability needs exactly one complex-conjugate pair of poles");
  // Complex values with a zero imaginary part, here -1 and -2, do not count as a pair, and two
  // pairs are refused with the same message as none.
  const std::vector<PairCase> cases = {
      {L({c(-1.0, 1.0), c(-1.0, -1.0), f(-2.0)}), "(-1+1j)"},
      {L({f(-1.0), f(-2.0)}), refusal},
      {L({c(-1.0, 1.0), c(-1.0, -1.0), c(-2.0, 3.0), c(-2.0, -3.0)}), refusal},
      {L({c(-1.0, 0.0), c(-2.0, 0.0)}), refusal},
      {L({}), refusal},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(shown(require_one_conjugate_pair(c.roots, s("poles"))), c.expected) << rt::value_repr(c.roots);
  }
  // The second argument supplies the wording after "pair of": the string above appears without
  // quotes, while this list appears as [1, 2].
  EXPECT_EQ(shown(require_one_conjugate_pair(L({}), L({i(1), i(2)}))),
            refused("this capability needs exactly one complex-conjugate pair of [1, 2]"));
}

TEST(IntRangeList, AsListOfRange) {
  EXPECT_EQ(shown(int_range_list(0, 3, 1)), "[0, 1, 2]");
  EXPECT_EQ(shown(int_range_list(0, 0, 1)), "[]");
  EXPECT_EQ(shown(int_range_list(2, 5, 1)), "[2, 3, 4]");
  // The stop is excluded going down too: after 5 and 3 the next value would be 1, already past 2.
  EXPECT_EQ(shown(int_range_list(5, 2, -2)), "[5, 3]");
  EXPECT_EQ(shown(int_range_list(0, 7, 3)), "[0, 3, 6]");
  EXPECT_EQ(shown(int_range_list(3, 0, 1)), "[]");
  EXPECT_EQ(shown(int_range_list(0, 1, 0)), refused("range() arg 3 must not be zero"));
  // A range no list could hold is refused before anything is allocated.
  EXPECT_EQ(shown(int_range_list(std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max(), 1)),
            "Unsupported(\"a sequence beyond 2**31 bytes\")");
}

}  // namespace angles_test
}  // namespace ob::control

/*
 * Checks polynomial arithmetic on coefficient lists, highest power first, over mixed number types.
 * Each case compares the printed form of a result or error, so that 7 and 7.0 count as different
 * and the type of each coefficient is tested along with its value. The tables cover trimming,
 * sums, products and powers; the last tests check that arguments stay unchanged and that products
 * count against the shared work meter.
 */
#include "numerics/coefficients.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/work_meter.h"
#include "shown_result.h"

namespace ob::control {
namespace coefficients_test {

using namespace test_values;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct OneList {
  PyValue p;
  std::string expected;
};

struct TwoLists {
  PyValue p;
  PyValue q;
  std::string expected;
};

TEST(CoefTrim, FloatsWithoutLeadingZeros) {
  // Zeros are dropped at the front alone, and a list of zeros keeps one 0.0, while an empty list
  // stays empty. Negative zero counts as zero; NaN does not and stops the trimming.
  const std::vector<OneList> cases = {
      {L({i(0), i(0), i(1), i(2)}), "[1.0, 2.0]"},
      {L({i(0), i(0)}), "[0.0]"},
      {L({}), "[]"},
      {T({i(0), i(3)}), "[3.0]"},
      {L({f(-0.0), i(1)}), "[1.0]"},
      {L({i(1), i(0), i(0)}), "[1.0, 0.0, 0.0]"},
      {L({f(kNaN), i(1)}), "[nan, 1.0]"},
      {L({frac(1, 4), b(true), s("2")}), "[0.25, 1.0, 2.0]"},
      {L({i(1), c(0.0, 1.0)}), "Type(\"a number is required\")"},
      {i(5), "Type(\"object is not iterable\")"},
  };
  for (const OneList& c : cases) EXPECT_EQ(shown(coef_trim(c.p)), c.expected) << rt::value_repr(c.p);
}

TEST(CoefAdd, AlignedAtTheConstantTermWithFloatPadding) {
  // The shorter list is padded in front with 0.0: [1, 2, 3] + [4] gives 1 + 0.0, 2 + 0.0 and 3 +
  // 4, so the padded places turn to floats and the last stays the integer 7. Sums that cancel are
  // not trimmed.
  const std::vector<TwoLists> cases = {
      {L({i(1), i(2), i(3)}), L({i(4)}), "[1.0, 2.0, 7]"},
      {L({f(1.0), f(2.0)}), L({f(3.0), f(4.0), f(5.0)}), "[3.0, 5.0, 7.0]"},
      {L({c(0.0, 1.0)}), L({f(1.0), f(2.0)}), "[1.0, (2+1j)]"},
      {L({i(1), i(-1)}), L({i(-1), i(1)}), "[0, 0]"},
      {L({}), L({}), "[]"},
      {L({s("a")}), L({i(1)}), "Type(\"unsupported operand for +\")"},
  };
  for (const TwoLists& c : cases) {
    EXPECT_EQ(shown(coef_add(c.p, c.q)), c.expected) << rt::value_repr(c.p) << " + " << rt::value_repr(c.q);
  }
}

TEST(CoefMul, ConvolutionAccumulatedFromFloatZeros) {
  // The length is len(p) + len(q) - 1, which explains the uneven empty cases: 0 + 1 - 1 = 0 gives
  // [], but 2 + 0 - 1 = 1 leaves one untouched 0.0. Adding to float zeros makes 2 * 3 come out as
  // 6.0.
  const std::vector<TwoLists> cases = {
      {L({f(1.0), f(2.0)}), L({f(1.0), f(3.0)}), "[1.0, 5.0, 6.0]"},
      {L({i(2)}), L({i(3)}), "[6.0]"},
      {L({}), L({f(1.0)}), "[]"},
      {L({f(1.0), f(2.0)}), L({}), "[0.0]"},
      {L({frac(1, 2)}), L({frac(1, 3)}), "[0.16666666666666666]"},
      {L({c(0.0, 1.0), i(1)}), L({c(0.0, 1.0), i(-1)}), "[(-1+0j), 0j, -1.0]"},
  };
  for (const TwoLists& c : cases) {
    EXPECT_EQ(shown(coef_mul(c.p, c.q)), c.expected) << rt::value_repr(c.p) << " * " << rt::value_repr(c.q);
  }
}

TEST(CoefPow, RepeatedProductFromOne) {
  const PyValue p = L({f(1.0), f(1.0)});
  EXPECT_EQ(shown(coef_pow(p, i(2))), "[1.0, 2.0, 1.0]");
  EXPECT_EQ(shown(coef_pow(p, b(true))), "[1.0, 1.0]");
  EXPECT_EQ(shown(coef_pow(L({i(7), i(9)}), i(0))), "[1.0]");
  // A negative exponent makes no multiplications, so it gives the starting [1.0] just as zero
  // does.
  EXPECT_EQ(shown(coef_pow(p, i(-3))), "[1.0]");
  EXPECT_EQ(shown(coef_pow(L({i(1), i(-1)}), 3)), "[1.0, -3.0, 3.0, -1.0]");
  EXPECT_EQ(shown(coef_pow(p, f(1.5))), "Type(\"an integer is required\")");
  // A float is refused even when its value is whole; a bool is accepted as 0 or 1.
  EXPECT_EQ(shown(coef_pow(p, f(2.0))), "Type(\"an integer is required\")");
  EXPECT_EQ(shown(coef_pow(p, big_int(30))), "Unsupported(\"an integer beyond 64 bits\")");
}

TEST(CoefPadLeftAndScale, NeverCutAndScalarOnTheLeft) {
  EXPECT_EQ(shown(coef_pad_left(L({f(1.0), f(2.0)}), 4)), "[0.0, 0.0, 1.0, 2.0]");
  EXPECT_EQ(shown(coef_pad_left(L({f(1.0), f(2.0)}), 1)), "[1.0, 2.0]");
  // Padding adds floats but leaves the existing entries as they are, and a tuple comes back as a
  // list.
  EXPECT_EQ(shown(coef_pad_left(T({i(3)}), 2)), "[0.0, 3]");
  EXPECT_EQ(shown(coef_scale(L({i(1), i(2)}), f(0.5))), "[0.5, 1.0]");
  EXPECT_EQ(shown(coef_scale(L({}), f(0.5))), "[]");
  EXPECT_EQ(shown(coef_scale(L({i(1), i(2)}), i(3))), "[3, 6]");
  // Scaling keeps the type of the plain product, so 2 * 1/2 remains a Fraction rather than
  // becoming 1.
  EXPECT_EQ(shown(coef_scale(L({i(1), i(2)}), frac(1, 2))), "[Fraction(1, 2), Fraction(1, 1)]");
}

TEST(CoefficientRoutines, LeaveTheirArgumentsAsTheyWere) {
  const PyValue p = L({i(0), i(1), i(2)});
  const PyValue q = L({i(3)});
  ASSERT_TRUE(coef_trim(p));
  ASSERT_TRUE(coef_add(p, q));
  ASSERT_TRUE(coef_mul(p, q));
  // The list already has the asked length of 3, the case where handing back the argument itself
  // would be tempting; the payloads must differ so that a change to the result can't reach p.
  rt::PyResult padded = coef_pad_left(p, 3);
  ASSERT_TRUE(padded);
  EXPECT_NE(padded.value().payload(), p.payload());
  EXPECT_EQ(rt::value_repr(p), "[0, 1, 2]");
  EXPECT_EQ(rt::value_repr(q), "[3]");
}

TEST(CoefficientRoutines, CountOnTheWorkMeter) {
  rt::WorkMeter& meter = rt::work_meter();
  // The limit is set relative to the steps already counted, since earlier work may have raised
  // them. Five more steps are too few for the 4 * 4 = 16 products below.
  meter.limit = meter.steps + 5;
  const PyValue p = L(std::vector<PyValue>(4, f(1.0)));
  EXPECT_EQ(shown(coef_mul(p, p)), "Unsupported(\"work limit\")");
  // The meter is held by reference, so the low limit and the interrupted flag would outlast this
  // test if they were not put back.
  meter.limit = std::numeric_limits<std::uint64_t>::max();
  meter.interrupted = false;
}

}  // namespace coefficients_test
}  // namespace ob::control

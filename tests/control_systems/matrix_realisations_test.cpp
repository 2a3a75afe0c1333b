/*
 * Checks the conversions between transfer functions and state-space models, and the characteristic
 * polynomial recursion that links them. Operands are parsed from text and results compared as
 * printed, so exact Fractions and floats are never confused. The last test chains both
 * conversions, passing the model from tf_to_ss straight to ss_to_tf.
 */
#include <gtest/gtest.h>

#include <string>

#include "matrix/realisations.h"
#include "matrix_test_support.h"
#include "named_results.h"

namespace ob::control {
namespace matrix_realisations_test {

using namespace testing;

// Coefficients run from the highest power down: [1, 3, 2] is s^2 + 3 s + 2.
struct Pair {
  const char* num;
  const char* den;
  std::string expected;
};

// Every entry the exact Fraction of the doubles given: C = num - D den keeps what floats would
// round away where num is nearly D den.
TEST(TfToSs, ControllableCanonicalFormInExactFractions) {
  // Leading zeros are dropped and both polynomials divided by the denominator's leading
  // coefficient. For [4] over [2, 6, 4] that leaves 2 over [1, 3, 2], so A's first row is -3, -2,
  // C is [0, 2] and D is 0.
  const Pair cases[] = {
      {"[1]", "[1, 3, 2]",
       "([[Fraction(-3, 1), Fraction(-2, 1)], [Fraction(1, 1), Fraction(0, 1)]], [Fraction(1, 1), "
       "Fraction(0, "
       "1)], [Fraction(0, 1), Fraction(1, 1)], Fraction(0, 1))"},
      {"[4]", "[2, 6, 4]",
       "([[Fraction(-3, 1), Fraction(-2, 1)], [Fraction(1, 1), Fraction(0, 1)]], [Fraction(1, 1), "
       "Fraction(0, "
       "1)], [Fraction(0, 1), Fraction(2, 1)], Fraction(0, 1))"},
      {"[0, 0, 1]", "[0, 1, 3, 2]",
       "([[Fraction(-3, 1), Fraction(-2, 1)], [Fraction(1, 1), Fraction(0, 1)]], [Fraction(1, 1), "
       "Fraction(0, "
       "1)], [Fraction(0, 1), Fraction(1, 1)], Fraction(0, 1))"},
      {"[3]", "[2, 1]", "([[Fraction(-1, 2)]], [Fraction(1, 1)], [Fraction(3, 2)], Fraction(0, 1))"},
      // C = 0.3 - 1.1 * 0.1 on the doubles' exact values, where floats would keep 0.19 rounded.
      {"[1.1, 0.3]", "[1.0, 0.1]",
       "([[Fraction(-3602879701896397, 36028797018963968)]], [Fraction(1, 1)], "
       "[Fraction(15414631298775267405508086113239, 81129638414606681695789005144064)], "
       "Fraction(2476979795053773, 2251799813685248))"},
  };
  for (const Pair& c : cases)
    EXPECT_EQ(shown_named(tf_to_ss(lit(c.num), lit(c.den))), c.expected) << c.num << " / " << c.den;
}

TEST(TfToSs, InputsThatCallersRefuseFirst) {
  const Pair cases[] = {
      {"[1]", "[0, 0]", "Index"},
      {"[1]", "[5]", "Index"},  // degree 0: A has no row 0
      // An improper numerator would be cut into another system; it is refused.
      {"[1, 2, 3]", "[1, 1]",
       "Value(\"the transfer function must be proper (numerator degree at most the denominator's)\")"},
  };
  for (const Pair& c : cases)
    EXPECT_EQ(shown_named(tf_to_ss(lit(c.num), lit(c.den))), c.expected) << c.num << " / " << c.den;
}

TEST(CharPoly, FaddeevLeVerrierInTheEntriesKind) {
  struct Case {
    const char* A;
    std::string expected;
  };
  const Case cases[] = {
      {"[[Q(5/2)]]", "([Fraction(1, 1), Fraction(-5, 2)], [[[Fraction(1, 1)]]])"},
      {"[[2.5]]", "([1.0, -2.5], [[[1.0]]])"},
      // Integer entries: the leading 1 stays an int, the divisions give floats.
      {"[[3]]", "([1, -3.0], [[[1]]])"},
      {"[[Q(0), Q(1)], [Q(-2), Q(-3)]]",
       "([Fraction(1, 1), Fraction(3, 1), Fraction(2, 1)], [[[Fraction(1, 1), Fraction(0, 1)], [Fraction(0, "
       "1), "
       "Fraction(1, 1)]], [[Fraction(3, 1), Fraction(1, 1)], [Fraction(-2, 1), Fraction(0, 1)]]])"},
      {"[[0.1, 0.2], [0.3, 0.4]]",
       "([1.0, -0.5, -0.019999999999999997], [[[1.0, 0.0], [0.0, 1.0]], [[-0.4, 0.2], [0.3, "
       "-0.09999999999999998]]])"},
      {"[]", "Index"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(char_poly(lit(c.A))), c.expected) << c.A;
  // Checkable by hand: the trace is 6, the principal 2 x 2 minors add to 3 + 2 + 6 = 11, and the
  // determinant is 8, negated for odd order.
  rt::PyResult third = char_poly(lit("[[Q(1), Q(2), Q(0)], [Q(0), Q(3), Q(1)], [Q(1), Q(0), Q(2)]]"));
  ASSERT_TRUE(third.ok());
  EXPECT_EQ(shown(third.value().as_tuple()[0]),
            "[Fraction(1, 1), Fraction(-6, 1), Fraction(11, 1), Fraction(-8, 1)]");
}

TEST(SsToTf, NumeratorFromTheRecursionMatrices) {
  struct Case {
    // B and C are flat lists and D a scalar, since the models have one input and one output.
    const char *A, *B, *C, *D;
    std::string expected;
  };
  // The numerator is D times the denominator plus C M_k B in position k. With D = 0.5, [0.5, 1.5,
  // 1.0] plus [0, 0, 1] gives [0.5, 1.5, 2.0].
  const Case cases[] = {
      {"[[Q(0), Q(1)], [Q(-2), Q(-3)]]", "[Q(0), Q(1)]", "[Q(1), Q(0)]", "Q(0)",
       "([Fraction(0, 1), Fraction(0, 1), Fraction(1, 1)], [Fraction(1, 1), Fraction(3, 1), Fraction(2, "
       "1)])"},
      {"[[0.0, 1.0], [-2.0, -3.0]]", "[0.0, 1.0]", "[1.0, 0.0]", "0.0", "([0.0, 0.0, 1.0], [1.0, 3.0, 2.0])"},
      // A float D makes the numerator float; den stays exact.
      {"[[Q(0), Q(1)], [Q(-2), Q(-3)]]", "[Q(0), Q(1)]", "[Q(1), Q(0)]", "0.5",
       "([0.5, 1.5, 2.0], [Fraction(1, 1), Fraction(3, 1), Fraction(2, 1)])"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown_named(ss_to_tf({lit(c.A), lit(c.B), lit(c.C), lit(c.D)})), c.expected) << c.A;
}

TEST(SsToTf, InvertsTfToSs) {
  struct Case {
    const char *num, *den;
    std::string expected;
  };
  // The round trip returns the normalised form, not the input text: [2, 1, 7] over [3, 1, 5] comes
  // back divided by 3, and a short numerator is padded with zeros to the denominator's length.
  const Case cases[] = {
      {"[1]", "[1, 3, 2]",
       "([Fraction(0, 1), Fraction(0, 1), Fraction(1, 1)], [Fraction(1, 1), Fraction(3, 1), Fraction(2, "
       "1)])"},
      {"[2, 1, 7]", "[3, 1, 5]",
       "([Fraction(2, 3), Fraction(1, 3), Fraction(7, 3)], [Fraction(1, 1), Fraction(1, 3), Fraction(5, "
       "3)])"},
  };
  for (const Case& c : cases) {
    rt::Result<StateSpace> model = tf_to_ss(lit(c.num), lit(c.den));
    // A failed conversion has no model to pass on, so the test stops here before value() is
    // called.
    ASSERT_TRUE(model.ok()) << shown_named(model);
    EXPECT_EQ(shown_named(ss_to_tf(model.value())), c.expected) << c.num << " / " << c.den;
  }
}

}  // namespace matrix_realisations_test
}  // namespace ob::control

/*
 * Checks state-feedback pole placement on small systems: the controllability matrix, the gain K
 * that gives A - B K a desired characteristic polynomial, and the closed-loop matrix itself.
 * Inputs are written as literals parsed by lit, and results are compared as text, so the kind of
 * number (int, Fraction or float) is checked along with its value. Error cases also fix the order
 * in which bad input is detected.
 */
#include <gtest/gtest.h>

#include <string>

#include "matrix/ackermann.h"
#include "matrix_test_support.h"

namespace ob::control {
namespace matrix_ackermann_test {

using namespace testing;

// For the first case B = [0, 1] and A B = [1, -3]; these are the columns, so the rows read [0, 1]
// and [1, -3]. With n = 1 only B appears and A's 5 has no effect. A B shorter than A ends in an
// Index error.
TEST(CtrbMatrix, ColumnsArePowersOfAAppliedToB) {
  struct Case {
    const char *A, *B;
    std::string expected;
  };
  const Case cases[] = {
      {"[[0, 1], [-2, -3]]", "[0, 1]", "[[0, 1], [1, -3]]"},
      {"[[5]]", "[7]", "[[7]]"},
      {"[[Q(1/2), 0], [0, 1]]", "[Q(1), Q(1)]",
       "[[Fraction(1, 1), Fraction(1, 2)], [Fraction(1, 1), Fraction(1, 1)]]"},
      {"[[0, 1], [-2, -3]]", "[0]", "Index"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(ctrb_matrix(lit(c.A), lit(c.B))), c.expected) << c.A << ", " << c.B;
}

TEST(PlacePolesAckermann, ExactGainForTheDesiredPolynomial) {
  struct Case {
    const char *A, *B, *alpha;
    std::string expected;
  };
  const std::string kDegree = "Value(\"the desired characteristic polynomial must have degree n\")";
  const std::string kLeading = "Value(\"the desired polynomial's leading coefficient must not be zero\")";
  const std::string kUncontrollable = "Value(\"(A, B) is not controllable: the poles cannot all be placed\")";
  // Coefficients run from the highest power down. In the third case A - B K has the polynomial s^2
  // + (3 + k2) s + (2 + k1); matching 1, 6, 25 gives k1 = 23 and k2 = 3. Gains are Fractions even
  // for int or float input.
  const Case cases[] = {
      {"[[0, 1], [0, 0]]", "[0, 1]", "[1, 4, 4]", "[Fraction(4, 1), Fraction(4, 1)]"},
      {"[[0, 1], [0, 0]]", "[0, 1]", "[2, 8, 8]", "[Fraction(4, 1), Fraction(4, 1)]"},  // normalised
      {"[[0, 1], [-2, -3]]", "[0, 1]", "[1, 6, 25]", "[Fraction(23, 1), Fraction(3, 1)]"},
      {"[[3]]", "[2]", "[1, 5]", "[Fraction(4, 1)]"},
      {"[[1, 1], [0, 1]]", "[0, 1]", "[1, 0, 0]", "[Fraction(1, 1), Fraction(2, 1)]"},  // deadbeat
      {"[[0, 0], [1, 0]]", "[1, 0]", "[1, 10, 25]",
       "[Fraction(10, 1), Fraction(25, 1)]"},  // observer by duality
      // B = 0.1 is the double's exact value, so K is exact for it.
      {"[[0.0]]", "[0.1]", "[1, 1]", "[Fraction(36028797018963968, 3602879701896397)]"},
      {"[[1.0, 0.5, 0.0], [0.0, 0.2, 1.0], [0.3, 0.0, -1.0]]", "[0.0, 0.0, 1.0]", "[1.0, 3.0, 3.0, 1.0]",
       "[Fraction(293634695704556339, 18014398509481984), "
       "Fraction(2544225460682065553832613889661993, 324518553658426726783156020576256), "
       "Fraction(57646075230342349, 18014398509481984)]"},
      {"[[-1, 0], [0, -2]]", "[1, 0]", "[1, 4, 4]", kUncontrollable},
      // The length is tested first, then the leading coefficient, then controllability.
      {"[[0, 1], [0, 0]]", "[0, 1]", "[1, 4]", kDegree},
      {"[[0, 1], [0, 0]]", "[0, 1]", "[0, 1, 4]", kLeading},
      {"[[0, 1], [0, 0]]", "[0, 1]", "[0, 4]", kDegree},
      {"[[-1, 0], [0, -2]]", "[1, 0]", "[0, 4]", kDegree},
      {"[[-1, 0], [0, -2]]", "[1, 0]", "[0.0, 1, 4]", kLeading},
      // The conversions come before every test.
      {"[[0, 1], [0, 0]]", "[0, None]", "[1]",
       "Type(\"argument should be a string or a Rational instance\")"},
      {"[[0, 1], [0, 0]]", "[0, 1]", "[1, nan, 4]", "Value(\"cannot convert NaN to integer ratio\")"},
      {"[[0, 1], [0, 0]]", "[0]", "[1, 4, 4]", "Index"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown(place_poles_ackermann(lit(c.A), lit(c.B), lit(c.alpha))), c.expected)
        << c.A << ", " << c.B << ", " << c.alpha;
}

// With K = [4, 4], B K is [[0, 0], [4, 4]], and subtracting it from A leaves [[0, 1], [-4, -4]].
// This is the gain found above for the same A and B, and its polynomial is s^2 + 4 s + 4.
TEST(ClosedLoopMatrix, ProductFirstThenDifference) {
  EXPECT_EQ(shown(closed_loop_matrix(lit("[[0, 1], [0, 0]]"), lit("[0, 1]"), lit("[4, 4]"))),
            "[[0, 1], [-4, -4]]");
  // The entries' kind is not forced to Fraction here: a float B times the gain 1/2 gives a float,
  // so the result is all floats.
  EXPECT_EQ(shown(closed_loop_matrix(lit("[[0.0, 1.0], [0.0, 0.0]]"), lit("[0.0, 1.0]"), lit("[Q(1/2), 2]"))),
            "[[0.0, 1.0], [-0.5, -2.0]]");
}

}  // namespace matrix_ackermann_test
}  // namespace ob::control

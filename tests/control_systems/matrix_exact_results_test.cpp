// The shaping of exact state-space results: Fractions shown as 12-digit floats, the spectrum of a
// matrix whose characteristic polynomial is formed exactly, and a regulator's answer from a
// Riccati solver.

#include <gtest/gtest.h>

#include <string>

#include "matrix/exact_spectrum.h"
#include "matrix/regulator_answer.h"
#include "matrix/riccati_continuous.h"
#include "matrix/riccati_discrete.h"
#include "matrix/rounded_entries.h"
#include "matrix_test_support.h"

namespace ob::control {
namespace {

using testing::lit;
using testing::shown;

TEST(RoundedEntries, ExactEntriesBecomeTwelveDigitFloats) {
  struct Case {
    const char* value;
    std::string expected;
  };
  const Case cases[] = {
      {"Q(1/3)", "0.333333333333"},
      {"[Q(-1/12), Q(0), Q(5)]", "[-0.0833333333333, 0.0, 5.0]"},
      {"[[Q(1/2), Q(1/3)], [Q(1/3), Q(1/4)]]", "[[0.5, 0.333333333333], [0.333333333333, 0.25]]"},
      // Ints and floats are converted too; a negative zero is shown as 0.0.
      {"[[2, -0.0], [0.1, 1e-300]]", "[[2.0, 0.0], [0.1, 1e-300]]"},
      {"[]", "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(rounded_entries(lit(c.value))), c.expected) << c.value;
}

// The polynomial is exact for the doubles' values (shown rounded); the eigenvalues are its roots
// to every digit shown: close ones stay apart, repeated ones are exact copies, small ones keep their size.
TEST(ExactSpectrum, ExactPolynomialAndItsRootsToTheTwelfthDigit) {
  struct Case {
    const char* M;
    std::string char_poly;
    std::string eigenvalues;
  };
  const Case cases[] = {
      {"[[Q(0), Q(1)], [Q(-2), Q(-3)]]", "[1.0, 3.0, 2.0]", "[-2.0, -1.0]"},
      {"[[0.1, 0.2], [0.3, 0.4]]", "[1.0, -0.5, -0.02]", "[-0.0372281323269, 0.537228132327]"},
      {"[[2.5]]", "[1.0, -2.5]", "[2.5]"},
      {"[[1.0, 0.0], [0.0, 1.00000001]]", "[1.0, -2.00000001, 1.00000001]", "[1.0, 1.00000001]"},
      {"[[2.0, 1e-07], [1e-07, 2.0]]", "[1.0, -4.0, 4.0]", "[1.9999999, 2.0000001]"},
      {"[[1.0, 0.0, 0.0], [0.0, 1.000001, 0.0], [0.0, 0.0, -1000.0]]",
       "[1.0, 997.999999, -1999.000999, 1000.001]", "[-1000.0, 1.0, 1.000001]"},
      {"[[2.0, 1.0], [0.0, 2.0]]", "[1.0, -4.0, 4.0]", "[2.0, 2.0]"},
      {"[[1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]", "[1.0, -3.0, 3.0, -1.0]", "[1.0, 1.0, 1.0]"},
      {"[[0.0, 1.0], [0.0, 0.0]]", "[1.0, 0.0, 0.0]", "[0.0, 0.0]"},
      {"[[0.0, 1.0], [-5.0, -2.0]]", "[1.0, 2.0, 5.0]", "[(-1-2j), (-1+2j)]"},
      // A pair on the imaginary axis has the real part 0.0; one whose real part lies past the
      // twelfth digit of its modulus is shown alike.
      {"[[0.0, 1.0], [-1.0, 0.0]]", "[1.0, 0.0, 1.0]", "[-1j, 1j]"},
      {"[[-1e-14, 1.0], [-1.0, -1e-14]]", "[1.0, 2e-14, 1.0]", "[-1j, 1j]"},
      // A pair whose imaginary part lies past the twelfth digit shows as two real eigenvalues.
      {"[[1.0, 1e-14], [-1e-14, 1.0]]", "[1.0, -2.0, 1.0]", "[1.0, 1.0]"},
      // An eigenvalue far below the largest keeps its own digits, and its sign.
      {"[[-1.0, 0.0], [0.0, -1e-13]]", "[1.0, 1.0, 1e-13]", "[-1.0, -1e-13]"},
  };
  for (const Case& c : cases) {
    const rt::Result<Spectrum> s = exact_spectrum(lit(c.M));
    ASSERT_TRUE(s.ok()) << c.M;
    EXPECT_EQ(shown(rounded_entries(s.value().char_poly)), c.char_poly) << c.M;
    EXPECT_EQ(shown(s.value().eigenvalues), c.eigenvalues) << c.M;
  }
}

TEST(ExactSpectrum, LargestRealPartOverRealAndComplexRoots) {
  struct Case {
    const char* roots;
    std::string expected;
  };
  const Case cases[] = {
      {"[-2.0, -1.0]", "-1.0"},
      {"[C(-1.0, -2.0), C(-1.0, 2.0), -3.0]", "-1.0"},
      {"[C(0.0, -1.0), C(0.0, 1.0)]", "0.0"},
      {"[-3.0, C(0.5, 1.0), C(0.5, -1.0)]", "0.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(largest_real_part(lit(c.roots))), c.expected) << c.roots;
}

// The answer as the tuple text (K, P, poles), or the error.
std::string shown_answer(const rt::Result<RegulatorAnswer>& answer) {
  if (!answer.ok()) return shown(rt::PyResult(answer.error()));
  return shown(rt::make_tuple({answer.value().K, answer.value().P, answer.value().poles}));
}

// K and P keep 12 digits; the poles come from the unrounded gain.
TEST(RegulatorAnswer, TidiedGainAndSolutionWithTheClosedLoopPoles) {
  EXPECT_EQ(shown_answer(regulator_answer(solve_care, lit("[[0.0, 1.0], [0.0, 0.0]]"), lit("[0.0, 1.0]"),
                                          lit("[[1.0, 0.0], [0.0, 1.0]]"), lit("1.0"))),
            "([1.0, 1.73205080757], [[1.73205080757, 1.0], [1.0, 1.73205080757]], "
            "[(-0.866025403784-0.5j), (-0.866025403784+0.5j)])");
  EXPECT_EQ(
      shown_answer(regulator_answer(solve_dare, lit("[[1.0]]"), lit("[1.0]"), lit("[[1.0]]"), lit("1.0"))),
      "([0.61803398875], [[1.61803398875]], [0.38196601125])");
  // The solver's refusal passes through.
  EXPECT_EQ(shown_answer(regulator_answer(solve_care, lit("[[0.0, 1.0], [0.0, 0.0]]"), lit("[0.0, 0.0]"),
                                          lit("[[1.0, 0.0], [0.0, 1.0]]"), lit("1.0"))),
            "Value(\"(A, B) must be controllable\")");
}

}  // namespace
}  // namespace ob::control

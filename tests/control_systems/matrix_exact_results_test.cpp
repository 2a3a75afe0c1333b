// The shaping of exact state-space results: Fractions shown as 12-digit floats, the spectrum of a
// matrix whose characteristic polynomial is formed exactly, the roots as shown (repeated roots
// exact, a root on a tie of its twelfth digit rounded to even once proven to lie on it, a
// certification past its budget refused at once), and a regulator's answer from a Riccati solver.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "matrix/exact_spectrum.h"
#include "matrix/riccati/continuous.h"
#include "matrix/riccati/discrete.h"
#include "matrix/riccati/regulator_answer.h"
#include "matrix/rounded_entries.h"
#include "matrix_test_support.h"
#include "numerics/certified_work.h"
#include "numerics/shown_roots.h"
#include "runtime/work_meter.h"
#include "thread_cpu_clock.h"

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
    EXPECT_EQ(shown(shown_root_values(s.value().eigenvalues)), c.eigenvalues) << c.M;
  }
}

// Eigenvalues packed far below their twelfth digit (a cycle of 5e-324 around 1, a tridiagonal
// with 1e-300 beside it), spread to 1e300, and repeated in a single Jordan block: each shown to
// its digits, a cluster counted rather than split, within a second of processor time; a
// characteristic polynomial beyond the floats' range refused before its roots.
TEST(ExactSpectrum, ExtremeMatricesWithinASecond) {
  struct Case {
    const char* M;
    std::string eigenvalues;
  };
  const Case cases[] = {
      {"[[1.0, 5e-324, 0.0, 0.0], [0.0, 1.0, 5e-324, 0.0], [0.0, 0.0, 1.0, 5e-324], [5e-324, 0.0, 0.0, 1.0]]",
       "[1.0, 1.0, 1.0, 1.0]"},
      {"[[1.0, 5e-324, 0.0, 0.0, 0.0, 0.0], [0.0, 1.0, 5e-324, 0.0, 0.0, 0.0], [0.0, 0.0, 1.0, 5e-324, 0.0, "
       "0.0], [0.0, 0.0, 0.0, 1.0, 5e-324, 0.0], [0.0, 0.0, 0.0, 0.0, 1.0, 5e-324], [5e-324, 0.0, 0.0, 0.0, "
       "0.0, 1.0]]",
       "[1.0, 1.0, 1.0, 1.0, 1.0, 1.0]"},
      {"[[1.0, 1e-300, 0.0, 0.0, 0.0, 0.0], [1e-300, 1.0, 1e-300, 0.0, 0.0, 0.0], [0.0, 1e-300, 1.0, 1e-300, "
       "0.0, 0.0], [0.0, 0.0, 1e-300, 1.0, 1e-300, 0.0], [0.0, 0.0, 0.0, 1e-300, 1.0, 1e-300], [0.0, 0.0, "
       "0.0, 0.0, 1e-300, 1.0]]",
       "[1.0, 1.0, 1.0, 1.0, 1.0, 1.0]"},
      {"[[-1e300, 5e-324, 0.0, 0.0], [0.0, -1e300, 5e-324, 0.0], [0.0, 0.0, -1e300, 5e-324], [5e-324, 0.0, "
       "0.0, -1e300]]",
       "[-1e+300, -1e+300, -1e+300, -1e+300]"},
      {"[[-16.0, -96.0, -256.0, -256.0], [1.0, 0.0, 0.0, 0.0], [0.0, 1.0, 0.0, 0.0], [0.0, 0.0, 1.0, 0.0]]",
       "[-4.0, -4.0, -4.0, -4.0]"},
      // A real part past the twelfth digit of its modulus shows as 0.0.
      {"[[1e-300, 1e300], [-1e300, 1e-300]]", "[-1e+300j, 1e+300j]"},
  };
  for (const Case& c : cases) {
    const auto start = ob::testing::ThreadCpuClock::now();
    const rt::PyResult eigenvalues = matrix_eigenvalues(lit(c.M));
    EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(1)) << c.M;
    EXPECT_EQ(shown(eigenvalues), c.eigenvalues) << c.M;
  }
  const auto start = ob::testing::ThreadCpuClock::now();
  const rt::Result<Spectrum> beyond =
      exact_spectrum(lit("[[1e300, 5e-324, 0.0, 0.0], [0.0, 1e300, 5e-324, 0.0], [0.0, 0.0, 1e300, 5e-324], "
                         "[5e-324, 0.0, 0.0, 1e300]]"));
  EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::milliseconds(100));
  ASSERT_FALSE(beyond.ok());
  EXPECT_EQ(beyond.error().message, "the result is out of the floating-point range for these inputs");
}

std::string shown_text(const rt::Result<std::vector<ShownRoot>>& roots) {
  if (!roots.ok()) return roots.error().message;
  std::string text;
  for (const ShownRoot& r : roots.value()) {
    std::ostringstream out;
    out.precision(12);
    out << r.re;
    if (r.complex) out << (r.im < 0 ? "" : "+") << r.im << "j";
    text += (text.empty() ? "" : " ") + out.str();
  }
  return text;
}

ExactPolynomial descending(const std::vector<const char*>& coefficients) {
  std::vector<rt::Rational> ascending;
  for (auto c = coefficients.rbegin(); c != coefficients.rend(); ++c) ascending.emplace_back(*c);
  return ExactPolynomial(ascending);
}

TEST(ShownRoots, RepeatedClusteredAndTiedRoots) {
  struct Case {
    std::vector<const char*> coefficients;  // highest power first
    std::string roots;
  };
  const Case cases[] = {
      // (s + 4)^3 (s^2 + 2 s + 26) (s^2 + 6 s + 10): -4 three times, exactly.
      {{"1", "20", "192", "1200", "5188", "14640", "23744", "16640"}, "-4 -4 -4 -3-1j -3+1j -1-5j -1+5j"},
      // (s + 1)^8 s^2 (s^2 + 1)^4: every multiplicity its own factor.
      {{"1", "8", "32", "88", "188", "328", "480", "600", "646", "600", "480", "328", "188", "88", "32", "8",
        "1", "0", "0"},
       "-1 -1 -1 -1 -1 -1 -1 -1 0-1j 0-1j 0-1j 0-1j 0 0 0+1j 0+1j 0+1j 0+1j"},
      // The doubles' root of s^2 + 2.00005 s + 1.00005 is -1.00004999999556.
      {{"1", "1125928054340295/562949953421312", "4503824807351865/4503599627370496"}, "-1.00005 -1"},
      // Roots on a tie of the twelfth digit, alone and beside another root: rounded to even.
      {{"200000000000", "-200000000001"}, "1"},
      {{"200000000000", "-200000000003"}, "1.00000000002"},
      {{"4096", "-12289", "8194"}, "1.00024414062 2"},
      // Pairs with a part on a tie: the real part (-1.000244140625, -2^-18), the imaginary part
      // (1.000244140625), both.
      {{"1", "4097/2048", "5"}, "-1.00024414062-1.99987791106j -1.00024414062+1.99987791106j"},
      {{"1", "1/131072", "1"}, "-3.81469726562e-06-0.999999999993j -3.81469726562e-06+0.999999999993j"},
      {{"1", "2", "33562625/16777216"}, "-1-1.00024414062j -1+1.00024414062j"},
      {{"1", "-4097/2048", "16785409/8388608"}, "1.00024414062-1.00024414062j 1.00024414062+1.00024414062j"},
      // Near a tie but not on it, by 2^-200 and 1e-60 (boxes of 128 bits still straddle it): the
      // side they lie on.
      {{"1",
        "-1607330363117451943089701829180113081673209390998071837458433/"
        "803469022129495137770981046170581301261101496891396417650688",
        "7748010652373097096968484868257240609816871356237056958041006676344626074385948343943138627423710716"
        "171199046058497802241/"
        "2582249878086908589655919172003011874329705792829223512830659356540647622016841194629645353280137831"
        "435903171972747493376"},
       "1.00024414063-1.41421356237j 1.00024414063+1.41421356237j"},
      {{"1000000000000000000000000000000000000000000000000000000000000",
        "-1000000000005000000000000000000000000000000000000000000000001"},
       "1.00000000001"},
      // Two roots 1.000000000005 +- 1e-20 j (their imaginary parts past the twelfth digit) both
      // on the tie; two real roots 1.000000000005 -+ 1e-30 on either side of it.
      {{"1", "-200000000001/100000000000",
        "10000000000100000000000250000000000000001/10000000000000000000000000000000000000000"},
       "1 1"},
      {{"1", "-200000000001/100000000000",
        "1000000000010000000000024999999999999999999999999999999999999/"
        "1000000000000000000000000000000000000000000000000000000000000"},
       "1 1.00000000001"},
  };
  for (const Case& c : cases) {
    const auto start = ob::testing::ThreadCpuClock::now();
    EXPECT_EQ(shown_text(shown_roots(descending(c.coefficients))), c.roots) << c.coefficients[1];
    EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(1)) << c.coefficients[1];
  }
}

// (s - r)^2 - 2^(-2 bits) with r = 1.000000000005, a tie of the twelfth digit: two real roots
// 2^-bits either side of it, one shown 1.0 and the other 1.00000000001.
ExactPolynomial straddling_pair(unsigned long bits) {
  const rt::Rational r("200000000001/200000000000");
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 2, 2 * bits);
  rt::Rational c = r * r - rt::Rational(mpz_class(1), power);
  c.canonicalize();
  return {c, -2 * r, 1};
}

TEST(ShownRoots, PastItsBudgetRefusedAndChargedToTheMeter) {
  // Two roots 2^-262144 either side of a tie, which no root lies on: only boxes narrower than
  // their distance show them, at 2^18 bits or more, and the rounds and exact tests of the tie on
  // the way there (each priced at the coefficients' half a million bits) pass the budget long
  // before. The same pair 2^-100 apart shows at once.
  {
    const rt::RequestWork request;
    const auto start = ob::testing::ThreadCpuClock::now();
    EXPECT_EQ(shown_text(shown_roots(straddling_pair(1ul << 18))),
              "the answer cannot be certified to the digits shown within the work one request may take");
    EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(1));
  }
  {
    const rt::RequestWork request;
    EXPECT_EQ(shown_text(shown_roots(straddling_pair(100))), "1 1.00000000001");
  }
  // The budget is the request's, its other work included: once that is spent, even the easiest
  // roots are refused, and a new request starts with the whole budget again.
  {
    const rt::RequestWork request;
    rt::work_meter().steps += kRequestWorkBudget;
    EXPECT_EQ(shown_text(shown_roots(descending({"1", "3", "2"}))),
              "the answer cannot be certified to the digits shown within the work one request may take");
  }
  {
    const rt::RequestWork request;
    EXPECT_EQ(shown_text(shown_roots(descending({"1", "3", "2"}))), "-2 -1");
  }
  // A work limit stops the certification as it stops any runtime work.
  rt::WorkMeter& meter = rt::work_meter();
  const rt::WorkMeter saved = meter;
  meter.limit = meter.steps + 10;
  const rt::Result<std::vector<ShownRoot>> limited = shown_roots(descending({"1", "3", "2"}));
  const bool interrupted = meter.interrupted;
  meter = saved;
  ASSERT_FALSE(limited.ok());
  EXPECT_EQ(limited.error().message, "work limit");
  EXPECT_TRUE(interrupted);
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

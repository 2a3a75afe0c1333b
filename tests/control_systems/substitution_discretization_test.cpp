#include "numerics/substitution_discretization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shown_result.h"

namespace ob::control {
namespace substitution_discretization_test {

using namespace test_values;

const std::string kProper =
    "the transfer function must be proper (numerator degree at most the denominator's)";

using test_values::shown;

// The read inputs shown as the tuple (num, den, T), or the refusal.
std::string shown(const rt::Result<DiscretizationInputs>& read) {
  if (!read) return read.error().debug_text();
  return rt::value_repr(rt::make_tuple({read.value().num, read.value().den, read.value().T}));
}

// The discretization of G = num/den under s = g (z - 1)/r(z), T = 0.1 read with it.
std::string discretized(const PyValue& num, const PyValue& den, const rt::Rational& g,
                        const ExactPolynomial& r) {
  rt::Result<DiscretizationInputs> inputs = read_discretization_inputs(num, den, f(0.1));
  if (!inputs) return shown(inputs);
  return shown(discretized_exactly(inputs.value(), g, r));
}

const ExactPolynomial kTustin{1, 1};
const ExactPolynomial kForward{1};
const ExactPolynomial kBackward{0, 1};

TEST(DiscretizationBySubstitution, FirstOrderLagByEachMethod) {
  const PyValue num = L({f(1.0)});
  const PyValue den = L({f(1.0), f(1.0)});
  EXPECT_EQ(discretized(num, den, 20, kTustin),
            "{'numz': [0.047619047619, 0.047619047619], 'denz': [1.0, -0.904761904762]}");
  EXPECT_EQ(discretized(num, den, 10, kForward), "{'numz': [0.0, 0.1], 'denz': [1.0, -0.9]}");
  EXPECT_EQ(discretized(num, den, 10, kBackward),
            "{'numz': [0.0909090909091, 0.0], 'denz': [1.0, -0.909090909091]}");
  // A zero of G at s = 2/T: the substituted numerator loses its leading term and is padded back.
  EXPECT_EQ(discretized(L({i(1), i(-20)}), den, 20, kTustin),
            "{'numz': [0.0, -1.90476190476], 'denz': [1.0, -0.904761904762]}");
  // A pole at s = 2/T: the denominator loses its leading term; the numerator is not cut.
  EXPECT_EQ(discretized(num, L({i(1), i(-20)}), 20, kTustin), "{'numz': [-0.025, -0.025], 'denz': [1.0]}");
}

TEST(DiscretizationBySubstitution, ExactCoefficientsRoundedOnce) {
  // Forward difference of 1/(s + a), g = 10: denz [1, (a - 10)/10], exactly the 12-digit tie
  // 0.007635498046875, which rounds to its even neighbour; the quotient's double lies below it.
  EXPECT_EQ(discretized(L({f(1.0)}), L({f(1.0), f(10.07635498046875)}), 10, kForward),
            "{'numz': [0.0, 0.1], 'denz': [1.0, 0.00763549804688]}");
  // s^2 + 3s + 2 with s = (z - 1)/(z + 1): (z-1)^2 + 3(z-1)(z+1) + 2(z+1)^2 = 6z^2 + 2z, and a
  // numerator s^2 that becomes (z - 1)^2 over it.
  EXPECT_EQ(
      discretized(L({i(1), i(0), i(0)}), L({i(1), i(3), i(2)}), 1, kTustin),
      "{'numz': [0.166666666667, -0.333333333333, 0.166666666667], 'denz': [1.0, 0.333333333333, 0.0]}");
  // A substituted denominator below the doubles reads as vanished; a numerator of 5e307 g beyond
  // them only on the way: its normalised coefficients are ordinary.
  EXPECT_EQ(discretized(L({f(1.0)}), L({f(1.0), f(0.0), f(0.0)}),
                        rt::Rational(1) / (rt::Rational(mpz_class(1) << 665)), kForward),
            refused("the discrete denominator vanishes"));
  EXPECT_EQ(discretized(L({f(5e307), f(1.0)}), L({f(1.0), f(1.0)}), 100, kForward),
            "{'numz': [5e+307, -5e+307], 'denz': [1.0, -0.99]}");
}

TEST(DiscretizationBySubstitution, TranscendentalConstantOnBalls) {
  // g = 2 on balls gives what the exact substitution gives.
  rt::Result<DiscretizationInputs> inputs =
      read_discretization_inputs(L({i(3), i(1)}), L({i(1), i(5), i(7)}), f(0.1));
  ASSERT_TRUE(inputs);
  const ConstantBall two = [](arb_ptr g, slong) { arb_set_si(g, 2); };
  EXPECT_EQ(shown(discretized_on_balls(inputs.value(), two, kTustin)),
            shown(discretized_exactly(inputs.value(), 2, kTustin)));
}

struct FinishCase {
  PyValue numz;
  PyValue denz;
  std::string expected;
};

TEST(DiscretizeBySubstitution, NormalisesCleansAndRounds) {
  const std::vector<FinishCase> cases = {
      {L({f(1.0), f(1.0)}), L({f(21.0), f(-19.0)}),
       "{'numz': [0.047619047619, 0.047619047619], 'denz': [1.0, -0.904761904762]}"},
      {L({f(1.0), f(1e-14)}), L({f(1.0), f(1.0)}), "{'numz': [1.0, 0.0], 'denz': [1.0, 1.0]}"},
      {L({f(1.0), f(1e-13)}), L({f(1.0), f(1.0)}), "{'numz': [1.0, 0.0], 'denz': [1.0, 1.0]}"},
      {L({f(1.0), f(2e-13)}), L({f(1.0), f(1.0)}), "{'numz': [1.0, 2e-13], 'denz': [1.0, 1.0]}"},
      // The denominator is not cleaned.
      {L({f(1.0)}), L({f(1.0), f(1e-20)}), "{'numz': [0.0, 1.0], 'denz': [1.0, 1e-20]}"},
      // A numerator that vanished comes out as zeros as long as the denominator.
      {L({f(0.0), f(0.0)}), L({f(2.0), f(1.0)}), "{'numz': [0.0, 0.0], 'denz': [1.0, 0.5]}"},
      {L({f(1e-310)}), L({f(1.0), f(1.0)}), "{'numz': [0.0, 1e-310], 'denz': [1.0, 1.0]}"},
      {L({f(-0.0), f(2.0)}), L({f(-2.0), f(0.0)}), "{'numz': [0.0, -1.0], 'denz': [1.0, 0.0]}"},
      {L({f(1.0)}), L({f(0.0), f(-0.0)}), refused("the discrete denominator vanishes")},
  };
  for (const FinishCase& c : cases) {
    EXPECT_EQ(shown(discretize_by_substitution(c.numz, c.denz)), c.expected)
        << rt::value_repr(c.numz) << " / " << rt::value_repr(c.denz);
  }
}

TEST(ReadDiscretizationInputs, ProperTransferFunctionAndPositivePeriod) {
  EXPECT_EQ(shown(read_discretization_inputs(L({i(0), i(2)}), T({i(1), i(3)}), i(1))),
            "([2.0], [1.0, 3.0], 1.0)");
  EXPECT_EQ(shown(read_discretization_inputs(L({i(1), i(0)}), L({i(1), i(3)}), f(0.1))),
            "([1.0, 0.0], [1.0, 3.0], 0.1)");
  EXPECT_EQ(shown(read_discretization_inputs(L({i(1), i(2), i(3)}), L({i(1), i(3)}), f(0.1))),
            refused(kProper));
  EXPECT_EQ(shown(read_discretization_inputs(L({i(1)}), L({i(3)}), f(0.1))),
            refused("the denominator needs degree 1 or more"));
  EXPECT_EQ(shown(read_discretization_inputs(L({i(1)}), L({i(1), i(3)}), f(0.0))),
            refused("T must be positive"));
  EXPECT_EQ(shown(read_discretization_inputs(L({i(1)}), L({i(1), i(3)}), b(true))),
            refused("T must be a finite number"));
  // The transfer function is checked before the period.
  EXPECT_EQ(shown(read_discretization_inputs(L({i(0)}), L({i(1), i(3)}), f(-1.0))),
            refused("the numerator must not be zero"));
}

}  // namespace substitution_discretization_test
}  // namespace ob::control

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

struct Substitution {
  double g;
  PyValue q;
  PyValue r;
};

// The substituted pair of G = num/den, as the substitution methods form it, finished.
std::string discretized(const PyValue& num, const PyValue& den, const Substitution& by) {
  rt::Result<DiscretizationInputs> inputs = read_discretization_inputs(num, den, f(0.1));
  if (!inputs) return shown(inputs);
  const PyValue n = inputs.value().num;
  const PyValue d = inputs.value().den;
  const auto degree = static_cast<std::int64_t>(d.as_list().size()) - 1;
  rt::PyResult numz = bilinear_substitution(n, degree, f(by.g), by.q, by.r);
  rt::PyResult denz = bilinear_substitution(d, degree, f(by.g), by.q, by.r);
  if (!numz) return shown(numz);
  if (!denz) return shown(denz);
  return shown(discretize_by_substitution(numz.value(), denz.value()));
}

TEST(DiscretizationBySubstitution, FirstOrderLagByEachMethod) {
  const PyValue num = L({f(1.0)});
  const PyValue den = L({f(1.0), f(1.0)});
  const Substitution tustin{2.0 / 0.1, L({f(1.0), f(-1.0)}), L({f(1.0), f(1.0)})};
  const Substitution forward_euler{1.0 / 0.1, L({f(1.0), f(-1.0)}), L({f(1.0)})};
  const Substitution backward_euler{1.0 / 0.1, L({f(1.0), f(-1.0)}), L({f(1.0), f(0.0)})};
  EXPECT_EQ(discretized(num, den, tustin),
            "{'numz': [0.047619047619, 0.047619047619], 'denz': [1.0, -0.904761904762]}");
  EXPECT_EQ(discretized(num, den, forward_euler), "{'numz': [0.0, 0.1], 'denz': [1.0, -0.9]}");
  EXPECT_EQ(discretized(num, den, backward_euler),
            "{'numz': [0.0909090909091, 0.0], 'denz': [1.0, -0.909090909091]}");
  // A zero of G at s = 2/T: the substituted numerator loses its leading term and is padded back.
  EXPECT_EQ(discretized(L({i(1), i(-20)}), den, tustin),
            "{'numz': [0.0, -1.90476190476], 'denz': [1.0, -0.904761904762]}");
  // A pole at s = 2/T: the denominator loses its leading term; the numerator is not cut.
  EXPECT_EQ(discretized(num, L({i(1), i(-20)}), tustin), "{'numz': [-0.025, -0.025], 'denz': [1.0]}");
}

TEST(BilinearSubstitution, BeforeNormalisation) {
  const PyValue q = L({f(1.0), f(-1.0)});
  const PyValue r = L({f(1.0), f(1.0)});
  EXPECT_EQ(shown(bilinear_substitution(L({f(1.0)}), 1, f(20.0), q, r)), "[1.0, 1.0]");
  EXPECT_EQ(shown(bilinear_substitution(L({f(1.0), f(1.0)}), 1, f(20.0), q, r)), "[21.0, -19.0]");
  // s^2 + 3s + 2 with s = (z - 1)/(z + 1): (z-1)^2 + 3(z-1)(z+1) + 2(z+1)^2.
  EXPECT_EQ(shown(bilinear_substitution(L({f(1.0), f(3.0), f(2.0)}), 2, f(1.0), q, r)), "[6.0, 2.0, 0.0]");
  // With r = [1.0] the terms have different lengths and are aligned at the constant term.
  EXPECT_EQ(shown(bilinear_substitution(L({f(1.0), f(0.0), f(0.0)}), 2, f(1.0), q, L({f(1.0)}))),
            "[1.0, -2.0, 1.0]");
}

TEST(BilinearSubstitution, AZeroCoefficientFormsNoTerm) {
  // g^2 overflows; a zero coefficient of s^2 never raises it.
  const PyValue q = L({f(1.0), f(-1.0)});
  const PyValue r = L({f(1.0), f(1.0)});
  EXPECT_EQ(shown(bilinear_substitution(L({f(0.0), f(-0.0), f(1.0)}), 2, f(1e200), q, r)), "[1.0, 2.0, 1.0]");
  EXPECT_EQ(shown(bilinear_substitution(L({f(1.0), f(0.0), f(1.0)}), 2, f(1e200), q, r)), "Overflow");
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

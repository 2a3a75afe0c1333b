#include "framework/finite_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "procedures/procedure_results.h"
#include "runtime/text_forms.h"
#include "test_values.h"

namespace ob::control {
namespace finite_values_test {

using namespace test_values;

using rt::PyValue;

constexpr double kInf = std::numeric_limits<double>::infinity();

PyValue outputs(PyValue value) {
  return output_dict({{"x", std::move(value)}});
}

struct FiniteCase {
  const char* what;
  PyValue value;
  bool non_finite;
};

// Every container a result may hold is walked, at any depth; a fraction counts by its nearest
// double, so one beyond the double range is as non-finite as the float it would be shown as.
TEST(FiniteValues, FindsANonFiniteValueAtAnyDepth) {
  const std::vector<FiniteCase> cases = {
      {"finite scalars", L({i(3), f(0.5), c(1, -2), frac(1, 3), b(true), s("inf"), none()}), false},
      {"int beyond the double range", big(pow2(2000)), false},
      {"infinite float", f(kInf), true},
      {"NaN float", f(std::nan("")), true},
      {"complex with an infinite part", c(0, -kInf), true},
      {"fraction beyond the double range", frac(pow2(2000), 3), true},
      {"inside a tuple", T({f(1), T({f(std::nan(""))})}), true},
      {"inside a set", Set({f(2), f(-kInf)}), true},
      {"inside a dict value", outputs(L({T({f(1), f(kInf)})})), true},
  };
  for (const FiniteCase& each : cases) EXPECT_EQ(holds_non_finite(each.value), each.non_finite) << each.what;
}

TEST(FiniteValues, ProcedureResultRefusedWhereverTheOverflowSits) {
  const std::string refusal = out_of_range_refusal().message;
  for (const PyValue& held : {T({f(kInf), f(1)}), Set({f(std::nan(""))}), frac(pow2(2000), 3)}) {
    const rt::PyResult result = refuse_out_of_range(outputs(held));
    ASSERT_FALSE(result.ok()) << rt::value_repr(held);
    EXPECT_EQ(result.error().message, refusal);
  }
  EXPECT_TRUE(refuse_out_of_range(outputs(T({f(1), frac(1, 3)}))).ok());
}

// The one rule for results below the normal doubles, on a dict of outputs: a nonzero number below
// them makes the answer the refusal, whatever it stands beside (only an exact zero is 0.0). An
// exact result below half the least subnormal, whose nearest double is 0.0, is no zero: it counts
// as that least subnormal.
TEST(FiniteValues, NumbersBelowTheNormalDoublesAreRefused) {
  const double least = std::numeric_limits<double>::denorm_min();
  struct RangeCase {
    const char* what;
    PyValue value;
    const char* shown;  // the output as shown, or nothing for the refusal
  };
  const std::vector<RangeCase> cases = {
      {"a subnormal beside 1", L({f(1), f(least)}), nullptr},
      {"a subnormal beside a normal within 1e11 of it", L({f(2e-300), f(1e-310)}), nullptr},
      {"a subnormal 1e-11 of its largest", L({f(1e-300), f(1e-311)}), nullptr},
      {"the largest entry itself subnormal", L({f(1e-310), f(1e-320)}), nullptr},
      {"a complex entry's part beside a real part of 1", L({c(1, 1e-320)}), nullptr},
      {"in a matrix, beside its largest row", L({L({f(0), f(least)}), L({f(7), f(0)})}), nullptr},
      {"a subnormal on its own", f(1e-310), nullptr},
      {"a fraction below half the least subnormal", frac(1, pow2(1100)), nullptr},
      {"a negative one, in a tuple beside 1", T({f(1), frac(-1, pow2(1100))}), nullptr},
      {"exact zeros beside normal numbers", L({L({f(0), f(-0.0)}), L({f(7), f(0)})}),
       "[[0.0, -0.0], [7.0, 0.0]]"},
      {"the least normal double", L({f(1), f(std::numeric_limits<double>::min())}),
       "[1.0, 2.2250738585072014e-308]"},
      {"a fraction at the smallest normal double", frac(1, pow2(1022)), "Fraction(1, "},
  };
  for (const RangeCase& each : cases) {
    const rt::PyResult shown = shown_in_normal_range(outputs(each.value));
    if (each.shown == nullptr) {
      ASSERT_FALSE(shown.ok()) << each.what;
      EXPECT_EQ(shown.error().message, kOutOfRangeMessage) << each.what;
      continue;
    }
    ASSERT_TRUE(shown.ok()) << each.what;
    EXPECT_EQ(rt::value_repr(shown.value().as_dict().front().second).rfind(each.shown, 0), 0u) << each.what;
  }
}

}  // namespace finite_values_test
}  // namespace ob::control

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

}  // namespace finite_values_test
}  // namespace ob::control

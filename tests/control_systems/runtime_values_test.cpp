#include "framework/runtime_values.h"

#include <gtest/gtest.h>

#include "matrix_test_support.h"

namespace ob::control {
namespace runtime_values_test {

using namespace testing;

// The one zero test of the library is the runtime's equality with 0: a zero of any numeric
// kind (a False too, as in Python), never a NaN, a tiny number or a non-number.
TEST(IsZero, EveryZeroOfEveryKindAndNothingElse) {
  struct Case {
    const char* x;
    bool zero;
  };
  const Case cases[] = {
      {"0", true},     {"0.0", true},   {"-0.0", true},    {"Q(0)", true},    {"C(0.0, 0.0)", true},
      {"False", true}, {"nan", false},  {"1e-300", false}, {"Q(1/3)", false}, {"C(0.0, 1.0)", false},
      {"'0'", false},  {"None", false}, {"[]", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_zero(lit(c.x)), c.zero) << c.x;
}

}  // namespace runtime_values_test
}  // namespace ob::control

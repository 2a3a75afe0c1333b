/*
 * Checks math_fmod on a table of operand pairs, comparing each result as text so that signed
 * zeros, domain errors and overflow fit in one column. Results go through shown(), which drops the
 * sign of a NaN, while the operands in a failure message keep theirs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "math_result_text.h"
#include "runtime/math_module.h"
#include "test_values.h"

namespace ob::rt {
namespace math_fmod_test {

using namespace test_values;

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// The sign of a NaN made by the C library is the platform's and no text of the runtime shows it.
std::string shown(const PyResult& r) {
  const std::string text = result_text(r);
  return text == "float -nan" ? "float nan" : text;
}

struct FmodCase {
  PyValue x;
  PyValue y;
  std::string expected;
};

TEST(MathFmod, RemainderWithTheSignOfTheDividend) {
  // The result takes the sign of x, so -7 and 3 give -1, where Python's % gives 2, and -720 by 360
  // gives -0. A zero divisor is a domain error even when x is NaN. An infinite divisor returns x
  // unchanged. The integer of 400 nines exceeds the double range, about 1.8e308, and overflows in
  // conversion.
  const std::vector<FmodCase> cases = {
      {i(7), i(3), "float 1"},
      {i(-7), i(3), "float -1"},
      {i(7), i(-3), "float 1"},
      {f(5.5), i(2), "float 1.5"},
      {f(-400.0), f(360.0), "float -40"},
      {f(540.0), f(360.0), "float 180"},
      {f(-0.0), i(1), "float -0"},
      {f(-720.0), f(360.0), "float -0"},
      {PyValue::from_bool(true), i(2), "float 1"},
      {f(0.1), f(0.03), "float 0.010000000000000009"},
      {i(1), i(0), kDomain},
      {i(1), f(-0.0), kDomain},
      {f(kNan), f(0.0), kDomain},
      {f(kInf), i(1), "float nan"},
      {f(-kInf), f(360.0), "float nan"},
      {f(kNan), i(1), "float nan"},
      {i(1), f(kInf), "float 1"},
      {f(-2.5), f(-kInf), "float -2.5"},
      {i(1), f(kNan), "float nan"},
      {make_str("a"), i(1), "Type(\"a number is required\")"},
      {i(1), PyValue::none(), "Type(\"a number is required\")"},
      {PyValue::from_bigint(BigInt(std::string(400, '9'))), i(3), "Overflow"},
  };
  for (const FmodCase& c : cases) {
    EXPECT_EQ(shown(math_fmod(c.x, c.y)), c.expected)
        << "fmod(" << result_text(c.x) << ", " << result_text(c.y) << ")";
  }
}

}  // namespace math_fmod_test
}  // namespace ob::rt

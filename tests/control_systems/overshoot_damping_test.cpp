/*
 * Checks the inverse from overshoot fraction to damping ratio in two ways: fixed inputs against
 * exact printed digits, then a round trip through the forward formula within a tolerance.
 */
#include "numerics/overshoot_damping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shown_result.h"

namespace ob::control {
namespace overshoot_damping_test {

using namespace test_values;

TEST(DampingFromOvershoot, InvertsTheOvershootFormulaInItsOwnOperationOrder) {
  const struct {
    double mp;
    // Compared as printed text, so a change in the last digit fails: 0.2 ends in 1261, its lower
    // neighbour in 12616.
    std::string zeta;
  } cases[] = {
      {0.163033534821, "0.5000000000007361"},
      {0.1, "0.5911550337988976"},
      {0.2, "0.4559498107691261"},
      // The overshoot of a negative final value, (-1.2 - -1) / -1, one ulp below 0.2.
      {0.19999999999999996, "0.45594981076912616"},
      {1e-300, "0.9999896583668989"},
      {0.999999, "3.18310045347977e-07"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(damping_from_overshoot(f(c.mp))), c.zeta) << c.mp;
}

TEST(DampingFromOvershoot, RecoversTheDampingRatioOfAComputedOvershoot) {
  for (double zeta : {0.01, 0.2, 0.5, 0.707, 0.9, 0.99}) {
    // For zeta 0.5 this gives about 0.163, the first input of the table above.
    const double mp = std::exp(-zeta * M_PI / std::sqrt(1 - zeta * zeta));
    const rt::PyResult back = damping_from_overshoot(f(mp));
    ASSERT_TRUE(back.ok());
    EXPECT_NEAR(back.value().as_float(), zeta, 1e-13) << zeta;
  }
}

}  // namespace overshoot_damping_test
}  // namespace ob::control

/*
 * Checks the work meter that each thread keeps, and which operators spend steps from it. No test
 * resets the step count, so limits are set relative to the current count and counts are compared
 * as differences. A refused step returns an error and also raises a flag, which the fixture or the
 * test itself has to clear.
 */
#include "runtime/work_meter.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "arithmetic_test_support.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/power.h"

namespace ob::rt {
namespace work_meter_test {

using namespace testing;
using namespace test_values;

const PyError kWorkLimit = PyError::unsupported("work limit");

// Each test starts with the limit at the current count, so the next step is refused;
// the meter is put back as the figures leave it.
class WorkMeterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_meter().limit = work_meter().steps;
    work_meter().interrupted = false;
  }
  void TearDown() override {
    work_meter().limit = std::numeric_limits<std::uint64_t>::max();
    work_meter().interrupted = false;
  }
  // Measured from the present count, refused steps included: from 10, allow(1) and two steps leave
  // 12, and allow(2) then sets the limit to 14.
  void allow(std::uint64_t steps) { work_meter().limit = work_meter().steps + steps; }
};

TEST_F(WorkMeterTest, StepPastTheLimitFailsAndInterrupts) {
  allow(1);
  std::uint64_t before = work_meter().steps;
  EXPECT_TRUE(work_step().ok());
  EXPECT_FALSE(work_meter().interrupted);
  Status refused = work_step();
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), kWorkLimit);
  EXPECT_TRUE(work_meter().interrupted);
  EXPECT_EQ(work_meter().steps, before + 2);  // a refused step is still counted
}

TEST_F(WorkMeterTest, CountingOperatorsFailFirstWhateverTheirOperands) {
  using Counting = PyResult (*)(const PyValue&, const PyValue&);
  for (Counting op : {value_add, value_sub, value_mul, value_truediv}) {
    // Cleared on each pass, so the check below shows that this operator raised the flag, not the
    // one before it.
    work_meter().interrupted = false;
    // Operands with no rule would otherwise give the Type failure.
    EXPECT_TRUE(same_result(op(s("a"), PyValue::none()), kWorkLimit));
    EXPECT_TRUE(same_result(op(i(1), i(2)), kWorkLimit));
    EXPECT_TRUE(work_meter().interrupted);
  }
  for (auto order : {value_lt, value_le}) {
    Result<bool> refused = order(i(1), i(2));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), kWorkLimit);
  }
  // Unlike the two orderings, equality still answers once the limit is used up.
  EXPECT_TRUE(value_eq(i(1), i(1)));
}

// The limit is already reached here, so a single counted step would turn a result into the
// work-limit failure.
TEST_F(WorkMeterTest, PowerDivisionRemainderAndNegationCountNothing) {
  std::uint64_t before = work_meter().steps;
  EXPECT_TRUE(same_result(value_pow(i(2), i(10)), i(1024)));
  EXPECT_TRUE(same_result(value_floordiv(i(7), i(2)), i(3)));
  EXPECT_TRUE(same_result(value_mod(i(7), i(2)), i(1)));
  EXPECT_TRUE(same_result(value_neg(i(7)), i(-7)));
  EXPECT_EQ(work_meter().steps, before);
  EXPECT_FALSE(work_meter().interrupted);
}

TEST_F(WorkMeterTest, FractionWithFloatCountsASecondStep) {
  allow(1);
  EXPECT_TRUE(same_result(value_add(frac(1, 2), f(0.25)), kWorkLimit));
  allow(2);
  EXPECT_TRUE(same_result(value_add(frac(1, 2), f(0.25)), f(0.75)));
  EXPECT_TRUE(same_result(value_add(frac(1, 2), frac(1, 4)), kWorkLimit));
}

TEST_F(WorkMeterTest, EachThreadHasItsOwnMeter) {
  WorkMeter seen;
  // The new thread starts with no steps and the highest limit, although the fixture lowered this
  // thread's. It copies its meter out before it ends, and join completes that copy before it is
  // read.
  std::thread([&] {
    EXPECT_TRUE(value_add(i(1), i(1)).ok());
    seen = work_meter();
  }).join();
  EXPECT_EQ(seen.steps, 1u);
  EXPECT_EQ(seen.limit, std::numeric_limits<std::uint64_t>::max());
}

}  // namespace work_meter_test
}  // namespace ob::rt

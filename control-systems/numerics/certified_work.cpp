#include "numerics/certified_work.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "runtime/work_meter.h"

namespace ob::control {

namespace {

std::uint64_t steps_of_limbs(double limbs) {
  return static_cast<std::uint64_t>(std::ceil(std::pow(std::max(limbs, 1.0), 1.6)));
}

// The prices of the short operands, which the exact solves ask for once an entry: a power each
// would cost more than the product it prices.
constexpr std::size_t kTabledLimbs = 64;
const std::array<std::uint64_t, kTabledLimbs + 1> kStepsOfLimbs = [] {
  std::array<std::uint64_t, kTabledLimbs + 1> steps{};
  for (std::size_t limbs = 0; limbs <= kTabledLimbs; ++limbs)
    steps[limbs] = steps_of_limbs(static_cast<double>(limbs));
  return steps;
}();

}  // namespace

std::uint64_t product_steps(long bits) {
  const long limbs = bits <= 0 ? 0 : (bits - 1) / 64 + 1;
  if (limbs <= static_cast<long>(kTabledLimbs)) return kStepsOfLimbs[static_cast<std::size_t>(limbs)];
  return steps_of_limbs(static_cast<double>(limbs));
}

rt::PyError beyond_request_work() {
  return rt::PyError::value(
      "the answer cannot be certified to the digits shown within the work one request may take");
}

rt::Status charge_certified_work(std::uint64_t steps) {
  rt::WorkMeter& meter = rt::work_meter();
  // Outside a request (a test or a benchmark calling a routine itself) a round is held alone.
  const std::uint64_t used = meter.request_start == rt::WorkMeter::kNoRequest
                                 ? 0
                                 : meter.steps - std::min(meter.request_start, meter.steps);
  if (used > kRequestWorkBudget || steps > kRequestWorkBudget - used) return beyond_request_work();
  if (meter.steps > meter.limit || steps > meter.limit - meter.steps) {
    meter.steps = std::max(meter.steps, meter.limit);
    return rt::work_step();
  }
  meter.steps += steps;
  return rt::Ok{};
}

}  // namespace ob::control

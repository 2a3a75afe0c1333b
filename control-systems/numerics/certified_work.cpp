#include "numerics/certified_work.h"

#include <algorithm>
#include <cmath>

#include "runtime/work_meter.h"

namespace ob::control {

std::uint64_t product_steps(long bits) {
  const double limbs = std::ceil(static_cast<double>(bits) / 64.0);
  return static_cast<std::uint64_t>(std::ceil(std::pow(std::max(limbs, 1.0), 1.6)));
}

rt::Status charge_certified_work(std::uint64_t steps) {
  rt::WorkMeter& meter = rt::work_meter();
  // Outside a request (a test or a benchmark calling a routine itself) a round is held alone.
  const std::uint64_t used = meter.request_start == rt::WorkMeter::kNoRequest
                                 ? 0
                                 : meter.steps - std::min(meter.request_start, meter.steps);
  if (used > kRequestWorkBudget || steps > kRequestWorkBudget - used)
    return rt::PyError::value(
        "the answer cannot be certified to the digits shown within the work one request may take");
  if (meter.steps > meter.limit || steps > meter.limit - meter.steps) {
    meter.steps = std::max(meter.steps, meter.limit);
    return rt::work_step();
  }
  meter.steps += steps;
  return rt::Ok{};
}

}  // namespace ob::control

#include "numerics/certified_work.h"

#include <algorithm>
#include <cmath>

#include "runtime/work_meter.h"

namespace ob::control {

std::uint64_t product_steps(long bits) {
  const double limbs = std::ceil(static_cast<double>(bits) / 64.0);
  return static_cast<std::uint64_t>(std::ceil(std::pow(std::max(limbs, 1.0), 1.6)));
}

rt::Status CertifiedWork::charge(std::uint64_t steps) {
  if (steps > kCertifiedWorkBudget - used_)
    return rt::PyError::value(
        "the roots cannot be certified to the digits shown within the work one request may take");
  rt::WorkMeter& meter = rt::work_meter();
  if (meter.steps > meter.limit || steps > meter.limit - meter.steps) {
    meter.steps = std::max(meter.steps, meter.limit);
    return rt::work_step();
  }
  meter.steps += steps;
  used_ += steps;
  return rt::Ok{};
}

}  // namespace ob::control

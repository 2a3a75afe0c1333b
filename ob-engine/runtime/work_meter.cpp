/*
 * Keeps one meter per thread, so counting needs no lock.
 */
#include "runtime/work_meter.h"

namespace ob::rt {

WorkMeter& work_meter() {
  thread_local WorkMeter meter;
  return meter;
}

Status work_step() {
  WorkMeter& meter = work_meter();
  ++meter.steps;
  // With a limit of 10 the tenth step passes and the eleventh fails; the failed step stays
  // counted, so later calls fail too.
  if (meter.steps > meter.limit) {
    meter.interrupted = true;
    return PyError::unsupported("work limit");
  }
  return Ok{};
}

bool charge_steps_within_limit(std::uint64_t steps) {
  WorkMeter& meter = work_meter();
  // Comparing with the room left avoids an overflowing sum; the first test keeps the subtraction
  // from wrapping.
  if (meter.steps > meter.limit || steps > meter.limit - meter.steps) return false;
  meter.steps += steps;
  return true;
}

RequestWork::RequestWork() : replaced_(work_meter().request_start) {
  work_meter().request_start = work_meter().steps;
}

RequestWork::~RequestWork() {
  work_meter().request_start = replaced_;
}

}  // namespace ob::rt

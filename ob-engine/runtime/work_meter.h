#pragma once
// The per-thread count of runtime steps. Past the limit, arithmetic and orderings
// fail with "work limit"; the figures set the limit around a computation.

#include <cstdint>
#include <limits>

#include "runtime/error.h"

namespace ob::rt {

struct WorkMeter {
  std::uint64_t steps = 0;
  std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
  bool interrupted = false;
};

WorkMeter& work_meter();  // this thread's meter
Status work_step();
// Counts `steps` at once when they fit under the limit; otherwise counts nothing and answers
// false, so that the caller can take the step-by-step path that fails where it should.
bool charge_steps_within_limit(std::uint64_t steps);

}  // namespace ob::rt

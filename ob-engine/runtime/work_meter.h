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
  // `steps` when the request being solved began (its own work is steps - request_start), or
  // kNoRequest outside a request.
  static constexpr std::uint64_t kNoRequest = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t request_start = kNoRequest;
};

WorkMeter& work_meter();  // this thread's meter
Status work_step();
// Counts `steps` at once when they fit under the limit; otherwise counts nothing and answers
// false, so that the caller can take the step-by-step path that fails where it should.
bool charge_steps_within_limit(std::uint64_t steps);

// Marks this thread's meter, for its lifetime, as solving one request from the steps counted
// now; the mark it replaced comes back after.
class RequestWork {
 public:
  RequestWork();
  ~RequestWork();
  RequestWork(const RequestWork&) = delete;
  RequestWork& operator=(const RequestWork&) = delete;

 private:
  std::uint64_t replaced_;
};

}  // namespace ob::rt

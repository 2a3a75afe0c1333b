#pragma once
// The processor time this thread has used, as a chrono clock. Time bounds in the robustness
// tests read it rather than the wall clock: a runaway computation still passes its bound, but
// a machine busy with other work does not make a quick one look slow.

#include <time.h>

#include <chrono>

namespace ob::testing {

struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
  }
};

}  // namespace ob::testing

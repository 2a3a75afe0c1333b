#pragma once
// The monotonic clock of the figures' 250 ms window, in whole microseconds. One per thread and
// replaceable, so that a test can freeze time and count samples without depending on speed.

#include <cstdint>

namespace ob::figures {

using MicrosecondClock = std::uint64_t (*)();

// This thread's clock: the steady clock unless a test installed another.
std::uint64_t figure_clock_now();

// Installs a clock on this thread for its lifetime; the steady clock comes back afterwards.
class ScopedFigureClock {
 public:
  explicit ScopedFigureClock(MicrosecondClock clock);
  ~ScopedFigureClock();
  ScopedFigureClock(const ScopedFigureClock&) = delete;
  ScopedFigureClock& operator=(const ScopedFigureClock&) = delete;

 private:
  MicrosecondClock previous_;
};

}  // namespace ob::figures

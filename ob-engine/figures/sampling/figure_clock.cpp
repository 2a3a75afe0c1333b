/*
 * Reads the time through a function pointer held per thread, so replacing it affects the figures
 * of that thread alone.
 */
#include "figures/sampling/figure_clock.h"

#include <chrono>

namespace ob::figures {
namespace {

std::uint64_t steady_microseconds() {
  const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count());
}

MicrosecondClock& thread_clock() {
  thread_local MicrosecondClock clock = steady_microseconds;
  return clock;
}

}  // namespace

std::uint64_t figure_clock_now() {
  return thread_clock()();
}

ScopedFigureClock::ScopedFigureClock(MicrosecondClock clock) : previous_(thread_clock()) {
  thread_clock() = clock;
}
// Puts back the clock found at construction, so nested scopes must end in reverse order.
ScopedFigureClock::~ScopedFigureClock() {
  thread_clock() = previous_;
}

}  // namespace ob::figures

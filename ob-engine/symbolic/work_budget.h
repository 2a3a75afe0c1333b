#pragma once
// Symbolic operations whose work a user's input can make arbitrarily large (repeated
// derivatives, expansions of powers of long sums) count it on the thread's work meter, so a
// figure's budget stops them, and against a budget of their own, so no call runs unbounded.

#include <cstdint>

#include "runtime/error.h"

namespace ob::sym {

inline constexpr std::uint64_t kSymbolicWorkBudget = 10'000'000;

class WorkBudget {
 public:
  // One step: the meter's "work limit" past its limit, Unsupported
  // "symbolic work beyond 10000000 steps" past this budget.
  rt::Status step();
  // n steps, with the outcome of n calls of step(): counted at once when both bounds take them.
  rt::Status steps(std::uint64_t n);

 private:
  std::uint64_t used_ = 0;
};

}  // namespace ob::sym

#pragma once
// Symbolic operations whose work a user's input can make arbitrarily large (repeated
// derivatives, expansions of powers of long sums) count it on the thread's work meter, so a
// figure's budget stops them, and against a budget of their own, so no call runs unbounded.

#include <cstdint>

#include "runtime/error.h"

namespace ob::sym {

inline constexpr std::uint64_t kSymbolicWorkBudget = 10'000'000;

// A node differentiated costs about what this many steps of an expansion (products of two
// terms on exponent lists) cost: it builds canonical sums and products around it, dearer per node
// the faster the sums grow. Counted so, the fastest-growing chains (x**x, each derivative about
// twice the one before) reach the budget within a fifth of a second, and half as many steps per
// node would let them run for most of one.
inline constexpr std::uint64_t kStepsPerNodeDifferentiated = 64;

class WorkBudget {
 public:
  // A budget of its own, or the open request's (SymbolicRequest).
  WorkBudget();
  WorkBudget(const WorkBudget&) = delete;
  WorkBudget& operator=(const WorkBudget&) = delete;

  // One step: the meter's "work limit" past its limit, Unsupported
  // "symbolic work beyond 10000000 steps" past this budget.
  rt::Status step();
  // n steps, with the outcome of n calls of step(): counted at once when both bounds take them.
  rt::Status steps(std::uint64_t n);

 private:
  std::uint64_t own_ = 0;
  std::uint64_t& used_;
};

// One request's symbolic work: while one is open on a thread, every budget made on that thread
// counts into the same steps, so that a request of several calls (a chain of derivatives,
// integrals and expansions) is bounded as one call is. A request opened inside another one is
// part of it.
class SymbolicRequest {
 public:
  SymbolicRequest();
  ~SymbolicRequest();
  SymbolicRequest(const SymbolicRequest&) = delete;
  SymbolicRequest& operator=(const SymbolicRequest&) = delete;

 private:
  std::uint64_t used_ = 0;
  bool outermost_ = false;
};

}  // namespace ob::sym

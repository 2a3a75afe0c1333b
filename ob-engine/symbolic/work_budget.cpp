/*
 * Counts symbolic work through a per-thread pointer that the outermost SymbolicRequest aims at its
 * own counter.
 */
#include "symbolic/work_budget.h"

#include <algorithm>

#include "runtime/work_meter.h"

namespace ob::sym {
namespace {

// The steps of the request open on this thread, if any.
thread_local std::uint64_t* request_steps = nullptr;

}  // namespace

// Bound to a request's counter, a budget must not outlive that request.
WorkBudget::WorkBudget() : used_(request_steps != nullptr ? *request_steps : own_) {}

rt::Status WorkBudget::step() {
  OB_CHECK(rt::work_step());
  if (++used_ > kSymbolicWorkBudget) return rt::PyError::unsupported("symbolic work beyond 10000000 steps");
  return rt::Ok{};
}

rt::Status WorkBudget::steps(std::uint64_t n) {
  // The min keeps the subtraction from wrapping once used_ has passed the limit.
  if (n <= kSymbolicWorkBudget - std::min(used_, kSymbolicWorkBudget) && rt::charge_steps_within_limit(n)) {
    used_ += n;
    return rt::Ok{};
  }
  // Stepping singly reports whichever bound fails first.
  for (std::uint64_t i = 0; i < n; ++i) OB_CHECK(step());
  return rt::Ok{};
}

SymbolicRequest::SymbolicRequest() : outermost_(request_steps == nullptr) {
  if (outermost_) request_steps = &used_;
}

SymbolicRequest::~SymbolicRequest() {
  if (outermost_) request_steps = nullptr;
}

}  // namespace ob::sym

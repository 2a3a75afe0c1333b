/*
 * Converts a count of priced steps and a measured time per step into budget steps, so that solves
 * of differing speed draw on one request budget.
 */
#include "matrix/fast_paths/exact_work_price.h"

#include <limits>

#include "numerics/certified_work.h"

namespace ob::control {

std::uint64_t exact_work_charge(std::uint64_t priced, PricedStepTime slowest) {
  // The runs' share of the budget: kRequestWorkBudget steps over kExactSolveRunsPicoseconds.
  const unsigned __int128 work = static_cast<unsigned __int128>(priced) * kExactSolveRunsPerRequest *
                                 slowest.picoseconds * kRequestWorkBudget;
  // Adding the divisor less one rounds up, so nonzero work never costs zero.
  const unsigned __int128 steps = (work + kExactSolveRunsPicoseconds - 1) / kExactSolveRunsPicoseconds;
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  // Saturates, since a plain cast would wrap to a small charge.
  return steps > kMost ? kMost : static_cast<std::uint64_t>(steps);
}

}  // namespace ob::control

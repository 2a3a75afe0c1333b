#pragma once
// The entries shown of exact matrix values known only as Arb balls: every entry at most
// 1e-11 times the largest magnitude becomes 0.0, every other one its 12 significant digits. A
// ball decides its entry when every value inside it is shown the same, so the shown entries are
// those of the exact values, whatever the rounding behind the balls.

#include <vector>

#include "numerics/arb_handles.h"

namespace ob::control {

// The shown entries once every ball decides its own (a shown value beyond the double range is
// infinite, for the caller to refuse), else none and the bits the least accurate ball lacks: as
// many as bring its radius to 2^-64 of its entry or of the cleaning threshold, and 32 more where
// a ball that narrow still lies across a rounding boundary; infinite for a ball that is not
// finite.
struct TidiedBalls {
  std::vector<double> shown;
  double missing_bits = 0.0;
};
TidiedBalls tidied_balls(const ArbVector& entries);

}  // namespace ob::control
